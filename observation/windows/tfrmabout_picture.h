// The pictures of the two about boxes, drawn at run time so that no image file is shipped.
#pragma once

#include <QPixmap>
#include <QSize>

namespace observation {

// A river crossing with passing ships under a sky: the top of the about box.
QPixmap aboutPicture(const QSize& size);
// The maker's card that fills the about-us box.
QPixmap aboutUsPicture(const QSize& size);

} // namespace observation
