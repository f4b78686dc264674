// Number display patterns of the statistics window.
#include "statistics/displayformat.h"

#include <QLocale>
#include <cmath>

namespace statistics {

QString formatFloat(double value, int maxDecimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    // The shortest decimal form that reads back as the value: the three-decimal result the
    // engine stored (0.145), not the binary double beside it (0.14499999...). Its decimal
    // half rounds away from zero.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 > maxDecimals) {
        const bool up = text[point + maxDecimals + 1] >= u'5';
        text.truncate(point + maxDecimals + 1);
        if (up) {
            qsizetype i = text.size() - 1;
            for (; i >= 0; --i) {
                if (text[i] == u'.')
                    continue;
                if (text[i] != u'9') {
                    text[i] = QChar(text[i].unicode() + 1);
                    break;
                }
                text[i] = u'0';
            }
            if (i < 0)
                text.prepend(u'1');
        }
    }
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A value that rounds to zero shows as 0, never -0.
    if (negative && text != u"0")
        text.prepend(u'-');
    return text;
}

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace statistics
