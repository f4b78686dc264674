// The summary sheets 综合1—3 written into PrintHZ.xlsx over the registered sections: the
// month recomputed section by section, one row per section on the sheets of its type in the
// reverse of the registry order, the footer under the last row, read back by the layer and
// by openpyxl against counts worked out by hand.
#include "observation/sectionfiles.h"
#include "platform/spreadsheet.h"
#include "reportfixture.h"
#include "reports/reportoutput.h"
#include "reports/summaryreport.h"
#include "tst_spreadsheetcheck.h"

#include <QtTest>

using testing::ReportFolder;

namespace {

// The month every section is recomputed for; the stale row inserted for C uses the same YearMonth,
// so it would be read if the run did not rebuild it.
const QString kMonth = QStringLiteral("2024-03");
// The report date that heading() expects as "2024年3月5日" in B6 of every sheet.
const QDate kToday(2024, 3, 5);
// Direction labels passed to addRecords for up- and downstream records.
const QString kUp = QStringLiteral("上水");
const QString kDown = QStringLiteral("下水");

using Expected = std::map<QString, QVariant>;

// A section row: the counter, the name, and every code's two cells (0 unless given).
void sectionRow(Expected& e, int row, int counter, const QString& name, const QString& up,
                const QString& down, const Expected& counts) {
    const QString n = QString::number(row);
    e[u'A' + n] = counter;
    e[u'B' + n] = name;
    // Every up and down column gets 0.0 first, then the given counts overwrite some of them; with
    // up "EFGHIJKLM", for example, cells E..M of that row are all expected to read 0.
    for (const QString& columns : {up, down})
        for (QChar c : columns)
            e[c + n] = 0.0;
    for (const auto& [column, value] : counts)
        e[column + n] = value;
}

// The three person cells sit in columns that differ by sheet: E, J and O below the four rows of
// 综合1, but D, F and J on the other two sheets.
void footer(Expected& e, int row, const QString& tjfzr, const QString& lrr, const QString& lxdh) {
    const QString n = QString::number(row);
    e[QStringLiteral("B5")] = QStringLiteral("填报单位：某省航道局");
    e[u'A' + n] = QStringLiteral("单位负责人：钱局长");
    e[tjfzr + n] = QStringLiteral("孙统计");
    e[lrr + n] = QStringLiteral("周填表");
    e[lxdh + n] = QStringLiteral("0571-87654321");
}

// The month goes to G3 on 综合1 but to E3 on 综合2 and 综合3, so the caller passes the cell.
void heading(Expected& e, const QString& monthCell) {
    e[monthCell] = kMonth;
    e[QStringLiteral("B6")] = QStringLiteral("报出日期： 2024年3月5日");
}

} // namespace

class TestSummaryReport : public QObject {
    Q_OBJECT

private slots:
    void rowsPerSectionAndFooters_data();
    void rowsPerSectionAndFooters();
    void missingSectionFileEndsTheRun_data();
    void missingSectionFileEndsTheRun();
};

// The third case registers no section, so every sheet must keep its template rows and no footer
// values are expected.
void TestSummaryReport::rowsPerSectionAndFooters_data() {
    QTest::addColumn<bool>("withSections");
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("four sections, header set") << true << true;
    QTest::newRow("four sections, no header") << true << false;
    QTest::newRow("no section") << false << true;
}

