// Length limits of the program count bytes of the GBK text: a Chinese character counts two.
#pragma once

#include <QString>

namespace platform {

qsizetype gbkByteLength(const QString& text);

} // namespace platform
