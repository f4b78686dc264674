// The survey tables 综合报表5—6: the cells as plain data (order, footer, totals, sheet shown),
// and a golden workbook written from the shipped template and read back cell by cell by our
// reader and by openpyxl.
#include "platform/spreadsheet.h"
#include "programfolder.h"
#include "reports/surveystore.h"
#include "reports/surveytables.h"
#include "tests/platform/tst_spreadsheetcheck.h"

#include <QDir>
#include <QJsonObject>
#include <QtTest>

using reports::Cell;
using reports::SurveyField;
using reports::SurveyRow;

namespace {

// Builds a row directly, without a form. The nine counts are written by index from lxsyh on, so
// their order follows the fields: lxsyh 1, lxsnh 5, lxsnhsjys 3, jxsyh 2, jxsnh 4, jxsnhsjys 4,
// gcrysl 365, gcjlsbsl 2, njftrje 12.5.
SurveyRow unit(const QString& name, bool maritime) {
    SurveyRow r;
    r[SurveyField::nf] = QStringLiteral("2007");
    r[SurveyField::tbdw] = name;
    r[SurveyField::jgdm] = QStringLiteral("0812");
    const double counts[] = {1, 5, 3, 2, 4, 4, 365, 2, 12.5};
    for (int i = 0; i < 9; ++i)
        r[SurveyField(reports::indexOf(SurveyField::lxsyh) + i)] = counts[i];
    r.ifhs = maritime;
    return r;
}

// The footer checks below show each of these five texts in its own cell, and B5 takes Lrdw.
const reports::PrintInfo kHeader{QStringLiteral("交通运输部水运局"), QStringLiteral("赵一"),
                                 QStringLiteral("钱二"), QStringLiteral("孙三"),
                                 QStringLiteral("010-65292114")};

// The cells of a sheet by address, "A11" -> value.
QMap<QString, QVariant> byAddress(const reports::SurveySheet& sheet) {
    // A later cell at the same address would replace an earlier one in the map.
    QMap<QString, QVariant> out;
    for (const Cell& c : sheet.cells)
        out.insert(c.column + QString::number(c.row), c.value);
    return out;
}

} // namespace

class TestSurveyTables : public QObject {
    Q_OBJECT
private slots:
    void rowsStandReversedAboveTheFooter_data();
    void rowsStandReversedAboveTheFooter();
    void rowCellsAndTotals();
    void goldenWorkbook();
    void existingFileIsReplacedWithoutLeftovers();
    void failureLeavesTheExistingFile();
    void saveFailureNamesTheChosenFile();
    void yearsAndHeader();
};

// In these rows, the maritime sheet is shown whenever any maritime row exists. Otherwise the local
// sheet is shown, even when there are no rows at all.
void TestSurveyTables::rowsStandReversedAboveTheFooter_data() {
    QTest::addColumn<QStringList>("local");
    QTest::addColumn<QStringList>("maritime");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no rows") << QStringList() << QStringList() << reports::kSurveyLocalSheet;
    QTest::newRow("maritime only")
        << QStringList() << QStringList{"M"} << reports::kSurveyMaritimeSheet;
    QTest::newRow("three local") << QStringList{"X", "Y", "Z"} << QStringList()
                                 << reports::kSurveyLocalSheet;
    QTest::newRow("both") << QStringList{"X", "Y"} << QStringList{"M", "N", "O"}
                          << reports::kSurveyMaritimeSheet;
}

