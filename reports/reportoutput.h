// The report workbooks of the report dialog: templates, output names, the checks of the date
// typed, and the saving that never leaves a half-written file under the output name.
#pragma once

#include "platform/spreadsheet.h"

#include <QString>

namespace reports {

// The month reports: 1 annex tables 附表1—6, 2 summary tables 综合1—3.
enum class MonthReport { Annex = 1, Summary = 2 };

QString templateName(MonthReport report);
// Report month + the fixed name of the report.
QString outputName(MonthReport report, const QString& reportMonth);

// A year typed as a whole number from 2000 to 3000, as the number read: "02007" and "+2007"
// give "2007", which the run then uses everywhere. Empty when the year is refused.
QString reportYear(const QString& text);
inline const QString kBadYearMessage = QStringLiteral("您填写的年份不对");
inline const QString kIncompleteDateMessage = QStringLiteral("统计日期填写不完整");

// Saves the workbook in the place of any file at `path`, never of a folder; on failure `path`
// is left as it was and the error names it.
void saveReplacing(platform::Workbook& book, const QString& path);

} // namespace reports
