// The code lists of the entry panel (ship types, length classes, timeSlots of a section), the keys
// shown beside their items, the digit rules of the code boxes and the checks of a save.
#pragma once

#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QList>
#include <optional>

namespace observation {

struct ShipType {
    int cxdm = 0;
    QString cxmc;
    QString leftcxdm; // group "1", "2" or "3"
};
struct LengthClass {
    int cddm = 0;
    QString cdfw;
};
struct SlotCode {
    int sddm = 0;
    QString sdfw;
};

struct EntryCodes {
    QList<ShipType> shipTypes;        // of the section's set, in cxdm order
    QList<LengthClass> lengthClasses; // of the section's set, in cddm order
    QList<SlotCode> timeSlots;        // in sddm order
};

EntryCodes loadEntryCodes(platform::DbConnection& section, int cxlx, int cdlx);
// The largest number of ship types of one group in the set.
int largestShipTypeGroup(platform::DbConnection& section, int cxlx);

// "name(key)": the key is the row's position in its list.
QString keyedItem(const QString& name, int key);
// The item text without its trailing "(key)".
QString withoutKey(const QString& item);

std::optional<int> slotCodeOf(const QList<SlotCode>& timeSlots, const QString& sdfw);
std::optional<int> shipTypeCodeOf(const QList<ShipType>& types, const QString& cxmc);
// The class keyed `key` (its position in the list): two classes of a set may share a range
// text, and the observer typed the key of one of them.
std::optional<int> lengthClassCodeAt(const QList<LengthClass>& classes, int key);

// The number typed into a code box; nothing when it is no whole number or negative.
std::optional<int> codeBoxNumber(const QString& text);
// A single group of `count` items: a number past the end chooses the last item.
int singleGroupItem(int number, int count);
struct GroupItem {
    int group; // 0, 1, 2
    int index;
};
// The three ship-type groups numbered on from one another; nothing past the last item.
std::optional<GroupItem> threeGroupItem(int number, int count1, int count2, int count3);

enum class EntryField { Slot, Unchanged, Direction, ShipType, LengthClass };
struct EntryRefusal {
    EntryField focus;
    QString message;
};
struct EntryChoice {
    std::optional<int> slotCode;
    QString date; // 'yyyy-MM-dd'
    bool direction = false;
    bool shipType = false;
    bool lengthClass = false;
};
// The first failing check of a save, in the order the observer is told.
std::optional<EntryRefusal> checkEntry(const EntryChoice& choice, const TaskWindow& task);

} // namespace observation
