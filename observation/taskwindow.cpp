/*
 * Decides which (date, slot) points fall inside a task window, both in C++ and as SQL condition
 * text, and builds windows from a start day, a start slot and a length in days. Dates are compared
 * as 'yyyy-MM-dd' text, which orders like the calendar because every field is fixed width and zero
 * padded; slots compare as numbers. quotedDate checks each date's form before it is put into SQL.
 * dateText and parseDateText convert between QDate and that text form.
 */
#include "observation/taskwindow.h"

#include "platform/database.h"

#include <QRegularExpression>

namespace observation {

namespace {
QString quotedDate(const QString& date) {
    // Anchored at both ends, so text with anything extra, such as a quote, fails; only the shape
    // is checked, so 9999-99-99 passes.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(date).hasMatch())
        throw platform::DbError(QStringLiteral("日期格式错误：%1").arg(date));
    // Made into an SQL string literal; the check above leaves no quote inside that would need
    // escaping.
    return u'\'' + date + u'\'';
}
} // namespace

bool inTaskWindow(const TaskWindow& w, const QString& gcrq, int sddm) {
    // On the start date the slot must be at or after startSlot; any later date passes whatever its
    // slot. The end test mirrors this.
    const bool afterStart = (gcrq == w.startDate && sddm >= w.startSlot) || gcrq > w.startDate;
    const bool beforeEnd = (gcrq == w.endDate && sddm <= w.endSlot) || gcrq < w.endDate;
    return afterStart && beforeEnd;
}

namespace {
// Points of time (date, slot) in time order: dates as text, then slots as numbers.
bool notAfter(const QString& date, int slot, const QString& otherDate, int otherSlot) {
    return date < otherDate || (date == otherDate && slot <= otherSlot);
}
} // namespace

bool windowsShareASlot(const TaskWindow& a, const TaskWindow& b) {
    // Two closed intervals overlap exactly when each starts no later than the other ends, so
    // windows touching at a single slot share it.
    return notAfter(a.startDate, a.startSlot, b.endDate, b.endSlot) &&
           notAfter(b.startDate, b.startSlot, a.endDate, a.endSlot);
}

QString taskWindowCondition(const TaskWindow& w, const QString& date, const QString& slot) {
    const QString start = quotedDate(w.startDate);
    const QString end = quotedDate(w.endDate);
    // The same tests as inTaskWindow. %1 and %3 occur twice, and arg fills every occurrence of a
    // marker; with gcrq and sddm, start slot 5 gives "((gcrq = 'start' and sddm >= 5) or gcrq >
    // 'start') and ...".
    return QStringLiteral("((%1 = %3 and %2 >= %4) or %1 > %3) and ((%1 = %5 and %2 <= %6) or "
                          "%1 < %5)")
        .arg(date, slot, start, QString::number(w.startSlot), end, QString::number(w.endSlot));
}

TaskWindow taskWindowFor(const QDate& start, int startSlot, int days) {
    TaskWindow w;
    w.startDate = dateText(start);
    w.startSlot = startSlot;
    // Start slot 1 for 2 days ends on start + 1 in slot 24, which is 48 slots. Start slot 5 for 2
    // days ends on start + 2 in slot 4: 20 + 24 + 4 = 48 slots.
    if (startSlot == 1) {
        w.endDate = dateText(start.addDays(days - 1));
        w.endSlot = 24;
    } else {
        w.endDate = dateText(start.addDays(days));
        w.endSlot = startSlot - 1;
    }
    return w;
}

QString dateText(const QDate& date) {
    // Zero-padded fixed-width text, so text order equals date order.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate parseDateText(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace observation
