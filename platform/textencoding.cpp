/*
 * Measures text against GBK and finds characters that stand for no text. The byte count and the
 * GBK test use Qt's GBK codec when there is one; without it, the count falls back to an estimate
 * and every text passes the test. The scan for unfit characters walks UTF-16 units and joins valid
 * surrogate pairs into code points.
 */
#include "platform/textencoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

qsizetype gbkByteLength(const QString& text) {
    QStringEncoder encoder("GBK");
    if (!encoder.isValid()) {
        // Without a GBK codec, count what GBK would: one byte for ASCII, two otherwise.
        qsizetype bytes = 0;
        for (QChar c : text)
            bytes += c.unicode() < 0x80 ? 1 : 2;
        return bytes;
    }
    const QByteArray encoded = encoder.encode(text);
    return encoded.size();
}

QString firstCharacterOutsideGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    QStringDecoder decoder("GBK");
    if (!encoder.isValid() || !decoder.isValid())
        return {};
    // The encoder puts a substitute ("?") in place of what GBK lacks; a character is writable
    // when it reads back as itself.
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate as the last unit is tested on its own, as one unit.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QByteArray bytes = encoder.encode(character);
        if (encoder.hasError() || QString(decoder.decode(bytes)) != character)
            return character;
        i += length;
    }
    return {};
}

namespace {
bool isNoncharacter(char32_t c) {
    // The mask catches U+FFFE and U+FFFF and the same last two code points of each higher plane,
    // such as U+1FFFE.
    return (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
}
} // namespace

QString UnfitCharacter::kind() const {
    return control ? QStringLiteral("控制字符") : QStringLiteral("无效字符");
}

std::optional<UnfitCharacter> firstUnfitCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.category() == QChar::Other_Control)
            return UnfitCharacter{true, c.unicode()};
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The pre-increment consumes the low surrogate, so the loop does not visit it again.
            const char32_t code = QChar::surrogateToUcs4(c, text[++i]);
            if (isNoncharacter(code))
                return UnfitCharacter{false, code};
            continue;
        }
        if (c.isSurrogate() || isNoncharacter(c.unicode()) || c == QChar::ReplacementCharacter)
            return UnfitCharacter{false, c.unicode()};
    }
    return std::nullopt;
}

QString codePointText(char32_t code) {
    // Hex digits are upper-cased and padded to at least four; longer codes keep all their digits.
    return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
}

} // namespace platform