// Rows fill upward from just above the footer, and the footer is at 11 + n. With local X, Y, Z the
// footer is at 14, X stands at A13, Y at A12 and Z at A11. With no rows the footer itself is at
// 11.
void TestSurveyTables::rowsStandReversedAboveTheFooter() {
    QFETCH(QStringList, local);
    QFETCH(QStringList, maritime);
    QFETCH(QString, shown);
    // Read order interleaves the kinds; each sheet keeps the order of its own rows.
    QList<SurveyRow> rows;
    for (qsizetype i = 0; i < std::max(local.size(), maritime.size()); ++i) {
        if (i < maritime.size())
            rows << unit(maritime[i], true);
        if (i < local.size())
            rows << unit(local[i], false);
    }
    const auto tables =
        reports::surveyTables(rows, QStringLiteral("2007"), kHeader, QDate(2008, 3, 5));
    QCOMPARE(tables.shownSheet, shown);
    // Both sheets get the same checks. Each sheet carries its own macro name, InsZ5 or InsZ6.
    for (const auto& [sheet, names, macro] :
         {std::tuple{tables.local, local, QStringLiteral("InsZ5")},
          std::tuple{tables.maritime, maritime, QStringLiteral("InsZ6")}}) {
        QCOMPARE(sheet.macro, macro);
        QCOMPARE(sheet.rows, names.size());
        const auto cells = byAddress(sheet);
        const int footer = 11 + int(names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(cells.value(QStringLiteral("A%1").arg(footer - 1 - i)), QVariant(names[i]));
        QCOMPARE(cells.value(QStringLiteral("F3")), QVariant(QStringLiteral("2007年")));
        QCOMPARE(cells.value(QStringLiteral("B5")), QVariant(kHeader.Lrdw));
        const QString f = QString::number(footer);
        // The date in the footer comes from the QDate passed in, formatted as year, month and day
        // without leading zeros.
        QCOMPARE(cells.value("N" + f), QVariant(QStringLiteral("报出日期：2008年3月5日")));
        QCOMPARE(cells.value("A" + f), QVariant(QStringLiteral("单位负责人：赵一")));
        QCOMPARE(cells.value("E" + f), QVariant(QStringLiteral("钱二")));
        QCOMPARE(cells.value("G" + f), QVariant(QStringLiteral("填表人：孙三")));
        QCOMPARE(cells.value("J" + f), QVariant(QStringLiteral("联系电话：010-65292114")));
        // Nothing is written below the footer or into the header rows 6 to 10.
        for (const Cell& c : sheet.cells)
            QVERIFY(c.row <= footer && (c.row < 6 || c.row > 10));
    }
}

// jgdm and jxsyh are cleared after unit() filled them. This shows how missing values flow into the
// totals.
void TestSurveyTables::rowCellsAndTotals() {
    SurveyRow r = unit(QStringLiteral("U"), false);
    // A received row may lack values: its cells stay empty and count 0 in the totals.
    r[SurveyField::jgdm] = QVariant();
    r[SurveyField::jxsyh] = QVariant();
    const auto tables = reports::surveyTables({r}, "2007", std::nullopt, QDate(2008, 12, 25));
    const auto cells = byAddress(tables.local);
    // The totals, with jxsyh taken as 0, are: C = lxsyh+lxsnh+jxsyh+jxsnh = 1+5+0+4 = 10; D =
    // lxsyh+jxsyh = 1; E = lxsnh+jxsnh = 9; F = lxsnhsjys+jxsnhsjys = 3+4 = 7; G = lxsyh+lxsnh =
    // 6; K = jxsyh+jxsnh = 4. The missing value itself leaves L11 empty.
    const QMap<QString, QVariant> expected = {
        {"F3", "2007年"}, {"A11", "U"},  {"B11", QVariant()},
        {"C11", 10.0}, // 1 + 5 + 4 (the missing coastal intermittent count is 0)
        {"D11", 1.0},     {"E11", 9.0},  {"F11", 7.0},
        {"G11", 6.0},     {"H11", 1.0},  {"I11", 5.0},
        {"J11", 3.0},     {"K11", 4.0},  {"L11", QVariant()},
        {"M11", 4.0},     {"N11", 4.0},  {"O11", 365.0},
        {"P11", 2.0},     {"Q11", 12.5}, {"N12", "报出日期：2008年12月25日"},
    };
    // Without a header row only the year and the date are written.
    QCOMPARE(cells, expected);
}

// The fixed clock gives the footer date 2008-03-05. The t_PrintInfo row with id 1 supplies the
// header texts, and its doubled quote is read back as O'Neil.
void TestSurveyTables::goldenWorkbook() {
    testing::ProgramFolder folder;
    folder.addShipped(QStringLiteral("Print2.xlsx"));
    testing::FixedClock clock(QDateTime(QDate(2008, 3, 5), QTime(9, 30)));
    platform::DbConnection zhtj(QStringLiteral("zhtj"));
    zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    zhtj.exec(QStringLiteral("insert into t_PrintInfo (id,Lrdw,dwfzr,tjfzr,lrr,lxdh) values "
                             "(1,'水运局','赵一','O''Neil','孙三','010-1')"));
    // Each form must pass the checks before it is saved, so the stored rows are ones the program
    // itself would accept.
    const auto save = [&](reports::SurveyKind kind, const QStringList& texts) {
        reports::SurveyForm form;
        for (int i = 0; i < texts.size(); ++i)
            form.texts[i] = texts[i];
        QVERIFY(!reports::checkSurveyForm(form, kind));
        reports::saveSurveyRow(zhtj, reports::surveyRowOf(form, kind));
    };
    save(reports::SurveyKind::Local, {"2007", "浙江省交通厅'港航'", "330000", "1", "5", "3", "0",
                                      "4", "2", "120", "3", "12.5", "", "", "", ""});
    save(reports::SurveyKind::Maritime, {"2007", "长江海事局", "40000576", "0", "2", "2", "1", "1",
                                         "0", "30", "1", "0.75", "", "", "", ""});
    save(reports::SurveyKind::Local,
         {"2006", "另一年度", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "", "", "", ""});
    // Received from another installation, with a count missing.
    zhtj.exec(
        QStringLiteral("insert into jtzhtj (nf,tbdw,jgdm,lxsyh,lxsnh,lxsnhsjys,jxsyh,"
                       "jxsnh,jxsnhsjys,gcrysl,gcjlsbsl,njftrje,ifhs,ifYS) values "
                       "('2007','江苏省交通厅','320000',2,6,null,0,0,0,200,4,8,false,false)"));

    QDir out(folder.path());
    out.mkdir(QStringLiteral("out"));
    // The year arrives with blanks and is trimmed. The template comes from the program folder, and
    // the workbook is written into out under the year's file name.
    const QString path = reports::writeSurveyTables(zhtj, QStringLiteral(" 2007 "), folder.path(),
                                                    folder.file(QStringLiteral("out")));
    QCOMPARE(path, folder.file(QStringLiteral("out/2007综合报表5—6.xlsx")));
    QVERIFY(QFileInfo::exists(path));
    const QString fault = testing::structuralFault(path);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // What each sheet must hold from row 11 on, and the header cells.
    using Cells = QMap<QString, QVariant>;
    // The imported row's totals, with lxsnhsjys null counting as 0, are: C = 2+6+0+0 = 8; D = 2; E
    // = 6; F = 0; G = 8; K = 0. For Zhejiang they are: C = 1+5+0+4 = 10; F = 3+2 = 5.
    const Cells local = {
        {"F3", "2007年"},
        {"B5", "水运局"},
        // The imported row was read second, so it stands first.
        {"A11", "江苏省交通厅"},
        {"B11", "320000"},
        {"C11", 8.0},
        {"D11", 2.0},
        {"E11", 6.0},
        {"F11", 0.0},
        {"G11", 8.0},
        {"H11", 2.0},
        {"I11", 6.0},
        {"J11", QVariant()},
        {"K11", 0.0},
        {"L11", 0.0},
        {"M11", 0.0},
        {"N11", 0.0},
        {"O11", 200.0},
        {"P11", 4.0},
        {"Q11", 8.0},
        {"A12", "浙江省交通厅'港航'"},
        {"B12", "330000"},
        {"C12", 10.0},
        {"D12", 1.0},
        {"E12", 9.0},
        {"F12", 5.0},
        {"G12", 6.0},
        {"H12", 1.0},
        {"I12", 5.0},
        {"J12", 3.0},
        {"K12", 4.0},
        {"L12", 0.0},
        {"M12", 4.0},
        {"N12", 2.0},
        {"O12", 120.0},
        {"P12", 3.0},
        {"Q12", 12.5},
        {"A13", "单位负责人：赵一"},
        {"B13", QVariant()},
        {"C13", QVariant()},
        {"D13", "统计负责人："},
        {"E13", "O'Neil"},
        {"G13", "填表人：孙三"},
        {"J13", "联系电话：010-1"},
        {"N13", "报出日期：2008年3月5日"},
    };
    // The one maritime row gives C = 0+2+1+1 = 4, D = 0+1 = 1, E = 2+1 = 3, G = 2 and K = 2. Its
    // footer is at 12, and A14 is expected empty.
    const Cells maritime = {
        {"F3", "2007年"},
        {"B5", "水运局"},
        {"A11", "长江海事局"},
        {"B11", "40000576"},
        {"C11", 4.0},
        {"D11", 1.0},
        {"E11", 3.0},
        {"F11", 2.0},
        {"G11", 2.0},
        {"K11", 2.0},
        {"Q11", 0.75},
        {"A12", "单位负责人：赵一"},
        {"D12", "统计负责人："},
        {"E12", "O'Neil"},
        {"N12", "报出日期：2008年3月5日"},
        {"A14", QVariant()},
    };

    // The workbook is read back twice: by platform::Workbook and by the JSON dump from the second
    // reader. Both must see the maritime sheet active, because maritime rows exist.
    platform::Workbook book = platform::Workbook::openTemplate(path);
    QCOMPARE(book.activeSheet(), reports::kSurveyMaritimeSheet);
    const QJsonObject back = testing::readBack(path);
    QCOMPARE(back[QStringLiteral("active")].toString(), reports::kSurveyMaritimeSheet);
    for (const auto& [sheet, cells] : {std::pair{reports::kSurveyLocalSheet, local},
                                       std::pair{reports::kSurveyMaritimeSheet, maritime}}) {
        book.selectSheet(sheet);
        const QJsonObject read =
            back[QStringLiteral("data")][sheet][QStringLiteral("cells")].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            // Every key here has a one-letter column from A to Q, so the first character is the
            // column and the rest is the row.
            int r = 0;
            const QString column = it.key().left(1);
            r = it.key().mid(1).toInt();
            QCOMPARE(book.cell(r, column), it.value());
            const QVariant other = read[it.key()][QStringLiteral("v")].toVariant();
            // The second reader's values are compared as text. An expected empty cell must come
            // back null, not as 0 or an empty string.
            if (it.value().isValid())
                QCOMPARE(other.toString(), it.value().toString());
            else
                QVERIFY2(other.isNull(), qPrintable(it.key()));
        }
        // No formula survives in the rows the program wrote.
        for (int r = 11; r <= 13; ++r)
            for (int c = 1; c <= 17; ++c)
                QCOMPARE(book.cellFormula(r, c), QString());
    }
    // The other year's row is on neither sheet: the note follows the footer.
    book.selectSheet(reports::kSurveyLocalSheet);
    // On the local sheet the footer is at 13, so the note is merged across A14:Q14. Nothing
    // follows it, which shows the 2006 row was not written.
    QVERIFY(book.mergedRanges().contains(QStringLiteral("A14:Q14")));
    QVERIFY(book.cell(14, QStringLiteral("A")).toString().startsWith(QStringLiteral("注：")));
    QCOMPARE(book.cell(15, QStringLiteral("A")), QVariant());
}

