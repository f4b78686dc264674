// The main window's image list, lent to the tool bars of other windows (the length-class
// editor takes images 0, 1, 2 and 7). The pictures are drawn at run time, so that no image
// file is shipped.
#pragma once

#include <QIcon>

namespace observation {

// 0 new (a page with a plus), 1 save (a disk), 2 delete (a red cross), 7 close (leaving by
// the door); a null icon for any other place, which nothing uses.
QIcon mainWindowImage(int index);

} // namespace observation
