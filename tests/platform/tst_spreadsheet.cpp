// The spreadsheet layer: cells written and read back through it and through openpyxl, styles
// kept, row-insertion macros, column widths, activation, the desktop hand-over and errors.
#include "platform/desktop.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheetpackage.h"
#include "platform/spreadsheetreference.h"
#include "platform/spreadsheetstream.h"
#include "programfolder.h"
#include "tst_spreadsheetcheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using platform::SpreadsheetError;
using platform::Workbook;

namespace {

// Sheet names in the shipped templates: kAnnex1 is a sheet of Print1.xlsx, and the two summaries
// are the first and second sheets of PrintHZ.xlsx.
const QString kAnnex1 = QStringLiteral("附表1观测断面分时段日均标准船舶流量（按船种分）");
const QString kSummary1 = QStringLiteral("综合1航道观测断面日均船舶流量（按船种分）");
const QString kSummary2 = QStringLiteral("综合2干线航道观测断面日均船舶流量（按尺度分）");
// Package part name of the first worksheet, compared raw between the two writers.
const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");

// SHA-256 of a file's whole content, used to show that a template's bytes did not change.
QByteArray digest(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Walks openpyxl's JSON view of a book: data, then the sheet name, then cells, then an address
// such as "C3"; any missing level yields an empty object, so a missing cell reads as empty.
QJsonObject cellOf(const QJsonObject& book, const QString& sheet, const QString& address) {
    return book[QStringLiteral("data")][sheet][QStringLiteral("cells")][address].toObject();
}

} // namespace

class TestSpreadsheet : public QObject {
    Q_OBJECT

private slots:
    // Every test writes into the shared temporary folder, so a folder that could not be made fails
    // the test at once.
    void init() { QVERIFY(m_dir.isValid()); }
    // After every test the desktop opener is set back to an empty value, so no test leaves one
    // behind for the next.
    void cleanup() { platform::setDesktopOpener({}); }

    void columnLetters_data();
    void columnLetters();
    void shiftFormula_data();
    void shiftFormula();