// The destination ends with a slash and still resolves to the same file. With no rows, the local
// sheet is shown and only the year and date change.
void TestSurveyTables::existingFileIsReplacedWithoutLeftovers() {
    testing::ProgramFolder folder;
    folder.addShipped(QStringLiteral("Print2.xlsx"));
    platform::DbConnection zhtj(QStringLiteral("zhtj"));
    zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    QDir(folder.path()).mkdir(QStringLiteral("out"));
    const QString target = folder.file(QStringLiteral("out/2010综合报表5—6.xlsx"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    QCOMPARE(reports::writeSurveyTables(zhtj, "2010", folder.path(), folder.file("out/")), target);
    // Readable by others as any file the user saves, not private as a temporary file.
    QVERIFY(QFile::permissions(target).testFlag(QFile::ReadOther));
    // Listing hidden files as well shows that the temporary file used for writing does not remain
    // beside the report.
    QCOMPARE(QDir(folder.file(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("2010综合报表5—6.xlsx")});
    platform::Workbook book = platform::Workbook::openTemplate(target);
    book.selectSheet(reports::kSurveyLocalSheet);
    QCOMPARE(book.cell(3, QStringLiteral("F")), QVariant(QStringLiteral("2010年")));
    QCOMPARE(book.activeSheet(), reports::kSurveyLocalSheet);
}

// A missing template makes the write fail before the old report is touched, so its bytes are still
// "old report" afterwards.
void TestSurveyTables::failureLeavesTheExistingFile() {
    // No template in the program folder.
    testing::ProgramFolder folder;
    platform::DbConnection zhtj(QStringLiteral("zhtj"));
    zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    const QString target = folder.file(QStringLiteral("2010综合报表5—6.xlsx"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    try {
        reports::writeSurveyTables(zhtj, "2010", folder.path(), folder.path());
        QFAIL("no error");
    } catch (const reports::SurveyTablesError& e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("综合报表5—6生成失败")), qPrintable(e.text()));
    }
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old report"));

    // An unreadable summary database is reported as such.
    platform::DbConnection missing(QStringLiteral("missing"));
    missing.pointAt(folder.file(QStringLiteral("nothing.mdb")));
    try {
        reports::writeSurveyTables(missing, "2010", folder.path(), folder.path());
        QFAIL("no error");
    } catch (const reports::SurveyTablesError& e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("读取综合统计数据失败")), qPrintable(e.text()));
    }
}

// The workbook is written through a hidden file beside the chosen one; a failure names the
// chosen file and says why.
void TestSurveyTables::saveFailureNamesTheChosenFile() {
    testing::ProgramFolder folder;
    folder.addShipped(QStringLiteral("Print2.xlsx"));
    platform::DbConnection zhtj(QStringLiteral("zhtj"));
    zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    // The gone folder is never created, so saving the workbook fails. The message names the full
    // chosen path, not the hidden file.
    const QString target = folder.file(QStringLiteral("gone/2010综合报表5—6.xlsx"));
    try {
        reports::writeSurveyTables(zhtj, "2010", folder.path(), folder.file("gone/"));
        QFAIL("no error");
    } catch (const reports::SurveyTablesError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("综合报表5—6生成失败：\n无法保存工作簿“%1”：文件或文件夹不存在")
                     .arg(target));
    }
}