void TestSummaryReport::rowsPerSectionAndFooters() {
    QFETCH(bool, withSections);
    QFETCH(bool, withHeader);
    ReportFolder folder;
    // Registered A (main stream), B (coastal), C (tributary), D (no section information,
    // computed with C's sets). Class factors: 1 → 0.3, 7 → 0.5, 13 → 2.0.
    if (withSections) {
        // The expected figures work out as the record count divided by the task's last argument,
        // times the class factor on 综合1 only: A gives 4/2 = 2.0 up and 2/2 = 1.0 down on 综合2, and
        // 0.6 and 0.3 on 综合1.
        folder.addSection("A", testing::sectionInfo(testing::kMainStream, 1, 1));
        folder.addTask("A", "2024-03-01", 2);
        folder.addRecords("A", "2024-03-01", kUp, 11, 1, 4);
        folder.addRecords("A", "2024-03-02", kDown, 11, 1, 2);
        folder.addSection("B", testing::sectionInfo(testing::kCoastal, 1, 3));
        folder.addTask("B", "2024-03-10", 1);
        folder.addRecords("B", "2024-03-10", kUp, 21, 13, 3);
        folder.addSection("C", testing::sectionInfo(testing::kTributary, 1, 2));
        folder.addTask("C", "2024-03-20", 4);
        folder.addRecords("C", "2024-03-21", kDown, 12, 7, 6);
        // A stale whole-day row of C's month: rebuilt, not read.
        folder.section.exec("insert into tj_avgcd (YearMonth, sddm, cddm, avgUpcd, avgDowncd) "
                            "values ('2024-03', 0, 6, 99, 99)");
        // D has no section information, so it gets an all-zero row on 综合1 and appears on neither
        // typed sheet.
        folder.addSection("D", std::nullopt);
    }
    if (withHeader)
        folder.setPrintInfo("某省航道局", "钱局长", "孙统计", "周填表", "0571-87654321");

    platform::Workbook book = platform::Workbook::openTemplate(folder.file("PrintHZ.xlsx"));
    statistics::StatisticsEngine engine(folder.section, 1, 1);
    std::vector<int> seen;
    const reports::SummaryRun run{folder.registry,
                                  folder.section,
                                  engine,
                                  folder.path(),
                                  kMonth,
                                  kToday,
                                  [&](int done, int total) {
                                      // Progress is reported once before each of the four
                                      // sections; the expected sequence is 0, 1, 2, 3 with total 4
                                      // each time.
                                      seen.push_back(done);
                                      QCOMPARE(total, 4);
                                  }};
    const std::vector<int> counters = reports::importSummarySheets(book, run);
    const QString saved = folder.file(reports::outputName(reports::MonthReport::Summary, kMonth));
    reports::saveReplacing(book, saved);

    std::vector<Expected> expected(3);
    int rows[3] = {0, 0, 0};
    if (withSections) {
        // Each value is the counter after the last written row: four rows on 综合1 give 5, and one
        // row on each other sheet gives 2; with no sections all stay at 1.
        QCOMPARE(counters, (std::vector<int>{5, 2, 2}));
        QCOMPARE(seen, (std::vector<int>{0, 1, 2, 3}));
        // The shared connection is left on the last section opened, D, although D's row is the top
        // one.
        QCOMPARE(folder.section.file(), folder.file("D.mdb"));
        const QString up1 = "EFGHIJKLM", down1 = "OPQRSTUVW";
        heading(expected[0], "G3");
        sectionRow(expected[0], 12, 4, "D", up1, down1, {});
        // C's 6 records over task 4 give 1.5 on 综合3, and times the tributary factor 0.5 this is
        // 0.75 on 综合1; B's 3 records over task 1, times 2.0, give 6.0.
        sectionRow(expected[0], 13, 3, "C", up1, down1, {{"P", 0.75}});
        sectionRow(expected[0], 14, 2, "B", up1, down1, {{"J", 6.0}});
        sectionRow(expected[0], 15, 1, "A", up1, down1, {{"E", 0.6}, {"O", 0.3}});
        heading(expected[1], "E3");
        sectionRow(expected[1], 11, 1, "A", "FGHIJ", "LMNOP", {{"F", 2.0}, {"L", 1.0}});
        heading(expected[2], "E3");
        sectionRow(expected[2], 11, 1, "C", "FGHIJ", "LMNOP", {{"M", 1.5}});
        rows[0] = 4, rows[1] = 1, rows[2] = 1;
        if (withHeader) {
            footer(expected[0], 16, "E", "J", "O");
            footer(expected[1], 12, "D", "F", "J");
            footer(expected[2], 12, "D", "F", "J");
        }
    } else {
        QCOMPARE(counters, (std::vector<int>{1, 1, 1}));
    }

    // The saved workbook is checked twice: reopened through the platform layer, and read by
    // openpyxl through readBack.
    platform::Workbook back = platform::Workbook::openTemplate(saved);
    const QJsonObject read = testing::readBack(saved);
    const QJsonObject original = testing::readBack(folder.file("PrintHZ.xlsx"));
    QVERIFY(!read.isEmpty());
    // The first list row of each sheet: 12 on 综合1, 11 on 综合2 and 综合3.
    const int dataRows[] = {12, 11, 11};
    for (int s = 0; s < 3; ++s) {
        const QString title = reports::summaryTitles()[s];
        back.selectSheet(title);
        for (const auto& [address, value] : expected[s]) {
            const QVariant ours = back.cell(address.mid(1).toInt(), address.left(1));
            QCOMPARE(ours.toString(), value.toString());
        }
        // Every cell that openpyxl reads: the value written, or the template's above the
        // list and below the footer; the list and footer rows hold nothing else but formulas.
        const std::map<QString, QVariant> got = testing::sheetValues(read, title);
        const std::map<QString, QVariant> templ = testing::sheetValues(original, title);
        // The footer sits directly under the inserted rows, e.g. 12 + 4 = 16 on 综合1, and on the
        // data row itself when nothing was inserted.
        const int footerRow = dataRows[s] + rows[s];
        for (const auto& [address, value] : expected[s])
            QVERIFY2(got.count(address), qPrintable(title + u' ' + address));
        for (const auto& [address, value] : got) {
            // The row number is built from the address's digits, e.g. "AB16" gives 16, and the
            // column is the text before them.
            int r = 0;
            for (QChar ch : address)
                if (ch.isDigit())
                    r = r * 10 + ch.digitValue();
            const QString column = address.left(address.indexOf(QString::number(r)));
            if (expected[s].count(address)) {
                QCOMPARE(value.toString(), expected[s].at(address).toString());
            } else if (r < dataRows[s]) {
                QVERIFY2(templ.count(address), qPrintable(title + u' ' + address));
                QCOMPARE(value, templ.at(address));
            } else if (r > footerRow) {
                // Template cells below the footer move down by the number of inserted rows, so the
                // cell now at r is compared with the template's cell at r − rows.
                const QString moved = column + QString::number(r - rows[s]);
                QCOMPARE(value, templ.at(moved));
            } else {
                // Any unexpected cell inside the list or footer rows must be a formula.
                QVERIFY2(value.toString().startsWith(u'='), qPrintable(title + u' ' + address));
            }
        }
        // Every template cell above the list that the test did not overwrite must still be present
        // in the saved file.
        for (const auto& [address, value] : templ)
            if (address.mid(1).toInt() < dataRows[s] && !expected[s].count(address))
                QVERIFY2(got.count(address), qPrintable(title + u' ' + address));
    }
}