    void valuesReadBack_data();
    void valuesReadBack();
    void sheetsByNameAndPosition();
    void templateIsOnlyRead();
    void writeKeepsStyle();
    void macroThreeTimesOnSummary();
    void macroWorksOnItsOwnSheet();
    void macroBlockEqualsOneByOne_data();
    void macroBlockEqualsOneByOne();
    void columnWidths();
    void streamedEqualsHeld_data();
    void streamedEqualsHeld();
    void streamedReadsBack();
    void everyTextGivesAValidSheet_data();
    void everyTextGivesAValidSheet();
    void sheetsEndAtTheLastRowAndColumn();
    void activateSheet();
    void errors_data();
    void errors();

private:
    QString out(const QString& name) const { return m_dir.filePath(name); }
    // Works for both Workbook and StreamedWorkbook: saves, then checks the file's structure; a
    // non-empty fault text fails the test and is printed.
    template <typename Book> void saveChecked(Book& book, const QString& file) {
        book.saveAs(file);
        const QString fault = testing::structuralFault(file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A single folder for all tests of the run; tests reuse names such as "held.xlsx" and
    // overwrite one another's files.
    QTemporaryDir m_dir;
};

void TestSpreadsheet::columnLetters_data() {
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("number");
    QTest::newRow("A") << "A" << 1;
    QTest::newRow("Z") << "Z" << 26;
    QTest::newRow("AA") << "AA" << 27;
    QTest::newRow("AZ") << "AZ" << 52;
    // Letters form a base-26 number with digits 1 to 26: XFD = 24 × 676 + 6 × 26 + 4 = 16384, the
    // last column.
    QTest::newRow("XFD") << "XFD" << 16384;
}

void TestSpreadsheet::columnLetters() {
    QFETCH(QString, letters);
    QFETCH(int, number);
    QCOMPARE(platform::xlsx::columnNumber(letters), number);
    // Lower-case letters are read too, while columnLetters always gives upper case.
    QCOMPARE(platform::xlsx::columnNumber(letters.toLower()), number);
    QCOMPARE(platform::xlsx::columnLetters(number), letters);
}

void TestSpreadsheet::shiftFormula_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("ownSheet");
    QTest::addColumn<QString>("expected");
    // The sheet is 'S 1'; a row is inserted at row 12.
    QTest::newRow("same row") << "SUM(E12:M12)" << true << "SUM(E13:M13)";
    // A range that spans the inserted row grows by one at its end.
    QTest::newRow("range spanning grows") << "SUM(A1:A20)" << true << "SUM(A1:A21)";
    // References above the inserted row stay, whether relative or absolute.
    QTest::newRow("rows above stay") << "A11+$B$3" << true << "A11+$B$3";
    // Dollar signs do not protect a reference from an inserted row: $C$12 moves to $C$13.
    QTest::newRow("absolute") << "$C$12*2" << true << "$C$13*2";
    QTest::newRow("whole rows") << "SUM($12:$14)" << true << "SUM($13:$15)";
    // Whole-column references carry no row and stay.
    QTest::newRow("whole columns") << "SUM(A:B)" << true << "SUM(A:B)";
    // Quoted text and function names holding digits, such as LOG10, are not taken for cell
    // references.
    QTest::newRow("text and functions untouched")
        << "IF(C12=\"A12\",LOG10(A12),0)" << true << "IF(C13=\"A12\",LOG10(A13),0)";
    // ownSheet true means the formula sits on 'S 1': its unqualified references shift, while those
    // naming another sheet stay.
    QTest::newRow("other sheet untouched") << "'T'!A12+A12" << true << "'T'!A12+A13";
    // Seen from another sheet, only the references that name 'S 1' shift; the bare B12 belongs to
    // that other sheet.
    QTest::newRow("named sheet from elsewhere") << "'S 1'!B12+B12" << false << "'S 1'!B13+B12";
    // A print area is a formula of this kind; its end row moves from 12 to 13.
    QTest::newRow("print area") << "'S 1'!$A$1:$W$12" << false << "'S 1'!$A$1:$W$13";
}

void TestSpreadsheet::shiftFormula() {
    QFETCH(QString, formula);
    QFETCH(bool, ownSheet);
    QFETCH(QString, expected);
    // Arguments: the formula, the sheet rows are inserted on, whether the formula sits on that
    // sheet, the first inserted row 12, and one row.
    QCOMPARE(platform::xlsx::shiftFormula(formula, QStringLiteral("S 1"), ownSheet, 12, 1),
             expected);
}

void TestSpreadsheet::valuesReadBack_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("readBack");  // through the layer
    QTest::addColumn<QString>("pythonType"); // openpyxl's data type
    QTest::newRow("text") << QVariant(QStringLiteral("长江南京段"))
                          << QVariant(QStringLiteral("长江南京段")) << "s";
    QTest::newRow("month text stays text")
        << QVariant(QStringLiteral("2024-03")) << QVariant(QStringLiteral("2024-03")) << "s";
    QTest::newRow("digits as text stay text")
        << QVariant(QStringLiteral("0123")) << QVariant(QStringLiteral("0123")) << "s";
    QTest::newRow("spaces kept") << QVariant(QStringLiteral("报出日期： 2024年3月5日 "))
                                 << QVariant(QStringLiteral("报出日期： 2024年3月5日 ")) << "s";
    QTest::newRow("double") << QVariant(12.345) << QVariant(12.345) << "n";
    // An integer comes back as a double, and the typeId check below makes that explicit.
    QTest::newRow("integer") << QVariant(3) << QVariant(3.0) << "n";
    // An empty text comes back as an empty text through the layer; the openpyxl check is skipped
    // for it below.
    QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString()) << "";
}

void TestSpreadsheet::valuesReadBack() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);
    QFETCH(QString, pythonType);
    Workbook book = Workbook::createEmpty();
    // The column is given in lower-case letters here and read back below in upper case.
    book.setCell(3, QStringLiteral("c"), value);
    // Writing row 3 before row 1, and then column AD after C, checks that the saved dimension
    // still spans A1:AD3.
    book.setCell(1, 1, QStringLiteral("first"));
    book.setCell(3, 30, 1.5); // column AD, after C in the same row
    saveChecked(book, out("values.xlsx"));

    Workbook again = Workbook::openTemplate(out("values.xlsx"));
    QCOMPARE(again.cell(3, QStringLiteral("C")), readBack);
    QCOMPARE(again.cell(3, QStringLiteral("C")).typeId(), readBack.typeId());
    QCOMPARE(again.cell(3, 30), QVariant(1.5));
    QCOMPARE(again.dimension(), QStringLiteral("A1:AD3"));

    if (pythonType.isEmpty())
        return; // openpyxl reads an empty text as no value
    // readBack returns openpyxl's view of the file as JSON; "t" holds openpyxl's data type and "v"
    // the value.
    const QJsonObject py = testing::readBack(out("values.xlsx"));
    const QJsonObject c3 = cellOf(py, QStringLiteral("Sheet1"), QStringLiteral("C3"));
    QCOMPARE(c3[QStringLiteral("t")].toString(), pythonType);
    // Number cells are compared as numbers, and text cells as text when the text is non-empty.
    if (pythonType == u"n")
        QCOMPARE(c3[QStringLiteral("v")].toDouble(), readBack.toDouble());
    else if (!readBack.toString().isEmpty())
        QCOMPARE(c3[QStringLiteral("v")].toString(), readBack.toString());
}

