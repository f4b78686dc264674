// Length limits of the program count bytes of the GBK text: a Chinese character counts two.
// Texts that travel in GBK files (the exchange manifest) must be writable in GBK at all.
#pragma once

#include <QString>

namespace platform {

qsizetype gbkByteLength(const QString& text);

// The first character (a whole code point) of `text` that GBK cannot write, empty when GBK
// writes the whole text. Without a GBK codec every text counts as writable: the GBK files are
// then written in UTF-8, which holds any character.
QString firstCharacterOutsideGbk(const QString& text);

} // namespace platform
