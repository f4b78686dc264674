// The shipped report templates: their sheets, the cells that the report writers fill (present
// with their formats, and empty), the totals of the columns that receive nothing, the
// row-insertion macros, and room for the longest report date.
#include "platform/spreadsheet.h"
#include "platform/spreadsheetreference.h"
#include "platform/textencoding.h"
#include "programfolder.h"
#include "tst_spreadsheetcheck.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

using platform::Workbook;

namespace {

// Sheet names in workbook order. sheetsAndMacros compares them in this order, and the other tests
// pick sheets by index into these arrays.
const QString kAnnex[] = {
    QStringLiteral("附表1观测断面分时段日均标准船舶流量（按船种分）"),
    QStringLiteral("附表2干线航道观测断面分时段日均船舶流量（按尺度分）"),
    QStringLiteral("附表3支线航道观测断面分时段日均船舶流量（按尺度分）"),
    QStringLiteral("附表4沿海观测断面分时段日均船舶流量（按尺度分）"),
    QStringLiteral("附表5干线航道观测断面日均营运船舶流量（按船种和尺度分）"),
    QStringLiteral("附表6支线航道观测断面日均营运船舶流量（按船种和尺度分）")};
const QString kSummary[] = {QStringLiteral("综合1航道观测断面日均船舶流量（按船种分）"),
                            QStringLiteral("综合2干线航道观测断面日均船舶流量（按尺度分）"),
                            QStringLiteral("综合3支流航道观测断面日均船舶流量（按尺度分）")};
const QString kSurvey[] = {QStringLiteral("综合5地方交通管理部门水上交通情况调查基本情况"),
                           QStringLiteral("综合6部海事管理部门水上交通情况调查基本情况")};

// "D10:L34" or "C2" -> its first and last row (y) and column (x).
QRect range(const QString& address) {
    // A single address has one part, so both ends parse the same cell and the rectangle is one
    // cell. A QRect built from two points includes both corners, so "D10:L34" gives left 4, top
    // 10, right 12, bottom 34.
    const QStringList ends = address.split(u':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    platform::xlsx::parseCell(ends.first(), &r1, &c1);
    platform::xlsx::parseCell(ends.last(), &r2, &c2);
    return QRect(QPoint(c1, r1), QPoint(c2, r2));
}

// "D10:L34 C2" -> every cell of the ranges.
QStringList cells(const QString& addresses) {
    QStringList list;
    // Repeated spaces are skipped. Each range expands row by row, so "A1:B2" gives A1, B1, A2, B2.
    // A cell named twice is listed twice.
    for (const QString& part : addresses.split(u' ', Qt::SkipEmptyParts)) {
        const QRect cells = range(part);
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int c = cells.left(); c <= cells.right(); ++c)
                list << platform::xlsx::cellAddress(r, c);
    }
    return list;
}

// Header cells, footer cells and the data columns of an annex sheet with its grid.
QString annexByLength(int top) {
    // Data rows start six rows below the title row and run for 25 rows, and the footer follows
    // right after. With top 3: first 9, last 33, footer 34, which are the rows
    // unwrittenColumnsHoldTotals checks for 附表2 and 附表3.
    const int first = top + 6, last = first + 24, ft = first + 25;
    const auto r = [](const QString& a, int row) { return a + QString::number(row); };
    QString grid;
    for (const char* span : {"E%1:H%2", "J%1:J%2", "L%1:O%2", "Q%1:Q%2"})
        grid += QString::fromLatin1(span).arg(first).arg(last) + u' ';
    // Header cells sit in the first three rows from top, and footer cells in the row after the
    // data.
    return grid + QStringList{r("G", top),     r("C", top), r("C", top + 1), r("D", top + 2),
                              r("I", top + 2), r("C", ft),  r("F", ft),      r("H", ft),
                              r("L", ft),      r("P", ft)}
                      .join(u' ');
}

} // namespace

