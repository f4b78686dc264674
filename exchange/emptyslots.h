// The export's empty-slot check: the (day, slot) points of a task window that hold no record,
// as the list text of the export's question.
#pragma once

#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QSet>
#include <QString>

namespace exchange {

// Points are keyed "yyyy-MM-dd" + slot; `filled` holds the points that have records.
using FilledSlots = QSet<QPair<QString, int>>;

// The list of empty slots of the window in time order: "date， hh~hh； " per slot, with a
// carriage return before slots 5, 9, 13, 17 and 21 of every day and before slot 1 of every
// day after the first. Empty when every slot holds records.
QString emptySlotList(const observation::TaskWindow& window, const FilledSlots& filled);

// The whole question of one task with empty slots.
QString emptySlotQuestion(const QString& section, const QString& startDate, const QString& list);

// The filled points of a window, read from the section database.
FilledSlots filledSlots(platform::DbConnection& section, const observation::TaskWindow& window);

} // namespace exchange
