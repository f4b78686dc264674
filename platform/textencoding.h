// Length limits of the program count bytes of the GBK text: a Chinese character counts two.
// Texts that travel in GBK files (the exchange manifest) must be writable in GBK at all. Names
// and the texts of survey rows hold no character that shows nothing or stands for no text.
#pragma once

#include <QString>
#include <optional>

namespace platform {

qsizetype gbkByteLength(const QString& text);

// The first character (a whole code point) of `text` that GBK cannot write, empty when GBK
// writes the whole text. Without a GBK codec every text counts as writable: the GBK files are
// then written in UTF-8, which holds any character.
QString firstCharacterOutsideGbk(const QString& text);

// A character that a name or a survey text may not hold: a control character (tab and line
// breaks included), or one that stands for no text: a noncharacter (U+FDD0 to U+FDEF, the last
// two of every plane), half of a surrogate pair, or U+FFFD, which a decoder puts where bytes
// were no text.
struct UnfitCharacter {
    bool control = false;
    char32_t code = 0;
    // "控制字符" or "无效字符".
    QString kind() const;
};
// The first unfit character of `text`.
std::optional<UnfitCharacter> firstUnfitCharacter(const QString& text);

// A code point as Unicode writes it: "U+0009", "U+1F6A2".
QString codePointText(char32_t code);

} // namespace platform
