// The survey tables 综合报表5—6 of one year: 综合5 lists the local transport administrations,
// 综合6 the ministry's maritime administrations. The cells are worked out first as plain data
// from the year's rows of `jtzhtj` and the `t_PrintInfo` header of the summary database, then
// written into a workbook made from Print2.xlsx.
//
// Each sheet's macro inserts an empty row 11 and pushes the footer down, so with n rows the
// footer stands at row 11 + n and the rows, read in the order they were first stored, stand from
// row 10 + n (the first read) up to row 11 (the last read).
#pragma once

#include "platform/database.h"
#include "reports/printinfo.h"
#include "reports/sheetcells.h"
#include "reports/surveyrow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace reports {

inline const QString kSurveyTemplate = QStringLiteral("Print2.xlsx");
inline const QString kSurveyLocalSheet =
    QStringLiteral("综合5地方交通管理部门水上交通情况调查基本情况");
inline const QString kSurveyMaritimeSheet =
    QStringLiteral("综合6部海事管理部门水上交通情况调查基本情况");

// The failure of producing the survey tables, as a Chinese sentence for the user.
class SurveyTablesError : public std::runtime_error {
public:
    explicit SurveyTablesError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The distinct years of `jtzhtj`, newest first. Raises platform::DbError.
QStringList surveyYears(platform::DbConnection& zhtj);
// True when the summary database's `t_PrintInfo` holds a row. Raises platform::DbError.
inline bool hasSurveyHeader(platform::DbConnection& zhtj) {
    return readPrintInfo(zhtj).has_value();
}

// The output file name of a year: year + "综合报表5—6.xlsx".
QString surveyTablesName(const QString& year);

struct SurveySheet {
    QString name;
    QString macro;
    int rows = 0;     // the macro runs this many times before the cells are written
    SheetCells cells; // text or double; an invalid value leaves the cell empty
};

struct SurveyTables {
    SurveySheet local;
    SurveySheet maritime;
    // The sheet shown when the workbook opens: 综合6 when it lists a row, else 综合5.
    QString shownSheet;
};

// The cells of both sheets from the year's rows (in the order they were first stored), the header
// and the report date. Counts are numbers; C to G and K hold the totals of a row's counts.
SurveyTables surveyTables(const QList<SurveyRow>& yearRows, const QString& year,
                          const std::optional<PrintInfo>& header, const QDate& today);

// Writes the survey tables of `year` from the summary database into `folder` (with or
// without a trailing separator) as surveyTablesName(year), using the template Print2.xlsx of
// `programFolder`. An existing file of that name is replaced only by a complete one (the caller
// has asked before). Returns the path of the file. Raises SurveyTablesError.
QString writeSurveyTables(platform::DbConnection& zhtj, const QString& year,
                          const QString& programFolder, const QString& folder);

} // namespace reports