class TestSpreadsheetTemplates : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first to fill the rows that the test of the same name reads with
    // QFETCH.
    void sheetsAndMacros_data();
    void sheetsAndMacros();
    void writtenCellsPresentAndEmpty_data();
    void writtenCellsPresentAndEmpty();
    void unwrittenColumnsHoldTotals_data();
    void unwrittenColumnsHoldTotals();
    void surveyFooterMovesWithEveryRow_data();
    void surveyFooterMovesWithEveryRow();
    void channelLengthCaptionedInMetres_data();
    void channelLengthCaptionedInMetres();
    void summaryFooterMovesWithEveryRow_data();
    void summaryFooterMovesWithEveryRow();
    void reportDateShowsWhole_data();
    void reportDateShowsWhole();
};

void TestSpreadsheetTemplates::sheetsAndMacros_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QStringList>("macros");
    // Print1 carries no macros, so an empty list is expected.
    QTest::newRow("Print1") << "Print1.xlsx" << QStringList(std::begin(kAnnex), std::end(kAnnex))
                            << QStringList();
    QTest::newRow("PrintHZ") << "PrintHZ.xlsx"
                             << QStringList(std::begin(kSummary), std::end(kSummary))
                             << QStringList{"InsZ1", "InsZ2", "InsZ3"};
    QTest::newRow("Print2") << "Print2.xlsx" << QStringList(std::begin(kSurvey), std::end(kSurvey))
                            << QStringList{"InsZ5", "InsZ6"};
}

void TestSpreadsheetTemplates::sheetsAndMacros() {
    QFETCH(QString, file);
    QFETCH(QStringList, sheets);
    QFETCH(QStringList, macros);
    // One path serves the workbook API, the structural check and the openpyxl read-back alike.
    const QString path = testing::shippedFile(file);
    Workbook book = Workbook::openTemplate(path);
    QCOMPARE(book.sheetNames(), sheets);
    QCOMPARE(book.macroNames(), macros);
    // Sheets are selected here by 1-based position rather than by name. Each one must define a
    // print area.
    for (int i = 1; i <= sheets.size(); ++i) {
        book.selectSheet(i);
        QVERIFY2(!book.definedName(QStringLiteral("_xlnm.Print_Area"), true).isEmpty(),
                 qPrintable(sheets[i - 1]));
    }
    const QString fault = testing::structuralFault(path);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // When the read-back fails, readBack has already warned and returns an empty object. The size
    // comparison then fails with zero sheets.
    QJsonArray names = testing::readBack(path)[QStringLiteral("sheets")].toArray();
    QCOMPARE(names.size(), sheets.size());
    for (int i = 0; i < sheets.size(); ++i)
        QCOMPARE(names[i].toString(), sheets[i]);
}

void TestSpreadsheetTemplates::writtenCellsPresentAndEmpty_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("addresses");
    // Cells of the footer rows that carry a formula: the caption of a footer name, which a
    // section row overwrites with a count.
    QTest::addColumn<QString>("formulaAllowed");
    // Addresses list single cells and ranges, which cells() expands. An empty formulaAllowed means
    // that no listed cell may hold a formula.
    QTest::newRow("附表1") << "Print1.xlsx" << kAnnex[0]
                           << "I2 C2 D3 E4 K4 C35 G35 K35 O35 T35 D10:L34 N10:V34"
                           << "";
    // 附表2 to 附表4 share a layout that differs only by its title row. Top 3 puts the data in rows 9
    // to 33 and the footer in 34; top 2 shifts each by one row.
    QTest::newRow("附表2") << "Print1.xlsx" << kAnnex[1] << annexByLength(3) << "";
    QTest::newRow("附表3") << "Print1.xlsx" << kAnnex[2] << annexByLength(3) << "";
    QTest::newRow("附表4") << "Print1.xlsx" << kAnnex[3] << annexByLength(2) << "";
    const QString byTypeAndLength =
        QStringLiteral("G3 B4 C5 D6 I6 B18 H18 B19 H19 N19 F13:J17 L13:N17 P13:Q17");
    QTest::newRow("附表5") << "Print1.xlsx" << kAnnex[4] << byTypeAndLength << "";
    QTest::newRow("附表6") << "Print1.xlsx" << kAnnex[5] << byTypeAndLength << "";
    // I12 lies inside E12:M12 and is also in formulaAllowed. The allowed set wins, so I12 must
    // carry a formula instead of being empty. I11 on 综合2 and 综合3 works the same way.
    QTest::newRow("综合1") << "PrintHZ.xlsx" << kSummary[0]
                           << "G3 B5 B6 A12 B12 E12:M12 O12:W12 J12"
                           << "I12";
    QTest::newRow("综合2") << "PrintHZ.xlsx" << kSummary[1]
                           << "E3 B5 B6 A11:B11 D11 F11:J11 L11:P11"
                           << "I11";
    QTest::newRow("综合3") << "PrintHZ.xlsx" << kSummary[2]
                           << "E3 B5 B6 A11:B11 D11 F11:J11 L11:P11"
                           << "I11";
    // Row 11 is the footer: every cell but D's caption receives a unit's counts or a footer
    // text.
    const QString survey = QStringLiteral("F3 B5 A11:C11 E11:Q11");
    QTest::newRow("综合5") << "Print2.xlsx" << kSurvey[0] << survey << "";
    QTest::newRow("综合6") << "Print2.xlsx" << kSurvey[1] << survey << "";
}

