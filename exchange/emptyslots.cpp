/*
 * Builds the export's question about empty slots: filledSlots reads the distinct date and slot
 * pairs that have records inside a task window, emptySlotList walks every day and slot of the
 * window and lists those missing from that set, and emptySlotQuestion wraps the list in the
 * question text.
 */
#include "exchange/emptyslots.h"

#include "platform/database.h"

namespace exchange {

using observation::dateText;
using observation::parseDateText;

QString emptySlotList(const observation::TaskWindow& w, const FilledSlots& filled) {
    const QDate start = parseDateText(w.startDate);
    const QDate end = parseDateText(w.endDate);
    QString list;
    // A date that does not parse gives an empty list, the same result as a window with no empty
    // slot.
    if (!start.isValid() || !end.isValid())
        return list;
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        const QString d = dateText(day);
        // For a window from 2021-03-01 slot 22 to 2021-03-02 slot 2, the first day covers 22..24
        // and the second 1..2.
        const int first = day == start ? w.startSlot : 1;
        const int last = day == end ? w.endSlot : 24;
        for (int s = first; s <= last; ++s) {
            if (filled.contains({d, s}))
                continue;
            if (s == 5 || s == 9 || s == 13 || s == 17 || s == 21 || (s == 1 && day > start))
                list += u'\r';
            // Slot 22 prints as "2021-03-01， 21~22； ": the previous slot number, then this one,
            // both padded to two digits.
            list += QStringLiteral("%1， %2~%3； ")
                        .arg(d)
                        .arg(s - 1, 2, 10, QLatin1Char('0'))
                        .arg(s, 2, 10, QLatin1Char('0'));
        }
    }
    return list;
}

QString emptySlotQuestion(const QString& section, const QString& startDate, const QString& list) {
    return section + QStringLiteral("：\r以 ") + startDate +
           QStringLiteral(" 起始日期开始的观测任务中存在以下数据为空的观测时段：\r") + list +
           QStringLiteral("\r您是否确定导出观测结果？");
}

FilledSlots filledSlots(platform::DbConnection& section, const observation::TaskWindow& window) {
    FilledSlots filled;
    platform::DbQuery q(section,
                        QStringLiteral("select distinct gcrq, sddm from t_qvclgcb where ") +
                            observation::taskWindowCondition(window) +
                            QStringLiteral(" order by gcrq, sddm"));
    while (q.next())
        filled.insert({q.text(0), q.integer(1)});
    return filled;
}

} // namespace exchange