void TestSpreadsheet::sheetsByNameAndPosition() {
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    book.selectSheet(kSummary2);
    book.setCell(3, QStringLiteral("E"), QStringLiteral("2024-03"));
    // Sheets by position count from 1, so position 1 is kSummary1; position 0 is an error (see
    // errors).
    book.selectSheet(1);
    QCOMPARE(book.selectedSheet(), kSummary1);
    book.setCell(3, QStringLiteral("G"), QStringLiteral("2024-04"));
    saveChecked(book, out("sheets.xlsx"));

    const QJsonObject py = testing::readBack(out("sheets.xlsx"));
    // Saving keeps all three sheets, in their order.
    QCOMPARE(py[QStringLiteral("sheets")].toArray().size(), 3);
    QCOMPARE(py[QStringLiteral("sheets")][0].toString(), kSummary1);
    QCOMPARE(py[QStringLiteral("sheets")][1].toString(), kSummary2);
    QCOMPARE(cellOf(py, kSummary2, QStringLiteral("E3"))[QStringLiteral("v")].toString(),
             QStringLiteral("2024-03"));
    QCOMPARE(cellOf(py, kSummary1, QStringLiteral("G3"))[QStringLiteral("v")].toString(),
             QStringLiteral("2024-04"));
}

void TestSpreadsheet::templateIsOnlyRead() {
    const QString templ = out("PrintHZ.xlsx");
    // The template is copied first, so the hash is taken over a file only this test uses.
    QVERIFY(QFile::copy(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")), templ));
    const QByteArray before = digest(templ);
    Workbook book = Workbook::openTemplate(templ);
    book.runMacro(QStringLiteral("InsZ1"));
    book.setCell(12, QStringLiteral("A"), 1);
    book.saveAs(out("report.xlsx"));
    // Neither the macro nor the save under another name changes a single byte of the template.
    QCOMPARE(digest(templ), before);
    // A second opening starts again from the untouched template.
    Workbook second = Workbook::openTemplate(templ);
    // The second book starts from the template again, so the value written into A12 before is
    // absent.
    QVERIFY(!second.cell(12, QStringLiteral("A")).isValid());
}

void TestSpreadsheet::writeKeepsStyle() {
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("Print1.xlsx")));
    // Style index 0 is the workbook's default, so non-zero indexes show that these template cells
    // carry their own styles.
    const int numberStyle = book.cellStyle(10, 4);
    const int monthStyle = book.cellStyle(2, 9);
    QVERIFY(numberStyle != 0 && monthStyle != 0);
    book.setCell(10, QStringLiteral("D"), 7.25);
    book.setCell(2, QStringLiteral("I"), QStringLiteral("2024-03"));
    // Writing a value keeps the cell's style index, both for a number and for a month text.
    QCOMPARE(book.cellStyle(10, 4), numberStyle);
    QCOMPARE(book.cellStyle(2, 9), monthStyle);
    saveChecked(book, out("styled.xlsx"));

    const QJsonObject py = testing::readBack(out("styled.xlsx"));
    const QJsonObject d10 = cellOf(py, kAnnex1, QStringLiteral("D10"));
    QCOMPARE(d10[QStringLiteral("v")].toDouble(), 7.25);
    // openpyxl sees the template's number format and thin border on the written cell.
    QCOMPARE(d10[QStringLiteral("nf")].toString(), QStringLiteral("0.000"));
    QCOMPARE(d10[QStringLiteral("border")].toString(), QStringLiteral("thin"));

    // The totals over the written cell keep no result worked out before the write: a reader
    // that trusts stored results would show it.
    Workbook saved = Workbook::openTemplate(out("styled.xlsx"));
    QCOMPARE(saved.cellFormula(10, 13), QStringLiteral("SUM(D10:L10)"));
    // The formula is still there, but cell() returns no value for it, since no stored result was
    // kept.
    QVERIFY(!saved.cell(10, 13).isValid());
}