void TestSpreadsheetTemplates::writtenCellsPresentAndEmpty() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, addresses);
    QFETCH(QString, formulaAllowed);
    Workbook book = Workbook::openTemplate(testing::shippedFile(file));
    book.selectSheet(sheet);
    const QStringList allowedList = cells(formulaAllowed);
    // A set makes the per-cell lookup below a hash test.
    const QSet<QString> allowed(allowedList.begin(), allowedList.end());
    for (const QString& a : cells(addresses)) {
        int r = 0, c = 0;
        QVERIFY(platform::xlsx::parseCell(a, &r, &c));
        // Style index 0 is the workbook's default format, so each written cell must carry a format
        // of its own.
        QVERIFY2(book.cellStyle(r, c) != 0, qPrintable(a + QStringLiteral(" has no format")));
        if (allowed.contains(a)) {
            QVERIFY2(!book.cellFormula(r, c).isEmpty(), qPrintable(a));
            continue;
        }
        QVERIFY2(book.cellFormula(r, c).isEmpty(),
                 qPrintable(a + QStringLiteral(" has a formula")));
        // The test treats an invalid QVariant as an empty cell.
        QVERIFY2(!book.cell(r, c).isValid(), qPrintable(a + QStringLiteral(" is not empty")));
    }
}

void TestSpreadsheetTemplates::unwrittenColumnsHoldTotals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("formula");
    // A column between the written ones that receives nothing, so holds nothing.
    QTest::addColumn<QString>("unwritten");
    // An empty unwritten entry means that only the total's formula is checked.
    QTest::newRow("附表1 up") << "Print1.xlsx" << kAnnex[0] << "M34"
                              << "SUM(D34:L34)"
                              << "";
    QTest::newRow("附表2 up") << "Print1.xlsx" << kAnnex[1] << "D9"
                              << "SUM(E9:H9,J9)"
                              << "I9";
    QTest::newRow("附表3 down") << "Print1.xlsx" << kAnnex[2] << "K33"
                                << "SUM(L33:O33,Q33)"
                                << "P33";
    QTest::newRow("附表4 up") << "Print1.xlsx" << kAnnex[3] << "D32"
                              << "SUM(E32:H32,J32)"
                              << "I32";
    QTest::newRow("附表4 down") << "Print1.xlsx" << kAnnex[3] << "K8"
                                << "SUM(L8:O8,Q8)"
                                << "P8";
    QTest::newRow("附表5 up") << "Print1.xlsx" << kAnnex[4] << "K13"
                              << "SUM(F13:J13)"
                              << "";
    QTest::newRow("附表6 down") << "Print1.xlsx" << kAnnex[5] << "R17"
                                << "SUM(L17:N17,P17:Q17)"
                                << "O17";
    // On this sheet the total cell doubles as a footer caption: the caption shows while B is
    // blank, and the sum shows otherwise.
    QTest::newRow("综合2 up") << "PrintHZ.xlsx" << kSummary[1] << "E11"
                              << "IF($B11=\"\",\"填表人：\",SUM(F11:J11))"
                              << "";
}

