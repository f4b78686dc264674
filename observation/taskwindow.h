// The observation task and the task-window predicate: which records belong to a task.
// Every select over records of a task builds its condition here.
#pragma once

#include <QDate>
#include <QString>

namespace observation {

struct TaskWindow {
    QString startDate; // 'yyyy-MM-dd'
    int startSlot = 1; // 1..24
    QString endDate;
    int endSlot = 24;
};

// A record (date, slot) belongs to the window when it lies between start and end, both
// included: dates compare as text, slots as numbers.
bool inTaskWindow(const TaskWindow& window, const QString& gcrq, int sddm);

// Whether two windows hold a slot in common: each starts no later than the other ends.
bool windowsShareASlot(const TaskWindow& a, const TaskWindow& b);

// The same test as SQL over the given date and slot columns. Dates go into the text quoted;
// a date that is not of the form yyyy-MM-dd is refused (DbError), so stored task rows from
// elsewhere cannot change the statement.
QString taskWindowCondition(const TaskWindow& window, const QString& dateColumn = "gcrq",
                            const QString& slotColumn = "sddm");

// The window of a task that starts on `start` in slot `startSlot` and lasts `days` whole
// days: it ends on start + days in the slot before, or on start + days - 1 in slot 24 when
// it starts in slot 1, so that it covers 24 x days slots.
TaskWindow taskWindowFor(const QDate& start, int startSlot, int days);

QString dateText(const QDate& date);
// Parses 'yyyy-MM-dd' whatever the locale; an invalid date when the text is not of that form.
QDate parseDateText(const QString& text);

} // namespace observation