// The summary writer's pattern: macro, then the data row; three sections, then the footer
// in the row below the last section.
void TestSpreadsheet::macroThreeTimesOnSummary() {
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    book.selectSheet(kSummary1);
    // Style of a data cell in row 12, the row the macro inserts at; each inserted row must carry
    // it.
    const int dataStyle = book.cellStyle(12, 5);
    const QString noteMerge = QStringLiteral("A13:W13");
    QVERIFY(book.mergedRanges().contains(noteMerge));
    const QStringList sections = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    for (int i = 0; i < 3; ++i) {
        // Each run inserts one row at row 12 and moves row 12 and everything below it down one, so
        // the section written first ends at row 14 and the last at row 12.
        book.runMacro(QStringLiteral("InsZ1"));
        book.setCell(12, QStringLiteral("A"), i + 1);
        book.setCell(12, QStringLiteral("B"), sections[i]);
        book.setCell(12, QStringLiteral("E"), 1.5 * (i + 1));
        book.setCell(12, QStringLiteral("O"), 2.0);
    }
    // After three inserts, the sections fill rows 12 to 14 and row 15, which began as row 12,
    // takes the footer.
    book.setCell(15, QStringLiteral("A"), QStringLiteral("单位负责人：张三"));

    QCOMPARE(book.cell(12, 1), QVariant(3.0));
    QCOMPARE(book.cell(14, 2), QVariant(QStringLiteral("甲")));
    QCOMPARE(book.cellStyle(13, 5), dataStyle);
    // The formula in each inserted row refers to its own row.
    QCOMPARE(book.cellFormula(13, 4),
             QStringLiteral("IF($B13=\"\",\"统计负责人：\",SUM(E13:M13))"));
    // Row 15 keeps its own formula, shifted by the three inserts from row 12.
    QCOMPARE(book.cellFormula(15, 3), QStringLiteral("IF($B15=\"\",\"\",SUM(E15:M15,O15:W15))"));
    // The note merge moves three rows, from A13:W13 to A16:W16, while the title merge above stays.
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A16:W16")));
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A1:W1")));
    // The print area grows by the three rows, from $W$13 to $W$16; the title rows 7 to 11 lie
    // above the inserts and stay.
    QVERIFY(book.definedName(QStringLiteral("_xlnm.Print_Area"), true).endsWith(u"$A$1:$W$16"));
    QVERIFY(book.definedName(QStringLiteral("_xlnm.Print_Titles"), true).endsWith(u"$7:$11"));
    // The macro's own name still points at row 12 after three runs, so every run inserts at the
    // same place.
    QVERIFY(book.definedName(QStringLiteral("InsZ1")).endsWith(u"$12:$12"));
    saveChecked(book, out("summary.xlsx"));

    const QJsonObject py = testing::readBack(out("summary.xlsx"));
    // In openpyxl's view the i-th section written sits in row 14 − i.
    for (int i = 0; i < 3; ++i) {
        const QString row = QString::number(14 - i);
        QCOMPARE(cellOf(py, kSummary1, "A" + row)[QStringLiteral("v")].toInt(), i + 1);
        QCOMPARE(cellOf(py, kSummary1, "B" + row)[QStringLiteral("v")].toString(), sections[i]);
        QCOMPARE(cellOf(py, kSummary1, "E" + row)[QStringLiteral("v")].toDouble(), 1.5 * (i + 1));
    }
    // The rule that boxes the section rows (not the footer) covers every inserted row.
    const QByteArray sheetXml =
        platform::xlsx::Package::read(out("summary.xlsx")).part("xl/worksheets/sheet1.xml");
    // The sqref of the rule widens to A11:W15 and leaves out the note row; on failure the end of
    // the sheet XML is printed.
    QVERIFY2(sheetXml.contains("sqref=\"A11:W15\""), sheetXml.right(1500).constData());
    QCOMPARE(cellOf(py, kSummary1, QStringLiteral("A15"))[QStringLiteral("v")].toString(),
             QStringLiteral("单位负责人：张三"));
    // openpyxl reports a formula cell's value as the formula text with a leading "=".
    QCOMPARE(cellOf(py, kSummary1, QStringLiteral("D14"))[QStringLiteral("v")].toString(),
             QStringLiteral("=IF($B14=\"\",\"统计负责人：\",SUM(E14:M14))"));
    const QJsonObject sheet = py[QStringLiteral("data")][kSummary1].toObject();
    QVERIFY(sheet[QStringLiteral("merged")].toArray().contains(QStringLiteral("A16:W16")));
    // The old note range is gone from the merges, so the merge was moved rather than copied.
    QVERIFY(!sheet[QStringLiteral("merged")].toArray().contains(noteMerge));
    QVERIFY(sheet[QStringLiteral("print_area")].toString().contains(QStringLiteral("$A$1:$W$16")));
}