void TestSpreadsheetTemplates::unwrittenColumnsHoldTotals() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, address);
    QFETCH(QString, formula);
    QFETCH(QString, unwritten);
    Workbook book = Workbook::openTemplate(testing::shippedFile(file));
    book.selectSheet(sheet);
    int r = 0, c = 0;
    QVERIFY(platform::xlsx::parseCell(address, &r, &c));
    // The formula text must match exactly.
    QCOMPARE(book.cellFormula(r, c), formula);
    if (!unwritten.isEmpty()) {
        // r and c are reused for the cell that must stay empty, with neither a formula nor a
        // value.
        QVERIFY(platform::xlsx::parseCell(unwritten, &r, &c));
        QCOMPARE(book.cellFormula(r, c), QString());
        QVERIFY(!book.cell(r, c).isValid());
    }
}

void TestSpreadsheetTemplates::surveyFooterMovesWithEveryRow_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

// After k runs of InsZ5 the template's footer row stands at row 11 + k, and row 11 is empty:
// the inserted rows take the footer's formats but neither its caption nor any formula.
void TestSpreadsheetTemplates::surveyFooterMovesWithEveryRow() {
    QFETCH(int, rows);
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("Print2.xlsx")));
    // InsZ5 runs while the other survey sheet is selected. The checks at the end require that
    // sheet to stay unchanged, so the macro must act on kSurvey[0] whatever is selected.
    book.selectSheet(kSurvey[1]);
    for (int k = 0; k < rows; ++k) {
        book.runMacro(QStringLiteral("InsZ5"));
        book.selectSheet(kSurvey[0]);
        // Columns 1 to 17 are A to Q, the width of the merged note row.
        for (int c = 1; c <= 17; ++c) {
            QVERIFY2(!book.cell(11, c).isValid(), qPrintable(QString::number(c)));
            QCOMPARE(book.cellFormula(11, c), QString());
            // After the insertion, row 12 is the row that was pushed down, and the new row must
            // match its formats cell by cell.
            QCOMPARE(book.cellStyle(11, c), book.cellStyle(12, c));
        }
        // Filling the new row before the next insertion shows that later insertions push filled
        // rows down rather than overwrite them. With 3 runs, "单位0" ends at row 13, just above the
        // footer at 14.
        book.setCell(11, QStringLiteral("A"), QStringLiteral("单位%1").arg(k));
        book.setCell(11, QStringLiteral("H"), 3.0);
    }
    book.selectSheet(kSurvey[0]);
    // The footer moves down one row per insertion, and the merged note row stays right below it:
    // with 3 runs, footer 14 and note A15:Q15.
    const int footer = 11 + rows;
    QCOMPARE(book.cell(footer, QStringLiteral("D")), QVariant(QStringLiteral("统计负责人：")));
    // Neither the inserted rows nor the footer may hold any formula.
    for (int r = 11; r <= footer; ++r)
        for (int c = 1; c <= 17; ++c)
            QCOMPARE(book.cellFormula(r, c), QString());
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A%1:Q%1").arg(footer + 1)));
    if (rows > 0) {
        QCOMPARE(book.cell(11 + rows - 1, 1), QVariant(QStringLiteral("单位0")));
        // The caption in D stays in the footer only; a filled data row has nothing in D.
        QVERIFY(!book.cell(11 + rows - 1, QStringLiteral("D")).isValid());
    }
    book.selectSheet(kSurvey[1]);
    // The sheet that was selected during the macro runs keeps its footer at row 11 and its note at
    // row 12.
    QCOMPARE(book.cell(11, QStringLiteral("D")), QVariant(QStringLiteral("统计负责人：")));
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A12:Q12")));
}

void TestSpreadsheetTemplates::channelLengthCaptionedInMetres_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("label");
    // Each annex sheet places the caption at a different cell; the text is compared literally.
    QTest::newRow("附表1") << kAnnex[0] << "H4";
    QTest::newRow("附表2") << kAnnex[1] << "F5";
    QTest::newRow("附表3") << kAnnex[2] << "F5";
    QTest::newRow("附表4") << kAnnex[3] << "F4";
    QTest::newRow("附表5") << kAnnex[4] << "F6";
    QTest::newRow("附表6") << kAnnex[5] << "F6";
}

