// The overlap check of observation tasks: a new task (start date, start slot, hours) against the
// tasks stored in a section database. The task setup and the import both use it, each with its
// own refusal message.
#pragma once

#include "observation/taskrows.h"

namespace observation {

inline const QString kSetupOverlapMessage =
    QStringLiteral("您所填的观测任务时段与数据库中已有观测任务时段重叠!请重填");
inline const QString kAppendOverlapMessage =
    QStringLiteral("您所追加的观测任务时段与数据库中已有观测任务时段重叠！无法完成数据追加");

enum class OverlapVerdict {
    Free,        // no stored task holds a tested point strictly inside it
    SameTask,    // a stored task starts at a tested point with the same length
    Overlap,     // a stored task holds a tested point strictly inside it
    BadDuration, // negative days
};

// The verdict over the given tasks. The points tested lie 23 hours apart from the start; the
// first point that decides (same task or overlap) ends the walk.
OverlapVerdict overlapVerdict(const QList<TaskRow>& tasks, int startSlot, const QString& startDate,
                              int hours);

// Whether `task` shares a slot with one of `tasks` without being that very task (same start,
// same days). The setup asks what to do with a task of the same start; an import has no one to
// ask, so there any shared slot is an overlap.
bool sharesASlotWithAnother(const QList<TaskRow>& tasks, const TaskRow& task);

// True when the task may be stored. On an overlap it shows `overlapMessage` and yields false;
// a negative duration yields false silently. Reads t_gcdatetime through its own query.
bool checkTaskOverlap(platform::DbConnection& section, int startSlot, const QString& startDate,
                      int hours, const QString& overlapMessage);

} // namespace observation
