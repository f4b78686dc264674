/*
 * Runs the browser's SQL through DbQuery on the given section connection and copies the rows into
 * plain structs. The task deletion wraps its two statements in a DbTransaction. The export streams
 * the RecordGrid a page at a time into a StreamedWorkbook, converts each grid row into sheet
 * cells, saves the workbook and opens it on the desktop. Spreadsheet failures come back as message
 * text, while database errors from reading the grid propagate.
 */
#include "observation/databrowser.h"

#include "observation/recordstore.h"
#include "observation/sectioninfo.h"
#include "platform/desktop.h"
#include "platform/spreadsheeterror.h"
#include "platform/spreadsheetstream.h"

#include <optional>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

QStringList taskYears(DbConnection& section) {
    QStringList years;
    // mid(StartDate,1,4) keeps the first four characters as the year. With no ORDER BY, the
    // database decides the order.
    DbQuery q(section, QStringLiteral(" select distinct mid(StartDate,1,4) from t_gcdatetime "));
    while (q.next())
        years.append(q.text(0));
    return years;
}

SectionSets sectionSets(DbConnection& section) {
    const std::optional<SectionInfo> info = readSectionInfo(section);
    return info ? SectionSets{info->cdlx, info->cxlx} : SectionSets{};
}

QString taskSearchPattern(const TaskSearch& search) {
    if (!search.byMonth) {
        const QString year = search.year.trimmed();
        // A trailing % makes a LIKE prefix match, so " 2007 " becomes "2007%". A blank year gives
        // an empty pattern.
        return year.isEmpty() ? QString() : year + u'%';
    }
    const QString year = search.monthYear.trimmed();
    const QString month = search.month.trimmed();
    if (year.isEmpty() || month.isEmpty())
        return {};
    // The month is joined exactly as typed: "2007" and "03" give "2007-03%".
    return year + u'-' + month + u'%';
}

QList<BrowserTask> findTasks(DbConnection& section, const QString& pattern) {
    QList<BrowserTask> tasks;
    // The left join keeps tasks whose StartTime has no slot row; their sdfw then reads as empty
    // text.
    DbQuery q(section,
              QStringLiteral("select t.StartDate, s.sdfw, t.tjDate*24 as TjHour, t.StartTime, "
                             "t.EndDate, t.Endtime from t_gcdatetime t left join tc_gcsd s on "
                             "t.StartTime = s.sddm where t.StartDate like :0 order by t.StartDate"),
              {pattern});
    while (q.next())
        tasks.append({q.text(0), q.text(1), q.integer(2), q.integer(3), q.text(4), q.integer(5)});
    return tasks;
}

void deleteTask(DbConnection& section, const BrowserTask& task) {
    platform::DbTransaction transaction(section);
    // The records go before the task row. Both statements run inside the transaction, and only
    // commit makes them permanent.
    section.exec(QStringLiteral("delete from t_qvclgcb where ") +
                 taskWindowCondition(task.window()));
    section.exec(QStringLiteral("delete from t_gcdatetime where StartDate = :0 and StartTime = :1"),
                 {task.startDate, task.startTime});
    transaction.commit();
}

int recordGridColumn(int browserColumn) {
    // The browser hides the record number column, so every browser column at or after
    // kGridSnColumn reads the next grid column.
    return browserColumn < kGridSnColumn ? browserColumn : browserColumn + 1;
}

namespace {

// The sheet row of one grid row: the texts of the grid, the route number as a number.
QVariantList sheetRow(const QVariantList& gridRow) {
    QVariantList cells;
    // An empty grid row becomes an empty sheet row, which is still appended.
    if (gridRow.isEmpty())
        return cells;
    cells.reserve(kBrowserRecordColumns);
    for (int column = 0; column < kBrowserRecordColumns; ++column) {
        const QString text = DbQuery::asText(gridRow.value(recordGridColumn(column)));
        bool number = false;
        // Only the route column is converted. "12" becomes the number 12, while "" or "A1" stays
        // text.
        const int route = column == kBrowserRouteColumn ? text.toInt(&number) : 0;
        cells.append(number ? QVariant(route) : QVariant(text));
    }
    return cells;
}

// What failed, then its cause on a line of its own.
QString exportFailure(const QString& cause) {
    return cause.isEmpty() ? kExportCreateFailed : kExportCreateFailed + u'\n' + cause;
}

} // namespace

QString exportRecords(const RecordGrid& grid, const QString& path,
                      const std::function<void(int sheetRow)>& progress) {
    // Rows read from the database at a time.
    constexpr int kPage = 1000;
    std::optional<platform::StreamedWorkbook> book;
    // Row 1 holds the titles, so the first data row reports 2 to progress.
    int row = 1;
    try {
        // The workbook is built inside the try, so a failure while creating it is reported like
        // any write failure.
        book.emplace();
        book->appendRow({kBrowserRecordTitles.cbegin(), kBrowserRecordTitles.cend()});
        for (int first = 0; first < grid.count(); first += kPage)
            for (const QVariantList& gridRow : grid.rows(first, kPage)) {
                book->appendRow(sheetRow(gridRow));
                if (progress)
                    progress(++row);
            }
        book->setColumnWidth(10);
    } catch (const platform::SpreadsheetError& e) {
        return exportFailure(e.text());
    }
    try {
        // The callback repeats the last row number, so a progress display stays at its end while
        // the save runs.
        book->saveAs(path, [&] {
            if (progress)
                progress(row);
        });
    } catch (const platform::SpreadsheetError& e) {
        return exportFailure(e.text());
    }
    // openSavedFile's text becomes the result, empty when the desktop opened the file.
    return platform::openSavedFile(QStringLiteral("观测数据"), path);
}

} // namespace observation
