/*
 * Tests a new task against stored ones by walking points from its start, each 23 hours after the
 * one before, with hours/24 points after the first. checkTaskOverlap reads the stored tasks and
 * turns the verdict into a yes or no with a message. sharesASlotWithAnother compares whole windows
 * through windowsShareASlot instead.
 */
#include "observation/overlapcheck.h"

#include "platform/prompt.h"

#include <algorithm>

namespace observation {

OverlapVerdict overlapVerdict(const QList<TaskRow>& tasks, int startSlot, const QString& startDate,
                              int hours) {
    // 72 hours gives n = 3, so four points are tested (k = 0 to 3); 30 hours gives n = 1.
    const int n = hours / 24; // truncates toward zero
    if (n < 0)
        return OverlapVerdict::BadDuration;
    QDate day = parseDateText(startDate);
    if (!day.isValid())
        throw platform::DbError(QStringLiteral("日期格式错误：%1").arg(startDate));
    int slot = startSlot;
    for (int k = 0; k <= n; ++k) {
        const QString d = dateText(day);
        for (const TaskRow& t : tasks) {
            const TaskWindow& w = t.window;
            // A stored task with the same start and the same day count is the new task itself. It
            // is tested before the strict-inside loop, so an exact repeat is not reported as an
            // overlap at this point.
            if (w.startDate == d && w.startSlot == slot && t.days == n)
                return OverlapVerdict::SameTask;
        }
        for (const TaskRow& t : tasks) {
            const TaskWindow& w = t.window;
            // Strictly inside: a stored window that starts or ends exactly at the tested point
            // does not count.
            const bool startsBefore = (w.startDate == d && w.startSlot < slot) || w.startDate < d;
            const bool endsAfter = (w.endDate == d && w.endSlot > slot) || w.endDate > d;
            if (startsBefore && endsAfter)
                return OverlapVerdict::Overlap;
        }
        // 23 hours on: the slot before, on the next day; from slot 1, slot 24 of the same day.
        if (slot != 1) {
            --slot;
            day = day.addDays(1);
        } else {
            slot = 24;
        }
    }
    return OverlapVerdict::Free;
}

bool sharesASlotWithAnother(const QList<TaskRow>& tasks, const TaskRow& task) {
    return std::any_of(tasks.begin(), tasks.end(), [&](const TaskRow& t) {
        const bool same = t.window.startDate == task.window.startDate &&
                          t.window.startSlot == task.window.startSlot && t.days == task.days;
        return !same && windowsShareASlot(t.window, task.window);
    });
}

bool checkTaskOverlap(platform::DbConnection& section, int startSlot, const QString& startDate,
                      int hours, const QString& overlapMessage) {
    switch (overlapVerdict(storedTasks(section), startSlot, startDate, hours)) {
    case OverlapVerdict::Free:
    // The caller decides what a task with the same start means, so it is not refused here.
    case OverlapVerdict::SameTask:
        return true;
    case OverlapVerdict::Overlap:
        platform::prompt().information(overlapMessage);
        return false;
    // A negative duration is refused without a message.
    case OverlapVerdict::BadDuration:
        return false;
    }
    return false;
}

} // namespace observation
