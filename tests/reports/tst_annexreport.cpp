// The annex sheets 附表1—6 written into Print1.xlsx for a section of each observation type:
// every written address read back (by the layer and by openpyxl) against values laid down in
// the fixture, every other cell as the template has it.
#include "platform/spreadsheet.h"
#include "reportfixture.h"
#include "reports/annexreport.h"
#include "reports/reportoutput.h"
#include "tst_spreadsheetcheck.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using testing::ReportFolder;

namespace {

const QString kMonth = QStringLiteral("2024-03");
const QDate kToday(2024, 3, 5);

// A distinct value for every statistics row: key, code and direction can be read off it.
double valueOf(int key, int code, bool up) {
    return key * 1000 + code + (up ? 0.125 : 0.5);
}

// The month's rows of the three tables for the sets of the section, as the month routines
// leave them, less the rows `missing` names ("table key code"); rows of another month and,
// in tj_avgcxcd, of a slot that the whole-day sheets must not read.
void addStatistics(platform::DbConnection& db, const std::vector<int>& classes,
                   const QStringList& missing) {
    const std::vector<int> types{11, 12, 13, 14, 15, 21, 22, 23, 31};
    const auto skip = [&](const char* table, int key, int code) {
        return missing.contains(QStringLiteral("%1 %2 %3").arg(table).arg(key).arg(code));
    };
    db.beginTransaction();
    for (const QString& month : {kMonth, QStringLiteral("2024-02")}) {
        const double shift = month == kMonth ? 0 : 500;
        for (int sddm = 0; sddm <= 24; ++sddm) {
            for (int cx : types)
                if (!skip("cx", sddm, cx))
                    db.exec(QStringLiteral("insert into tj_avgcx (YearMonth, sddm, cxdm, "
                                           "avgUpstdcx, avgDownstdcx) values (:0, :1, :2, :3, :4)"),
                            {month, sddm, cx, valueOf(sddm, cx, true) + shift,
                             valueOf(sddm, cx, false) + shift});
            for (int cd : classes)
                if (!skip("cd", sddm, cd))
                    db.exec(QStringLiteral("insert into tj_avgcd (YearMonth, sddm, cddm, avgUpcd, "
                                           "avgDowncd) values (:0, :1, :2, :3, :4)"),
                            {month, sddm, cd, valueOf(sddm, cd, true) + shift,
                             valueOf(sddm, cd, false) + shift});
        }
        for (int sddm : {0, 3})
            for (int cd : classes)
                for (int cx : types)
                    db.exec(QStringLiteral("insert into tj_avgcxcd (YearMonth, sddm, cddm, cxdm, "
                                           "avgUpcxcd, avgDowncxcd) values (:0, :1, :2, :3, :4, "
                                           ":5)"),
                            {month, sddm, cd, cx, valueOf(cd, cx, true) + shift + sddm * 100,
                             valueOf(cd, cx, false) + shift + sddm * 100});
    }
    db.commit();
}

using Expected = std::map<QString, QVariant>;

// The header and footer cells of a sheet, in the order month, Lrdw, Dmmc, Dmkd, Dmhdlc,
// dwfzr, tjfzr, Lrr, Lxdh, report date.
void header(Expected& e, const QStringList& cells,
            const std::optional<observation::SectionInfo>& i) {
    const observation::SectionInfo s = i.value_or(observation::SectionInfo{});
    const QString values[] = {kMonth,  s.Lrdw,  s.Dmmc, s.Dmkd, s.Dmhdlc,
                              s.dwfzr, s.tjfzr, s.Lrr,  s.Lxdh, QStringLiteral("2024年3月5日")};
    for (int k = 0; k < cells.size(); ++k)
        e[cells[k]] = values[k];
}

// The grid: sheet row r carries key r - offset; code i goes into up[i] / down[i].
void grid(Expected& e, int first, int last, int offset, const std::vector<int>& codes,
          const QString& up, const QString& down, const QStringList& missing, const char* table,
          double extra = 0) {
    for (int r = first; r <= last; ++r)
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int key = r - offset;
            if (missing.contains(QStringLiteral("%1 %2 %3").arg(table).arg(key).arg(codes[i])))
                continue;
            const QString n = QString::number(r);
            e[up.mid(int(i), 1) + n] = valueOf(key, codes[i], true) + extra;
            e[down.mid(int(i), 1) + n] = valueOf(key, codes[i], false) + extra;
        }
}

