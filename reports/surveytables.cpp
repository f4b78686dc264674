// The survey tables: cells as plain data, then the workbook. A count missing from a row (an
// imported row may lack one) leaves its cell empty and counts as 0 in the totals.
#include "reports/surveytables.h"

#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/spreadsheet.h"
#include "reports/reportoutput.h"
#include "reports/surveystore.h"

#include <QDir>

namespace reports {

namespace {

using F = SurveyField;

// The footer row of the template before any macro run; each run of the sheet's macro inserts a row
// 11 and moves the footer down by one, so with n rows the footer ends at 11 + n.
constexpr int kFooterRow = 11;

// An empty text becomes an invalid value, so the cell stays empty instead of holding an empty
// string.
QVariant textCell(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The sum of the counts present; invalid when none is.
QVariant total(const SurveyRow& row, std::initializer_list<F> fields) {
    // Example: lxsyh 2, lxsnh null, jxsyh 3, jxsnh null gives 5; with all four null, `any` stays
    // false and the cell is left empty rather than showing 0.
    double sum = 0;
    bool any = false;
    for (F f : fields) {
        if (!row[f].isNull()) {
            sum += row[f].toDouble();
            any = true;
        }
    }
    return any ? QVariant(sum) : QVariant();
}

// Writes one sheet row r: A and B are the unit and code as text, C to G and K are totals, and H to
// J, L to N and O to Q are the nine stored counts. C adds the coast and inland counts of both
// kinds of section but not the grade IV counts, which are parts of the inland ones. D holds coast,
// E inland, F grade IV, G the continuous sections and K the intermittent ones.
void addRow(SurveySheet& sheet, int r, const SurveyRow& row) {
    const auto put = [&](const char* column, const QVariant& value) {
        sheet.cells.push_back({r, QString::fromLatin1(column), value});
    };
    put("A", textCell(row.text(F::tbdw)));
    put("B", textCell(row.text(F::jgdm)));
    put("C", total(row, {F::lxsyh, F::lxsnh, F::jxsyh, F::jxsnh}));
    put("D", total(row, {F::lxsyh, F::jxsyh}));
    put("E", total(row, {F::lxsnh, F::jxsnh}));
    put("F", total(row, {F::lxsnhsjys, F::jxsnhsjys}));
    put("G", total(row, {F::lxsyh, F::lxsnh}));
    put("K", total(row, {F::jxsyh, F::jxsnh}));
    const std::pair<const char*, F> counts[] = {
        {"H", F::lxsyh},  {"I", F::lxsnh},    {"J", F::lxsnhsjys},
        {"L", F::jxsyh},  {"M", F::jxsnh},    {"N", F::jxsnhsjys},
        {"O", F::gcrysl}, {"P", F::gcjlsbsl}, {"Q", F::njftrje}};
    // The stored double goes in as it is; a null count leaves its cell empty.
    for (const auto& [column, field] : counts)
        put(column, row[field]);
}

SurveySheet sheetOf(const QString& name, const QString& macro, const QList<SurveyRow>& rows,
                    const QString& year, const std::optional<PrintInfo>& header,
                    const QDate& today) {
    // `rows` is the number of times fill() runs the macro, so it must equal the number of rows
    // addRow places below.
    SurveySheet sheet{name, macro, int(rows.size()), {}};
    // The year stands in F3 as the year text followed by 年.
    sheet.cells.push_back({3, QStringLiteral("F"), year + u'年'});
    // Without a `t_PrintInfo` row, B5 and the footer's names and telephone stay as the template
    // has them.
    if (header)
        sheet.cells.push_back({5, QStringLiteral("B"), textCell(header->Lrdw)});
    // The first row read ends up lowest, just above the footer.
    for (int i = 0; i < rows.size(); ++i)
        addRow(sheet, kFooterRow + sheet.rows - 1 - i, rows[i]);
    // Example: with 3 rows, they stand at rows 13, 12 and 11 and the footer at row 14; with no
    // rows the footer stays at row 11.
    const int footer = kFooterRow + sheet.rows;
    // The report date is written whether or not a header exists.
    sheet.cells.push_back(
        {footer, QStringLiteral("N"), QStringLiteral("报出日期：") + reportDateText(today)});
    if (header) {
        sheet.cells.push_back(
            {footer, QStringLiteral("A"), QStringLiteral("单位负责人：") + header->dwfzr});
        // Column E gets the statistics head's name alone, with no label before it.
        sheet.cells.push_back({footer, QStringLiteral("E"), textCell(header->tjfzr)});
        sheet.cells.push_back(
            {footer, QStringLiteral("G"), QStringLiteral("填表人：") + header->lrr});
        sheet.cells.push_back(
            {footer, QStringLiteral("J"), QStringLiteral("联系电话：") + header->lxdh});
    }
    return sheet;
}

// The macro runs before the cells are written, so the rows it inserts already exist and the footer
// has moved when the computed row numbers are filled in.
void fill(platform::Workbook& book, const SurveySheet& sheet) {
    book.selectSheet(sheet.name);
    // A sheet without rows runs no macro.
    if (sheet.rows > 0)
        book.runMacro(sheet.macro, sheet.rows);
    writeCells(book, sheet.cells);
}

} // namespace

// The years come back as stored text, distinct, in descending order.
QStringList surveyYears(platform::DbConnection& zhtj) {
    platform::DbQuery q(zhtj, QStringLiteral("select distinct nf from jtzhtj order by nf desc "));
    QStringList years;
    while (q.next())
        years << q.text(0);
    return years;
}

QString surveyTablesName(const QString& year) {
    return year + QStringLiteral("综合报表5—6.xlsx");
}

SurveyTables surveyTables(const QList<SurveyRow>& yearRows, const QString& year,
                          const std::optional<PrintInfo>& header, const QDate& today) {
    // Splitting by `ifhs` keeps the read order within each kind, which sheetOf relies on to place
    // the first read row lowest.
    QList<SurveyRow> local, maritime;
    for (const SurveyRow& row : yearRows)
        (row.ifhs ? maritime : local).append(row);
    SurveyTables tables;
    tables.local = sheetOf(kSurveyLocalSheet, QStringLiteral("InsZ5"), local, year, header, today);
    tables.maritime =
        sheetOf(kSurveyMaritimeSheet, QStringLiteral("InsZ6"), maritime, year, header, today);
    // A year with only local rows opens on 综合5, even though 综合6 is still filled with its empty
    // table and footer.
    tables.shownSheet = maritime.isEmpty() ? kSurveyLocalSheet : kSurveyMaritimeSheet;
    return tables;
}

QString writeSurveyTables(platform::DbConnection& zhtj, const QString& year,
                          const QString& programFolder, const QString& folder) {
    // The trimmed year is used for the query, the sheet's year cell and the file name alike.
    const QString y = year.trimmed();
    SurveyTables tables;
    // All reading happens before the workbook is opened, so a database failure never touches the
    // target file; each try block turns its own error type into a SurveyTablesError with its own
    // leading sentence.
    try {
        tables =
            surveyTables(readSurveyYear(zhtj, y), y, readPrintInfo(zhtj), platform::now().date());
    } catch (const platform::DbError& e) {
        throw SurveyTablesError(
            platform::failureText(QStringLiteral("读取综合统计数据失败"), e.text()));
    }
    // QDir builds the path whether `folder` ends with a separator or not.
    const QString target = QDir(folder).absoluteFilePath(surveyTablesName(y));
    try {
        platform::Workbook book =
            platform::Workbook::openTemplate(QDir(programFolder).absoluteFilePath(kSurveyTemplate));
        fill(book, tables.local);
        fill(book, tables.maritime);
        // After both sheets are filled, the shown sheet is selected again and made the active one,
        // so the saved workbook opens on it.
        book.selectSheet(tables.shownSheet);
        book.activateSheet();
        saveReplacing(book, target);
    } catch (const platform::SpreadsheetError& e) {
        throw SurveyTablesError(
            platform::failureText(QStringLiteral("综合报表5—6生成失败"), e.text()));
    }
    return target;
}

} // namespace reports
