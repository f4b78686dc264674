// The stored observation tasks of a section database (t_gcdatetime) and the clearing of a
// task's records.
#pragma once

#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QList>
#include <optional>

namespace observation {

struct TaskRow {
    TaskWindow window;
    int days = 0; // tjDate
};

QList<TaskRow> storedTasks(platform::DbConnection& section);
// The task with the given start, if one is stored.
std::optional<TaskRow> findTask(platform::DbConnection& section, const QString& startDate,
                                int startSlot);
void insertTask(platform::DbConnection& section, const TaskWindow& window, int days);
// Gives the task with the window's start a new length and end.
void updateTaskLength(platform::DbConnection& section, const TaskWindow& window, int days);
// Deletes every record inside the window; the task row stays.
void clearTaskRecords(platform::DbConnection& section, const TaskWindow& window);

} // namespace observation