// What each annex sheet receives for a section of the type; empty for a sheet left alone.
std::vector<Expected> expectedSheets(const std::optional<observation::SectionInfo>& info,
                                     const QStringList& missing) {
    const QString type = info ? info->Hldmmc : QString();
    std::vector<Expected> sheets(6);
    const std::vector<int> types{11, 12, 13, 14, 15, 21, 22, 23, 31};
    const std::vector<int> transport{11, 12, 13, 14, 15};
    header(sheets[0], {"I2", "C2", "D3", "E4", "K4", "C35", "G35", "K35", "O35", "T35"}, info);
    grid(sheets[0], 10, 34, 10, types, "DEFGHIJKL", "NOPQRSTUV", missing, "cx");
    const QStringList byClass3{"G3", "C3", "C4", "D5", "I5", "C34", "F34", "H34", "L34", "P34"};
    const QStringList byPair{"G3", "B4", "C5", "D6", "I6", "B18", "H18", "B19", "H19", "N19"};
    if (type == testing::kMainStream) {
        header(sheets[1], byClass3, info);
        grid(sheets[1], 9, 33, 9, {1, 2, 3, 4, 5}, "EFGHJ", "LMNOQ", missing, "cd");
        header(sheets[4], byPair, info);
        grid(sheets[4], 13, 17, 12, transport, "FGHIJ", "LMNPQ", missing, "cxcd");
    } else if (type == testing::kTributary) {
        header(sheets[2], byClass3, info);
        grid(sheets[2], 9, 33, 9, {6, 7, 8, 9, 10}, "EFGHJ", "LMNOQ", missing, "cd");
        header(sheets[5], byPair, info);
        grid(sheets[5], 13, 17, 7, transport, "FGHIJ", "LMNPQ", missing, "cxcd");
    } else if (type == testing::kCoastal) {
        header(sheets[3], {"G2", "C2", "C3", "D4", "I4", "C33", "F33", "H33", "L33", "P33"}, info);
        grid(sheets[3], 8, 32, 8, {11, 12, 13, 14, 15}, "EFGHJ", "LMNOQ", missing, "cd");
    }
    return sheets;
}

} // namespace

class TestAnnexReport : public QObject {
    Q_OBJECT

private slots:
    void sheetsOfTheSectionType_data();
    void sheetsOfTheSectionType();
    void reportDateWithoutLeadingZeros_data();
    void reportDateWithoutLeadingZeros();
    void otherTitlesWriteNothing();
    void failedSaveKeepsTheOldReport();
};

void TestAnnexReport::sheetsOfTheSectionType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("cdlx");
    QTest::addColumn<bool>("withInfo");
    // Rows the month lacks: their cells keep the template's content.
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("main stream") << testing::kMainStream << 1 << true
                                 << QStringList{"cx 24 31", "cd 5 1", "cd 0 3"};
    QTest::newRow("tributary") << testing::kTributary << 2 << true
                               << QStringList{"cx 0 11", "cd 24 10"};
    QTest::newRow("coastal") << testing::kCoastal << 3 << true << QStringList{"cd 12 13"};
    QTest::newRow("no section information") << QString() << 1 << false << QStringList();
}