// The represented channel length is kept in metres, as the setup asks for it.
void TestSpreadsheetTemplates::channelLengthCaptionedInMetres() {
    QFETCH(QString, sheet);
    QFETCH(QString, label);
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("Print1.xlsx")));
    book.selectSheet(sheet);
    int r = 0, c = 0;
    QVERIFY(platform::xlsx::parseCell(label, &r, &c));
    QCOMPARE(book.cell(r, c), QVariant(QStringLiteral("代表航道里程（米）：")));
}

void TestSpreadsheetTemplates::summaryFooterMovesWithEveryRow_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<int>("dataRow");
    // Caption cells of the footer, left of the names it receives, with their captions.
    QTest::addColumn<QStringList>("captionColumns");
    QTest::addColumn<QStringList>("captions");
    // Formulas of a section row r ("%1"), column by column as in captionColumns.
    QTest::addColumn<QStringList>("rowFormulas");
    QTest::addColumn<int>("rows");
    // All three summary sheets share these captions. In each rowFormulas entry, every "%1" is
    // replaced with the row number.
    const QStringList captions1{"统计负责人：", "填表人：", "联系电话："};
    const QStringList formulas1{"SUM(E%1:M%1)", "\"\"", "SUM(O%1:W%1)"};
    const QStringList formulas2{"SUM(F%1:J%1,L%1:P%1)", "SUM(F%1:J%1)", "\"\""};
    // 综合1 and 综合2 run with 0, 1 and 3 insertions; 综合3 runs only with 2.
    for (int rows : {0, 1, 3}) {
        const QByteArray n = QByteArray::number(rows);
        QTest::newRow("综合1 " + n)
            << 0 << "InsZ1" << 12 << QStringList{"D", "I", "N"} << captions1 << formulas1 << rows;
        QTest::newRow("综合2 " + n)
            << 1 << "InsZ2" << 11 << QStringList{"C", "E", "I"} << captions1 << formulas2 << rows;
    }
    QTest::newRow("综合3 2") << 2 << "InsZ3" << 11 << QStringList{"C", "E", "I"} << captions1
                             << formulas2 << 2;
}

// The footer row moves down with every inserted section row and keeps its captions; each
// inserted row gets its own totals and no caption.
void TestSpreadsheetTemplates::summaryFooterMovesWithEveryRow() {
    QFETCH(int, sheet);
    QFETCH(QString, macro);
    QFETCH(int, dataRow);
    QFETCH(QStringList, captionColumns);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, rowFormulas);
    QFETCH(int, rows);
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    for (int k = 0; k < rows; ++k) {
        // Each run inserts a section row at dataRow. The new row's B cell then receives a name,
        // which fills it as a report writer would.
        book.runMacro(macro);
        book.selectSheet(kSummary[sheet]);
        book.setCell(dataRow, QStringLiteral("B"), QStringLiteral("断面%1").arg(k));
    }
    book.selectSheet(kSummary[sheet]);
    const int footer = dataRow + rows;
    // Builds a caption cell's expected formula for a row. For 综合1 with one insertion the footer is
    // row 13, and i 0 gives IF($B13="",caption,SUM(E13:M13)). The row formula's "%1" is replaced
    // separately because arg fills each placeholder only once.
    const auto formula = [&](int i, int row) {
        const QString n = QString::number(row);
        return QStringLiteral("IF($B%1=\"\",\"%2\",%3)")
            .arg(n, captions[i], QString(rowFormulas[i]).replace(QStringLiteral("%1"), n));
    };
    // The footer and every inserted row above it must hold the row-specific formula. The inserted
    // rows must keep no stored value in their caption columns.
    for (int i = 0; i < captionColumns.size(); ++i) {
        const int column = platform::xlsx::columnNumber(captionColumns[i]);
        QCOMPARE(book.cellFormula(footer, column), formula(i, footer));
        for (int r = dataRow; r < footer; ++r) {
            QCOMPARE(book.cellFormula(r, column), formula(i, r));
            QVERIFY(!book.cell(r, column).isValid());
        }
    }
    // Only with no insertion is the footer's stored value checked, as the first caption.
    if (rows == 0) {
        const int column = platform::xlsx::columnNumber(captionColumns[0]);
        QCOMPARE(book.cell(footer, column), QVariant(captions[0]));
    }
    const QString noteRow = QString::number(footer + 1);
    // The note row below the footer is merged from A to W on 综合1 and from A to P on the others:
    // with 3 insertions on 综合2, A15:P15.
    const QString note = QStringLiteral("A%1:%2%3").arg(noteRow, sheet == 0 ? u"W" : u"P", noteRow);
    QVERIFY2(book.mergedRanges().contains(note), qPrintable(book.mergedRanges().join(u' ')));
}