void TestSpreadsheet::macroWorksOnItsOwnSheet() {
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    book.selectSheet(kSummary1);
    // InsZ2 inserts on kSummary2, the sheet it belongs to, even though kSummary1 is selected; the
    // selection stays and kSummary1 keeps its A13:W13 merge.
    book.runMacro(QStringLiteral("insz2")); // names are found whatever their letter case
    QCOMPARE(book.selectedSheet(), kSummary1);
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A13:W13")));
    QVERIFY(book.definedName(QStringLiteral("_xlnm.Print_Area"), true).endsWith(u"$A$1:$W$13"));
    book.selectSheet(kSummary2);
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A13:P13")));
    QVERIFY(book.definedName(QStringLiteral("_xlnm.Print_Area"), true).endsWith(u"$A$1:$P$13"));
    // The formula in kSummary2's row 12 refers to that row.
    QCOMPARE(book.cellFormula(12, 5), QStringLiteral("IF($B12=\"\",\"填表人：\",SUM(F12:J12))"));
    saveChecked(book, out("own.xlsx"));
}

void TestSpreadsheet::macroBlockEqualsOneByOne_data() {
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<int>("times");
    // Rows are named like "InsZ1 7"; the InsZ1 to InsZ3 macros come from PrintHZ.xlsx.
    for (const char* macro : {"InsZ1", "InsZ2", "InsZ3"})
        for (int times : {1, 2, 7})
            QTest::addRow("%s %d", macro, times) << "PrintHZ.xlsx" << macro << times;
    // The InsZ5 and InsZ6 macros come from Print2.xlsx; 40 rows test a large block.
    for (const char* macro : {"InsZ5", "InsZ6"})
        for (int times : {2, 40})
            QTest::addRow("%s %d", macro, times) << "Print2.xlsx" << macro << times;
}

// Inserting a block of rows at once leaves the very workbook that inserting them one by one
// does: cells, styles, formulas, merges, rules, print areas.
void TestSpreadsheet::macroBlockEqualsOneByOne() {
    QFETCH(QString, templateFile);
    QFETCH(QString, macro);
    QFETCH(int, times);
    Workbook single = Workbook::openTemplate(testing::shippedFile(templateFile));
    Workbook block = Workbook::openTemplate(testing::shippedFile(templateFile));
    for (int i = 0; i < times; ++i)
        single.runMacro(macro);
    // The second argument inserts that many rows in one step.
    block.runMacro(macro, times);
    for (Workbook* book : {&single, &block}) {
        // A write to sheet 2 after the inserts checks that both books place later writes the same
        // way.
        book->selectSheet(2);
        book->setCell(30, 2, QStringLiteral("written after")); // rows found after the move
    }
    saveChecked(single, out("single.xlsx"));
    saveChecked(block, out("block.xlsx"));
    const auto singleParts = platform::xlsx::Package::read(out("single.xlsx"));
    const auto blockParts = platform::xlsx::Package::read(out("block.xlsx"));
    QCOMPARE(blockParts.names(), singleParts.names());
    // Every part of the package must be byte-identical, not only the cells.
    for (const QString& part : singleParts.names())
        QVERIFY2(blockParts.part(part) == singleParts.part(part), qPrintable(part));
}

void TestSpreadsheet::columnWidths() {
    Workbook blank = Workbook::createEmpty();
    // The width given as 10 comes back from openpyxl as 10.7109375, 0.7109375 more, as do the
    // other widths below.
    blank.setColumnWidth(10);
    blank.setCell(1, 11, QStringLiteral("航路编号"));
    saveChecked(blank, out("widths.xlsx"));
    QJsonObject py = testing::readBack(out("widths.xlsx"));
    QCOMPARE(py[QStringLiteral("data")][QStringLiteral("Sheet1")][QStringLiteral("widths")]
               [QStringLiteral("A")]
                   .toDouble(),
             10.7109375);

    // A span inside the template's column ranges splits them; the others keep their widths.
    // (openpyxl lists a range of columns under its first column.)
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    // The span that starts at column D gets 24, which comes back as 24.7109375.
    book.setColumnWidth(4, 5, 24);
    saveChecked(book, out("widths2.xlsx"));
    py = testing::readBack(out("widths2.xlsx"));
    const QJsonObject widths =
        py[QStringLiteral("data")][kSummary1][QStringLiteral("widths")].toObject();
    QCOMPARE(widths[QStringLiteral("B")].toDouble(), 20.7109375);
    QCOMPARE(widths[QStringLiteral("D")].toDouble(), 24.7109375);
    // C and F, on either side of the span, come out with equal widths.
    QCOMPARE(widths[QStringLiteral("C")].toDouble(), widths[QStringLiteral("F")].toDouble());
}

using Rows = QList<QVariantList>;