// Years are listed once each and newest first: 2006 appears in two rows but is listed once after
// 2008. The header counts as present only once t_PrintInfo holds a row.
void TestSurveyTables::yearsAndHeader() {
    testing::ProgramFolder folder;
    platform::DbConnection zhtj(QStringLiteral("zhtj"));
    zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    QCOMPARE(reports::surveyYears(zhtj), QStringList());
    QVERIFY(!reports::hasSurveyHeader(zhtj));
    // Here ifhs and ifYS are written as 0 and 1, while the other tests write false. Both forms are
    // read as the kind's flag.
    for (const char* sql : {"insert into jtzhtj (nf,tbdw,ifhs,ifYS) values ('2006','A',0,1)",
                            "insert into jtzhtj (nf,tbdw,ifhs,ifYS) values ('2008','A',1,1)",
                            "insert into jtzhtj (nf,tbdw,ifhs,ifYS) values ('2006','B',1,0)",
                            "insert into t_PrintInfo (id,Lrdw) values (1,'X')"})
        zhtj.exec(QString::fromUtf8(sql));
    QCOMPARE(reports::surveyYears(zhtj), (QStringList{"2008", "2006"}));
    QVERIFY(reports::hasSurveyHeader(zhtj));
    QCOMPARE(reports::readPrintInfo(zhtj)->Lrdw, QStringLiteral("X"));
    QCOMPARE(reports::surveyTablesName("2008"), QStringLiteral("2008综合报表5—6.xlsx"));
}

QTEST_GUILESS_MAIN(TestSurveyTables)
#include "tst_surveytables.moc"