void TestSummaryReport::missingSectionFileEndsTheRun_data() {
    QTest::addColumn<bool>("keptAside"); // else the file is gone
    QTest::newRow("file gone") << false;
    // An interrupted deletion or rename left B's records aside: the run says where they are
    // and opens nothing in their place.
    QTest::newRow("records kept aside") << true;
}

void TestSummaryReport::missingSectionFileEndsTheRun() {
    QFETCH(bool, keptAside);
    ReportFolder folder;
    folder.addSection("A", testing::sectionInfo(testing::kMainStream, 1, 1));
    folder.addSection("B", testing::sectionInfo(testing::kMainStream, 1, 1));
    // The name B's file gets when it is kept aside: its path plus the set-aside suffix.
    const QString aside = folder.file("B.mdb") + observation::kSetAsideSuffix;
    // B.mdb must be gone in both cases before the run starts.
    QVERIFY(keptAside ? QFile::rename(folder.file("B.mdb"), aside)
                      : QFile::remove(folder.file("B.mdb")));
    platform::Workbook book = platform::Workbook::openTemplate(folder.file("PrintHZ.xlsx"));
    statistics::StatisticsEngine engine(folder.section, 1, 1);
    const reports::SummaryRun run{folder.registry, folder.section, engine, folder.path(),
                                  kMonth,          kToday,         {}};
    QString failure;
    try {
        reports::importSummarySheets(book, run);
    } catch (const platform::DbError& e) {
        failure = e.text();
    }
    QVERIFY(!failure.isEmpty());
    // The error text names the set-aside path only when the records were kept aside.
    QCOMPARE(failure.contains(QDir::toNativeSeparators(aside)), keptAside);
    // The run must not create a new B.mdb in place of the missing one.
    QVERIFY(!QFile::exists(folder.file("B.mdb")));
    // A's row stays in the workbook.
    book.selectSheet(reports::summaryTitles()[0]);
    // A's row, written before B failed, stays at the first list row of 综合1.
    QCOMPARE(book.cell(12, QStringLiteral("B")), QVariant(QStringLiteral("A")));
}

QTEST_GUILESS_MAIN(TestSummaryReport)
#include "tst_summaryreport.moc"