void TestSpreadsheet::streamedEqualsHeld_data() {
    QTest::addColumn<Rows>("rows");
    // Says whether both writers also get setColumnWidth(10) before saving.
    QTest::addColumn<bool>("widths");
    const QVariantList titles = {QStringLiteral("观测断面"), QStringLiteral("航路编号")};
    QTest::newRow("texts and numbers")
        << Rows{titles, {QStringLiteral("长江"), 2}, {QStringLiteral("2024-03"), 12.345}} << true;
    QTest::newRow("markup and spaces")
        << Rows{{QStringLiteral("a&b<c>d\"e'f"), QStringLiteral(" 前后空格 "),
                 QStringLiteral("tab\there"), QStringLiteral("line\r\nbreak")}}
        << true;
    // Control characters XML cannot carry are dropped, by both writers alike.
    QTest::newRow("characters XML cannot carry")
        << Rows{{QStringLiteral("a\x01b\x1f"), QStringLiteral("\x02")}} << false;
    // An empty text, a null QVariant, NaN, a negative fraction, a very large number and an
    // integer, all in one row.
    QTest::newRow("empty text, no value, odd numbers")
        << Rows{{QString(), QVariant(), qQNaN(), -0.5, 1e21, 3}} << true;
    // Empty rows leave gaps in the row numbers; the held book gets no cells for them.
    QTest::newRow("empty rows between") << Rows{{}, {1}, {}, {2, 3}} << false;
    QTest::newRow("one cell") << Rows{{QStringLiteral("only")}} << true;
    // With no rows at all, both writers still save equal files.
    QTest::newRow("nothing") << Rows{} << true;
}

// A workbook written row by row is the very file that one held in memory saves.
void TestSpreadsheet::streamedEqualsHeld() {
    QFETCH(Rows, rows);
    QFETCH(bool, widths);
    Workbook held = Workbook::createEmpty();
    platform::StreamedWorkbook streamed;
    // List row r becomes sheet row r + 1 in both writers: the held book gets it cell by cell, the
    // streamed one as a whole row.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            held.setCell(r + 1, c + 1, rows[r][c]);
        streamed.appendRow(rows[r]);
    }
    if (widths) {
        held.setColumnWidth(10);
        streamed.setColumnWidth(10);
    }
    saveChecked(held, out("held.xlsx"));
    int working = 0;
    const QString saved = out("streamed.xlsx");
    // The callback is called while the file is written; at least one call is expected even for an
    // empty sheet.
    streamed.saveAs(saved, [&] { ++working; });
    QVERIFY(working > 0);
    const QString fault = testing::structuralFault(saved);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    const auto heldParts = platform::xlsx::Package::read(out("held.xlsx"));
    const auto streamedParts = platform::xlsx::Package::read(saved);
    QCOMPARE(streamedParts.names(), heldParts.names());
    // QCOMPARE reports the first part that differs.
    for (const QString& part : heldParts.names())
        QCOMPARE(streamedParts.part(part), heldParts.part(part));
}

// A large streamed sheet read back by openpyxl, cell by cell, and the save heard throughout.
void TestSpreadsheet::streamedReadsBack() {
    platform::StreamedWorkbook streamed;
    streamed.appendRow({QStringLiteral("序"), QStringLiteral("文字"), QStringLiteral("数")});
    // 3000 data rows after a header row; a sheet this size must report progress more than five
    // times.
    const int rows = 3000;
    for (int r = 0; r < rows; ++r)
        streamed.appendRow({r, QStringLiteral("第%1行 & <续>").arg(r), r * 0.5});
    streamed.setColumnWidth(10);
    int working = 0;
    streamed.saveAs(out("large.xlsx"), [&] { ++working; });
    QVERIFY2(working > 5, qPrintable(QString::number(working)));

    const QJsonObject py = testing::readBack(out("large.xlsx"));
    QCOMPARE(
        cellOf(py, QStringLiteral("Sheet1"), QStringLiteral("B1"))[QStringLiteral("v")].toString(),
        QStringLiteral("文字"));
    for (int r : {0, 1, 1234, rows - 1}) {
        // Data row r sits in sheet row r + 2, after the header in row 1.
        const QString row = QString::number(r + 2);
        QCOMPARE(cellOf(py, QStringLiteral("Sheet1"), "A" + row)[QStringLiteral("v")].toInt(), r);
        QCOMPARE(cellOf(py, QStringLiteral("Sheet1"), "B" + row)[QStringLiteral("v")].toString(),
                 QStringLiteral("第%1行 & <续>").arg(r));
        QCOMPARE(cellOf(py, QStringLiteral("Sheet1"), "C" + row)[QStringLiteral("v")].toDouble(),
                 r * 0.5);
    }
    QCOMPARE(py[QStringLiteral("data")][QStringLiteral("Sheet1")][QStringLiteral("widths")]
               [QStringLiteral("A")]
                   .toDouble(),
             10.7109375);
}

