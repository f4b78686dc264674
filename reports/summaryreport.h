// The summary sheets 综合1—3 over every initialised section: each section's row and the
// footers computed as plain data, and the run that visits the sections, rebuilds their
// whole-day month statistics and fills the sheets through the row-insertion macros.
#pragma once

#include "platform/database.h"
#include "platform/spreadsheet.h"
#include "reports/printinfo.h"
#include "reports/sheetcells.h"
#include "statistics/statisticsengine.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace reports {

inline const QString kSummaryTitle = QStringLiteral("综合汇总统计1，2，3");

// The three summary sheets, 综合1 to 综合3, each the name of its sheet in PrintHZ.xlsx.
const QStringList& summaryTitles();

// The cells of one section's row on summary sheet `sheet` (0 for 综合1): the month cell,
// the report-date line B6, the counter, the section name and its counts. `rows` are the
// month's whole-day rows of the sheet's table, ordered by code (key unused).
SheetCells summaryRowCells(int sheet, int counter, const QString& section,
                           const std::vector<StatRow>& rows, const QString& yearMonth,
                           const QDate& today);
// The unit line B5 and the footer row of a sheet whose counter stands at `counter`.
SheetCells summaryFooterCells(int sheet, int counter, const PrintInfo& header);

// One summary run; the connections and the engine are the caller's.
struct SummaryRun {
    platform::DbConnection& registry;
    platform::DbConnection& section;      // pointed at each section in turn, left on the last
    statistics::StatisticsEngine& engine; // works on `section`; its sets follow the sections
    QString dataPath;                     // with its trailing separator
    QString yearMonth;
    QDate today;
    // Called before each section with its position and the number of sections.
    std::function<void(int done, int total)> progress;
    // When given, runs each section's rebuild of the month (deletes and statistics routines)
    // by calling its argument; the benchmark times the routines so.
    std::function<void(const std::function<void()>& rebuild)> aroundStatistics = {};
};

// The report writer for the summary title: fills the three sheets of the open PrintHZ
// workbook. Returns the counters of the three sheets (one more than the rows written).
// Database and spreadsheet errors are raised to the caller at the section they meet.
std::vector<int> importSummarySheets(platform::Workbook& book, const SummaryRun& run);

} // namespace reports
