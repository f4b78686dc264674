#include "platform/textencoding.h"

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

} // namespace platform