void TestSpreadsheet::everyTextGivesAValidSheet_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");     // what the saved cell holds
    const QChar high(0xD840), low(0xDC00); // the halves of U+20000
    // The noncharacters U+FFFE and U+FFFF are dropped wherever they occur.
    QTest::newRow("U+FFFE") << QStringLiteral("甲\uFFFE乙") << QStringLiteral("甲乙");
    QTest::newRow("U+FFFF") << QStringLiteral("\uFFFF甲\uFFFF") << QStringLiteral("甲");
    // Control characters below U+0020 other than tab, line feed and carriage return are dropped.
    QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                          "b\x1f")
                                        << QStringLiteral("ab");
    // A lone first half is dropped while the letters around it stay.
    QTest::newRow("a first half alone")
        << QStringLiteral("a") + high + u'b' << QStringLiteral("ab");
    QTest::newRow("a second half alone") << QStringLiteral("a") + low << QStringLiteral("a");
    // A second half followed by a first half is two lone halves, so both go and the text is empty.
    QTest::newRow("halves in the wrong order") << QString(low) + high << QString();
    // A proper pair, built by hand or written as one emoji, is kept.
    QTest::newRow("pairs kept") << QString(high) + low + QStringLiteral("😀")
                                << QString(high) + low + QStringLiteral("😀");
    // U+FFFD, U+FDD0 and the private-use U+E000 all fall in the range XML allows, so they are
    // kept.
    QTest::newRow("the last characters XML takes")
        << QStringLiteral("\uFFFD\uFDD0\uE000") << QStringLiteral("\uFFFD\uFDD0\uE000");
}

// A text from a received file can hold any UTF-16: both writers leave out, by one rule, what
// XML cannot carry, so that every spreadsheet program opens the file.
void TestSpreadsheet::everyTextGivesAValidSheet() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    Workbook held = Workbook::createEmpty();
    held.setCell(1, 1, text);
    // A second cell after the first shows that the dropped characters left the next cell intact.
    held.setCell(1, 2, QStringLiteral("后"));
    saveChecked(held, out("held.xlsx"));
    platform::StreamedWorkbook streamed;
    streamed.appendRow({text, QStringLiteral("后")});
    saveChecked(streamed, out("streamed.xlsx"));

    for (const char* file : {"held.xlsx", "streamed.xlsx"}) {
        Workbook again = Workbook::openTemplate(out(file));
        QCOMPARE(again.cell(1, 1).toString(), kept);
        QCOMPARE(again.cell(1, 2).toString(), QStringLiteral("后"));
    }
    // Both writers produce byte-identical sheet XML for the same text.
    QCOMPARE(platform::xlsx::Package::read(out("streamed.xlsx")).part(kSheet1),
             platform::xlsx::Package::read(out("held.xlsx")).part(kSheet1));
    const QJsonObject py = testing::readBack(out("streamed.xlsx"));
    QCOMPARE(
        cellOf(py, QStringLiteral("Sheet1"), QStringLiteral("B1"))[QStringLiteral("v")].toString(),
        QStringLiteral("后"));
}

// A sheet ends at row 1,048,576 and column XFD: a cell past them makes a file no spreadsheet
// program opens, so both writers refuse it. Empty rows cost the streamed writer nothing, which
// reaches the last row quickly.
void TestSpreadsheet::sheetsEndAtTheLastRowAndColumn() {
    const int lastRow = 1048576;
    const QString rowLimit = QStringLiteral("数据超过了工作表的最大行数（1048576行）");
    platform::StreamedWorkbook streamed;
    // 1,048,575 empty rows, then one with text in row 1,048,576, the last.
    for (int row = 1; row < lastRow; ++row)
        streamed.appendRow({});
    streamed.appendRow({QStringLiteral("最后一行")});
    // Past the last row, both a row with a value and an empty row are refused, with a text naming
    // the limit.
    for (const QVariantList& past : {QVariantList{1}, QVariantList{}}) {
        try {
            streamed.appendRow(past);
            QFAIL("a row past the last one was taken");
        } catch (const SpreadsheetError& e) {
            QCOMPARE(e.text(), rowLimit);
        }
    }
    saveChecked(streamed, out("last.xlsx"));
    Workbook again = Workbook::openTemplate(out("last.xlsx"));
    // The dimension is just that one cell, since the empty rows add nothing.
    QCOMPARE(again.dimension(), QStringLiteral("A1048576"));
    QCOMPARE(again.cell(lastRow, 1).toString(), QStringLiteral("最后一行"));

    platform::StreamedWorkbook wide;
    try {
        // 16385 cells is one column past XFD.
        wide.appendRow(QVariantList(16385, 1));
        QFAIL("a cell past column XFD was taken");
    } catch (const SpreadsheetError& e) {
        QCOMPARE(e.text(), QStringLiteral("数据超过了工作表的最大列数（16384列）"));
    }
    // Exactly 16384 cells fill the row to XFD and are taken.
    wide.appendRow(QVariantList(16384, 1));
    saveChecked(wide, out("wide.xlsx"));
    QCOMPARE(Workbook::openTemplate(out("wide.xlsx")).dimension(), QStringLiteral("A1:XFD1"));

    // The workbook held in memory ends at the same row.
    Workbook held = Workbook::createEmpty();
    held.setCell(lastRow, 1, 1);
    // The held book refuses a cell past the last row with SpreadsheetError.
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, held.setCell(lastRow + 1, 1, 1));
}

