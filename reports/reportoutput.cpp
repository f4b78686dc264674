// The report workbooks of the report dialog: names, date checks and the replacing save.
#include "reports/reportoutput.h"

#include "platform/filefailure.h"

namespace reports {

QString templateName(MonthReport report) {
    return report == MonthReport::Annex ? QStringLiteral("Print1.xlsx")
                                        : QStringLiteral("PrintHZ.xlsx");
}

QString outputName(MonthReport report, const QString& reportMonth) {
    return reportMonth + (report == MonthReport::Annex ? QStringLiteral("报表制度附表1—6.xlsx")
                                                       : QStringLiteral("综合报表1—3.xlsx"));
}

QString reportYear(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok && year >= 2000 && year <= 3000 ? QString::number(year) : QString();
}

void saveReplacing(platform::Workbook& book, const QString& path) {
    // A folder is never replaced: the workbook layer would fail on it without a cause.
    if (const int error = platform::folderInTheWay(path))
        throw platform::SpreadsheetError(
            platform::fileFailureText(QStringLiteral("无法保存工作簿"), path, error));
    // The workbook layer writes beside `path` and renames on success, so a failed save
    // leaves the old file and names `path`.
    book.saveAs(path);
}

} // namespace reports
