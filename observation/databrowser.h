// The data browser's queries: the years and the tasks of a section, the records of a task,
// the deletion of a task with its records, and the export of the record grid into a new
// workbook. Every query runs on the section connection it is given.
#pragma once

#include "observation/recordgrid.h"
#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace observation {

inline const QString kSearchConditionMissing = QStringLiteral("请您选择所要查询的条件");
inline const QString kDeleteTaskQuestion =
    QStringLiteral("确定要删除该时间段以及该段时间对应的数据吗？");
inline const QString kDeleteRecordQuestion = QStringLiteral("确定要删除本条原始数据吗？");
inline const QString kBrowserHint = QStringLiteral("选中某条数据进行删除");
inline const QString kExportCreateFailed = QStringLiteral("创建Excel数据表格失败！");

// The distinct years of the task starts, in the order the database returns them.
QStringList taskYears(platform::DbConnection& section);

// The section's length-class and ship-type sets from t_yhxx; 0 and 0 when it has no row,
// which then lists no record.
struct SectionSets {
    int cdlx = 0;
    int cxlx = 0;
};
SectionSets sectionSets(platform::DbConnection& section);

// The boxes of the search bar.
struct TaskSearch {
    bool byMonth = false;
    QString year;      // year mode
    QString monthYear; // month mode
    QString month;     // month mode
};
// The start-date pattern of the search (LIKE, "2007%" or "2007-03%"); empty when the boxes of
// the chosen mode do not make one, which refuses the search.
QString taskSearchPattern(const TaskSearch& search);

struct BrowserTask {
    QString startDate;
    QString sdfw; // the start slot's text
    int tjHour = 0;
    int startTime = 0;
    QString endDate;
    int endTime = 0;
    TaskWindow window() const { return {startDate, startTime, endDate, endTime}; }
};
// The tasks whose start date matches the pattern, ordered by start date.
QList<BrowserTask> findTasks(platform::DbConnection& section, const QString& pattern);

// Deletes the task's records and its row in one transaction: either both go or neither.
void deleteTask(platform::DbConnection& section, const BrowserTask& task);

// The record grid: the entry grid's columns less the record number, over the task's records
// newest first, read a page at a time (RecordGrid). The route number is the one numeric column.
inline const QStringList kBrowserRecordTitles = {
    QStringLiteral("观测断面"), QStringLiteral("观测日期"), QStringLiteral("观测时段"),
    QStringLiteral("航向"),     QStringLiteral("船舶种类"), QStringLiteral("船舶大小"),
    QStringLiteral("观测人"),   QStringLiteral("天气"),     QStringLiteral("风力"),
    QStringLiteral("观测方法"), QStringLiteral("航路编号")};
constexpr int kBrowserRecordColumns = 11;
constexpr int kBrowserRouteColumn = 10;
// The RecordGrid column shown in a column of the browser's record grid.
int recordGridColumn(int browserColumn);

// Writes the grid's rows into a new workbook (titles in row 1, the rows from row 2 in grid
// order, every column 10 wide), row by row so that memory stays small, saves it as `path` and
// hands it to the desktop. `progress` hears the sheet row being written, and the last row again
// and again while the workbook is saved. Returns what the user must be told: the failure, or
// where the workbook is when the desktop could not open it; empty when it was opened. A
// database error while the rows are read is raised (DbError).
QString exportRecords(const RecordGrid& grid, const QString& path,
                      const std::function<void(int sheetRow)>& progress = {});

} // namespace observation