void TestSpreadsheetTemplates::reportDateShowsWhole_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text"); // the longest the writer puts there
    // The longest text is this date alone on the annex sheets, and a label before it on the
    // others. The summary label ends with a space; the survey label does not.
    const QString date = QStringLiteral("2026年12月17日");
    // Cells line up with kAnnex by index.
    const QString annexCells[] = {"T35", "P34", "P34", "P33", "N19", "N19"};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(kAnnex[i].left(3)))
            << "Print1.xlsx" << kAnnex[i] << annexCells[i] << date;
    for (const QString& sheet : kSummary)
        QTest::newRow(qPrintable(sheet.left(3)))
            << "PrintHZ.xlsx" << sheet << "B6" << QStringLiteral("报出日期： ") + date;
    for (const QString& sheet : kSurvey)
        QTest::newRow(qPrintable(sheet.left(3)))
            << "Print2.xlsx" << sheet << "N11" << QStringLiteral("报出日期：") + date;
}

// The date shows whole in print: the visible columns of its merged cell, or of the cell and
// the empty cells it runs on into, are wide enough. A column counts in characters of the
// standard font, whose digit is as wide as a half-width character of the forms' font; a
// Chinese character takes two, and one more is the cell's padding.
void TestSpreadsheetTemplates::reportDateShowsWhole() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, cell);
    QFETCH(QString, text);
    Workbook book = Workbook::openTemplate(testing::shippedFile(file));
    book.selectSheet(sheet);
    int row = 0, first = 0;
    QVERIFY(platform::xlsx::parseCell(cell, &row, &first));
    int last = first;
    bool merged = false;
    // If the cell lies in a merge, it must be that merge's first cell, and the visible span runs
    // to the merge's right column. A merge "B6:F6" gives columns 2 to 6.
    for (const QString& merge : book.mergedRanges()) {
        const QRect cells = range(merge);
        if (cells.contains(first, row)) {
            // The writer's cell holds the merged cell's value.
            QCOMPARE(merge.section(u':', 0, 0), cell);
            last = cells.right();
            merged = true;
        }
    }
    // Outside a merge, the text runs on into following cells that hold neither a value nor a
    // formula, stopping at the print area's last column.
    if (!merged) {
        const QString area = book.definedName(QStringLiteral("_xlnm.Print_Area"), true);
        // For an area such as 'S'!$A$1:$W$40, the second-to-last '$' field is "W".
        const int areaEnd = platform::xlsx::columnNumber(area.section(u'$', -2, -2));
        while (last < areaEnd && !book.cell(row, last + 1).isValid() &&
               book.cellFormula(row, last + 1).isEmpty())
            ++last;
    }
    double visible = 0;
    // Column widths are in characters of the standard font.
    for (int column = first; column <= last; ++column)
        visible += book.columnWidth(column);
    // Needed width is the text's GBK byte count plus one for padding. Text of 5 Chinese characters
    // and 10 digits needs 2*5+10+1 = 21.
    const qsizetype needed = 1 + platform::gbkByteLength(text);
    QVERIFY2(visible >= needed,
             qPrintable(QStringLiteral("%1 to %2: %3 characters visible, %4 needed")
                            .arg(platform::xlsx::cellAddress(row, first))
                            .arg(platform::xlsx::cellAddress(row, last))
                            .arg(visible)
                            .arg(needed)));
}

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestSpreadsheetTemplates)
#include "tst_spreadsheettemplates.moc"
