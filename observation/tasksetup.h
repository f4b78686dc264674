// The rules of an observation task and the checks of the task setup form, in the fixed order
// in which the observer is told about the first problem; the registration of the task's section.
#pragma once

#include "observation/sectionname.h"
#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace observation {

// The observation types in list order; the index gives the length-class set (index + 1).
inline const QStringList kObservationTypes = {QStringLiteral("干流船舶流量观测"),
                                              QStringLiteral("支流船舶流量观测"),
                                              QStringLiteral("沿海主通道船舶流量观测")};
constexpr int kCoastalType = 2;
inline int lengthClassSetOf(int typeIndex) {
    return typeIndex + 1;
}

enum class SetupField {
    Name,
    Type,
    Width,
    ChannelLength,
    Unit,
    UnitHead,
    StatisticsHead,
    Observer,
    Telephone,
    Slot,
    Duration
};

// The texts of the form as typed; they are trimmed by the checks.
struct SetupForm {
    QString name;
    int typeIndex = -1;
    QString width;
    QString channelLength;
    QString unit;
    QString unitHead;
    QString statisticsHead;
    QString observer;
    QString telephone;
    QDate startDate;
    int slotIndex = -1; // the list index, which is the hour at which the slot begins
    QString hours;
};

struct SetupRefusal {
    SetupField field;
    QString message;
};

// The first failing check of the form, or nothing when the task may be registered.
std::optional<SetupRefusal> validateSetup(const SetupForm& form, const QDateTime& now);

bool isDecimalNumber(const QString& text);
std::optional<int> wholeNumber(const QString& text);
// Whole days of a duration in hours: only positive whole multiples of 24 give a value.
std::optional<int> taskDays(const QString& hours);
// A task may not run into the next month.
bool endsInStartMonth(const TaskWindow& window);

// The task rules in one place: a task starting on `start` in slot `startSlot` that lasts
// `hours` hours, with its window when the rules admit it.
struct PlannedTask {
    enum Verdict { Accepted, NotWholeDays, IntoNextMonth } verdict = NotWholeDays;
    TaskWindow window;
    int days = 0;
};
PlannedTask planTask(const QDate& start, int startSlot, const QString& hours);
// The same rules for a length already in whole days (a stored or received task's tjDate).
PlannedTask planTaskOfDays(const QDate& start, int startSlot, int days);
// The section database file of a name, spelt as given; empty when there is none (or the name
// cannot name a file of the folder).
QString findSectionFile(const QString& dataPath, const QString& name);

// Creates the section database as a byte copy of the template Data.dll. The registry
// connection holds the template open, so it is disconnected first; an existing file is
// never replaced (DbError). Refused (DbError) while the section's records sit in files an
// interrupted rename or deletion left, and beside a file of the name in another letter case.
void createSectionDatabase(platform::DbConnection& registry, const QString& dataPath,
                           const QString& name);

// Registers the section of a new task and moves the last-used mark onto it, leaving it on no
// other row; points the section connection at its file, creating the file from the template
// when the section is new and has none; a name typed in another letter case than the
// registered one is that section. The row and its marks are written in one registry
// transaction, so no kill leaves a row without them. These changes are not undone by a later
// failure of the setup.
void registerTaskSection(platform::DbConnection& registry, platform::DbConnection& section,
                         const QString& dataPath, const QString& name);

// The slot code of a slot text in the section's tc_gcsd (DbError when none matches).
int sectionSlotCode(platform::DbConnection& section, const QString& slotText);

} // namespace observation