void TestSpreadsheet::activateSheet() {
    Workbook book = Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
    book.selectSheet(kSummary2);
    // activateSheet makes the selected sheet the active one; openpyxl's "active" shows it is kept
    // in the saved file.
    book.activateSheet();
    QCOMPARE(book.activeSheet(), kSummary2);
    book.saveAs(out("shown.xlsx"));
    const QString fault = testing::structuralFault(out("shown.xlsx"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(testing::readBack(out("shown.xlsx"))[QStringLiteral("active")].toString(), kSummary2);
}

void TestSpreadsheet::errors_data() {
    // action picks the failing step in errors(); message is the start the error text must have.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing template") << 0 << QStringLiteral("找不到模板文件");
    QTest::newRow("missing sheet") << 1 << QStringLiteral("工作簿中没有工作表“综合4”");
    QTest::newRow("position 0") << 2 << QStringLiteral("工作簿中没有第0个工作表");
    QTest::newRow("position past the end") << 3 << QStringLiteral("工作簿中没有第4个工作表");
    QTest::newRow("missing macro") << 4 << QStringLiteral("工作簿中没有宏“InsZ5”");
    QTest::newRow("print area is no macro")
        << 5 << QStringLiteral("工作簿中没有宏“_xlnm.Print_Area”");
    QTest::newRow("not a workbook") << 6 << QStringLiteral("无法打开工作簿文件");
    QTest::newRow("a file for the temporary folder")
        << 7 << QStringLiteral("无法在临时文件夹“%1”中建立临时工作簿文件：路径中有一项不是文件夹");
}

void TestSpreadsheet::errors() {
    QFETCH(int, action);
    QFETCH(QString, message);
    // Action 7's message names the path given as TMPDIR, which is the junk file.
    if (action == 7)
        message = message.arg(out("junk.xlsx")); // the folder the user set is named
    try {
        // Actions 0, 6 and 7 first write a junk file that is not a zip archive.
        if (action == 0 || action == 6 || action == 7) {
            QFile junk(out("junk.xlsx"));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a zip");
            junk.close();
            if (action == 7) {
                const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
                const QByteArray temporary = qgetenv("TMPDIR");
                // The guard puts TMPDIR back, or unsets it, when the block is left, even by an
                // exception, so later tests see the real temporary folder.
                const auto restore = qScopeGuard(
                    [&] { wasSet ? qputenv("TMPDIR", temporary) : qunsetenv("TMPDIR"); });
                qputenv("TMPDIR", QFile::encodeName(junk.fileName()));
                // With TMPDIR naming a file, making a StreamedWorkbook is expected to throw; if it
                // did not, openTemplate below would throw a different text and the prefix check
                // would fail.
                platform::StreamedWorkbook streamed;
            }
            // Action 0 opens a template file that does not exist in the test folder; actions 6 and
            // 7 open the junk file.
            Workbook::openTemplate(out(action == 0 ? "Print9.xlsx" : "junk.xlsx"));
        } else {
            Workbook book =
                Workbook::openTemplate(testing::shippedFile(QStringLiteral("PrintHZ.xlsx")));
            // The template has three sheets, so position 4 is past the end and position 0 is never
            // valid.
            if (action == 1)
                book.selectSheet(QStringLiteral("综合4"));
            else if (action == 2)
                book.selectSheet(0);
            else if (action == 3)
                book.selectSheet(4);
            else if (action == 4)
                book.runMacro(QStringLiteral("InsZ5"));
            else
                book.runMacro(QStringLiteral("_xlnm.Print_Area"));
        }
        QFAIL("no error raised");
    } catch (const SpreadsheetError& e) {
        // Only the start of the text is compared, so whatever follows it may vary.
        QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
    }
}

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
