/*
 * Loads the code tables that fill the entry window's boxes and converts box texts or positions
 * into database codes. Every lookup returns nullopt when nothing matches. checkEntry turns the
 * first missing or invalid choice into a refusal that names the field to focus. Items shown as
 * "name(key)" are built by keyedItem and stripped back to the name by withoutKey.
 */
#include "observation/entrycodes.h"

#include <QRegularExpression>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

EntryCodes loadEntryCodes(DbConnection& section, int cxlx, int cdlx) {
    EntryCodes codes;
    DbQuery types(section,
                  QStringLiteral("select cxdm, cxmc, leftcxdm from tc_cx where cxlx = :0 order "
                                 "by cxdm"),
                  {cxlx});
    while (types.next())
        codes.shipTypes.append({types.integer(0), types.text(1), types.text(2)});
    DbQuery classes(section,
                    QStringLiteral("select cddm, cdfw from tc_cbcd where cdlx = :0 order by cddm"),
                    {cdlx});
    while (classes.next())
        codes.lengthClasses.append({classes.integer(0), classes.text(1)});
    DbQuery timeSlots(section, QStringLiteral("select sddm, sdfw from tc_gcsd order by sddm"));
    while (timeSlots.next())
        codes.timeSlots.append({timeSlots.integer(0), timeSlots.text(1)});
    return codes;
}

// Grouping by leftcxdm and sorting the counts in descending order puts the largest group size in
// the first row. A cxlx with no types gives 0.
int largestShipTypeGroup(DbConnection& section, int cxlx) {
    DbQuery q(section,
              QStringLiteral("select count(*) from tc_cx where cxlx = :0 group by leftcxdm order "
                             "by Count(*) desc"),
              {cxlx});
    return q.next() ? q.integer(0) : 0;
}

QString keyedItem(const QString& name, int key) {
    // For example, "A" with key 3 gives "A(3)".
    return name + u'(' + QString::number(key) + u')';
}

QString withoutKey(const QString& item) {
    // Only a final run of digits in parentheses is removed: "A(3)" gives "A", while "A(3)x" and
    // "A(x)" stay unchanged.
    static const QRegularExpression suffix(QStringLiteral("\\(\\d+\\)$"));
    QString out = item;
    out.remove(suffix);
    return out;
}

std::optional<int> slotCodeOf(const QList<SlotCode>& timeSlots, const QString& sdfw) {
    // An empty text never matches, even when a slot's sdfw is empty.
    if (sdfw.isEmpty())
        return std::nullopt;
    for (const SlotCode& s : timeSlots)
        if (s.sdfw == sdfw)
            return s.sddm;
    return std::nullopt;
}

std::optional<int> shipTypeCodeOf(const QList<ShipType>& types, const QString& cxmc) {
    for (const ShipType& t : types)
        if (t.cxmc == cxmc)
            return t.cxdm;
    return std::nullopt;
}

std::optional<int> lengthClassCodeAt(const QList<LengthClass>& classes, int key) {
    // The key is a position in the list, which was loaded in cddm order.
    if (key < 0 || key >= classes.size())
        return std::nullopt;
    return classes[key].cddm;
}

std::optional<int> codeBoxNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Surrounding spaces are trimmed, so " 7 " gives 7. Text that is not a number, or a negative
    // number, gives nullopt.
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

int singleGroupItem(int number, int count) {
    // A number past the end selects the last item: number 5 with count 3 gives 2.
    return number >= count ? count - 1 : number;
}

std::optional<GroupItem> threeGroupItem(int n, int c1, int c2, int c3) {
    // The number runs through the three groups in turn. With counts 4, 3 and 2, n=5 gives group 1
    // item 1, and n=9 gives nullopt.
    if (n < c1)
        return GroupItem{0, n};
    if (n < c1 + c2)
        return GroupItem{1, n - c1};
    if (n < c1 + c2 + c3)
        return GroupItem{2, n - c1 - c2};
    return std::nullopt;
}

std::optional<EntryRefusal> checkEntry(const EntryChoice& c, const TaskWindow& task) {
    // The slot comes first because the task-window test needs its code. EntryField::Unchanged
    // leaves the focus where it is.
    if (!c.slotCode)
        return EntryRefusal{EntryField::Slot, QStringLiteral("请选择观测时段")};
    if (!inTaskWindow(task, c.date, *c.slotCode))
        return EntryRefusal{EntryField::Unchanged,
                            QStringLiteral("观测日期时段不在当前观测时段内，不能进行保存")};
    if (!c.direction)
        return EntryRefusal{EntryField::Direction, QStringLiteral("请选择航向")};
    if (!c.shipType)
        return EntryRefusal{EntryField::ShipType, QStringLiteral("请选择船舶种类")};
    if (!c.lengthClass)
        return EntryRefusal{EntryField::LengthClass, QStringLiteral("请选择船舶大小")};
    return std::nullopt;
}

} // namespace observation
