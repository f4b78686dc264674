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
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QByteArray bytes = encoder.encode(character);
        if (encoder.hasError() || QString(decoder.decode(bytes)) != character)
            return character;
        i += length;
    }
    return {};
}

} // namespace platform