void TestAnnexReport::sheetsOfTheSectionType() {
    QFETCH(QString, type);
    QFETCH(int, cdlx);
    QFETCH(bool, withInfo);
    QFETCH(QStringList, missing);
    ReportFolder folder;
    std::optional<observation::SectionInfo> info;
    if (withInfo)
        info = testing::sectionInfo(type, 1, cdlx);
    folder.addSection(QStringLiteral("A"), info);
    std::vector<int> classes;
    for (int c = 5 * (cdlx - 1) + 1; c <= 5 * cdlx; ++c)
        classes.push_back(c);
    addStatistics(folder.section, classes, missing);

    platform::Workbook book = platform::Workbook::openTemplate(folder.file("Print1.xlsx"));
    for (const QString& title : reports::annexTitles()) {
        book.selectSheet(title);
        reports::importAnnexSheet(book, folder.section, title, kMonth, kToday);
    }
    const QString saved = folder.file(reports::outputName(reports::MonthReport::Annex, kMonth));
    reports::saveReplacing(book, saved);

    const std::vector<Expected> expected = expectedSheets(info, missing);
    platform::Workbook back = platform::Workbook::openTemplate(saved);
    const QJsonObject read = testing::readBack(saved);
    const QJsonObject original = testing::readBack(folder.file("Print1.xlsx"));
    QVERIFY(!read.isEmpty());
    QCOMPARE(read[QStringLiteral("sheets")], original[QStringLiteral("sheets")]);
    for (int s = 0; s < 6; ++s) {
        const QString title = reports::annexTitles()[s];
        back.selectSheet(title);
        std::map<QString, QVariant> want = testing::sheetValues(original, title);
        for (const auto& [address, value] : expected[std::size_t(s)]) {
            want[address] = value;
            const QVariant ours = back.cell(address.mid(1).toInt(), address.left(1));
            QCOMPARE(ours.toString(), value.toString());
            QCOMPARE(ours.typeId() == QMetaType::Double, value.typeId() == QMetaType::Double);
        }
        const std::map<QString, QVariant> got = testing::sheetValues(read, title);
        QCOMPARE(got.size(), want.size());
        for (const auto& [address, value] : want) {
            QVERIFY2(got.count(address), qPrintable(title + u' ' + address));
            QCOMPARE(got.at(address).toString(), value.toString());
        }
    }
}

void TestAnnexReport::reportDateWithoutLeadingZeros_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 March") << QDate(2024, 3, 5) << "2024年3月5日";
    QTest::newRow("two-digit month and day") << QDate(2031, 12, 31) << "2031年12月31日";
}

void TestAnnexReport::reportDateWithoutLeadingZeros() {
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QCOMPARE(reports::reportDateText(today), text);
}

void TestAnnexReport::otherTitlesWriteNothing() {
    ReportFolder folder;
    folder.addSection(QStringLiteral("A"), testing::sectionInfo(testing::kMainStream, 1, 1));
    platform::Workbook book = platform::Workbook::openTemplate(folder.file("Print1.xlsx"));
    book.selectSheet(1);
    // A title close to an annex title but not equal to it.
    reports::importAnnexSheet(book, folder.section, reports::annexTitles()[0] + QStringLiteral(" "),
                              kMonth, kToday);
    QVERIFY(!book.cell(2, QStringLiteral("I")).isValid());
    QVERIFY(!book.cell(10, QStringLiteral("D")).isValid());
}

// A save that runs out of room (a file size limit stands in for a full disk) names the user's
// file and leaves the report saved before as it was, with nothing else beside it.
void TestAnnexReport::failedSaveKeepsTheOldReport() {
    ReportFolder folder;
    const QString saved = folder.file(reports::outputName(reports::MonthReport::Annex, kMonth));
    {
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the report saved before");
    }
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    platform::Workbook book = platform::Workbook::openTemplate(folder.file("Print1.xlsx"));
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    limit.rlim_cur = 1024;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString failure;
    try {
        reports::saveReplacing(book, saved);
    } catch (const platform::SpreadsheetError& e) {
        failure = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previous);
    QVERIFY2(failure.startsWith(QStringLiteral("无法保存工作簿“%1”：").arg(saved)),
             qPrintable(failure));
    QFile old(saved);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the report saved before"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(TestAnnexReport)
#include "tst_annexreport.moc"
