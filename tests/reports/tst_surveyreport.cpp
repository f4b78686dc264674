// The report dialog in its survey mode: the year list of the summary database, the checks in
// their order, the header set through the editor on the summary database, a year of both
// kinds written into the chosen folder and read back by openpyxl, the replace question, the
// run state during the run, an error that ends the run cleanly, and the menu's opener.
#include "fakeopener.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "programfolder.h"
#include "reportdialogprobe.h"
#include "reportfixture.h"
#include "reports/surveytables.h"
#include "reports/windows/tfrmluru.h"
#include "reports/windows/tfrmprintinfo.h"
#include "reports/windows/tfrmtjbb.h"
#include "reports/windows/windowregistration.h"
#include "scriptedprompt.h"
#include "tst_spreadsheetcheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// The message shown when the summary database holds no report header.
const QString kHeaderMissing = QStringLiteral("您没有设置报送单位信息，不能生成!");
// The output name is fixed. The name typed in the save dialog is ignored, and only its folder is
// used.
const QString kOutput = QStringLiteral("2007综合报表5—6.xlsx");
// The longest unit name the entry window takes: 50 Chinese characters, 100 bytes.
const QString kLongUnit = QStringLiteral("交通运输部海事局") + QString(42, QChar(u'航'));

// Builds one jtzhtj row. Single quotes in the unit are doubled so names such as 本地乙'港航' survive
// the SQL. count goes into lxsyh, which the read-back finds in column H. maritime sets ifhs, which
// decides the sheet the row lands on.
QString row(const QString& year, const QString& unit, bool maritime, int count) {
    return QStringLiteral("insert into jtzhtj (nf,tbdw,jgdm,lxsyh,lxsnh,lxsnhsjys,jxsyh,jxsnh,"
                          "jxsnhsjys,gcrysl,gcjlsbsl,njftrje,ifhs,ifYS) values "
                          "('%1','%2','0812',%3,5,3,0,4,4,365,2,12.5,%4,true)")
        .arg(year, QString(unit).replace(u'\'', QStringLiteral("''")))
        .arg(count)
        .arg(maritime ? "true" : "false");
}

// The header row in the summary database: its fields reappear in B5 and the footer cells of both
// sheets.
const QString kHeaderRow =
    QStringLiteral("insert into t_PrintInfo (id,Lrdw,dwfzr,tjfzr,lrr,lxdh) values "
                   "(1,'水运局','赵一','钱二','孙三','010-65292114')");

// Builds a program folder with the Print2.xlsx template and a zhtj.mdb filled from sql, then a
// shown main window and a survey-mode dialog (Tag 3) whose messages, file dialogs and openings the
// probe records.
struct Fixture : testing::ReportDialogProbe {
    testing::ProgramFolder folder;
    testing::FixedClock clock{QDateTime(QDate(2008, 3, 5), QTime(9, 30))};
    std::unique_ptr<TFrmMain> main;
    TFrmTjbb* dialog = nullptr;

    explicit Fixture(const QStringList& sql) {
        folder.addShipped(QStringLiteral("Print2.xlsx"));
        {
            platform::DbConnection zhtj(QStringLiteral("survey setup"));
            zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
            for (const QString& s : sql)
                zhtj.exec(s);
        }
        main = std::make_unique<TFrmMain>(folder.path());
        main->FormShow();
        reports::registerWindows();
        dialog = new TFrmTjbb(main.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->Tag = 3;
        dialog->show();
    }
    // The dialog is deleted here unless a test already deleted it and set the pointer to null.
    ~Fixture() { delete dialog; }
    // Lists the files in a folder without the three it starts with, so a successful run shows
    // exactly the output file.
    QStringList newFiles(const QString& in) const {
        QStringList files = QDir(in).entryList(QDir::Files | QDir::Hidden);
        for (const char* known : {"Data.dll", "zhtj.mdb", "Print2.xlsx"})
            files.removeAll(QString::fromUtf8(known));
        return files;
    }
    void run() { QTest::mouseClick(dialog->bbtnReport, Qt::LeftButton); }
};

} // namespace

class TestSurveyReport : public QObject {
    Q_OBJECT

private slots:
    void showsTheYearsOfTheSummaryDatabase();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void headerSetThroughTheEditorLetsTheRunProceed();
    void aYearOfBothKindsIsWrittenAndReadBack();
    void yearIsTheNumberRead_data();
    void yearIsTheNumberRead();
    void replaceOnlyWhenTheUserAgrees_data();
    void replaceOnlyWhenTheUserAgrees();
    void runRefusesASecondRunAndClosing();
    void errorEndsTheRunCleanly();
    void unreadableSummaryDatabaseGivesOneMessage();
    void openerOfTheMenu();
    void desktopThatCannotOpenTheReportIsToldWhereItIs();
};

// The hidden survey window lends its connection and is released with the dialog.
void TestSurveyReport::showsTheYearsOfTheSummaryDatabase() {
    // Two rows share 2006, so only two distinct years appear, newest first, with the newest
    // selected.
    Fixture f({row("2006", "A", false, 1), row("2008", "B", true, 1), row("2006", "C", true, 1)});
    TFrmTjbb* d = f.dialog;
    QCOMPARE(d->cbReportYear->count(), 2);
    QCOMPARE(d->cbReportYear->itemText(0), QStringLiteral("2008"));
    QCOMPARE(d->cbReportYear->itemText(1), QStringLiteral("2006"));
    QCOMPARE(d->cbReportYear->currentText(), QStringLiteral("2008"));
    QCOMPARE(d->Label7->text(), QStringLiteral("选择报表生成年份"));
    QVERIFY(d->Label8->isVisible());
    QVERIFY(!d->cbReportMonth->isVisible());
    QVERIFY(!d->Label9->isVisible());
    QVERIFY(d->BitBtn1->isVisible());
    // BitBtn1's Tag 2 matches the Tag the header editor is opened with.
    QCOMPARE(d->BitBtn1->property("Tag").toInt(), 2);
    QVERIFY(!d->pb0->isVisible());
    // FrmLuru exists hidden while the dialog lives, with its connection on zhtj.mdb. Deleting the
    // dialog clears the pointer.
    QVERIFY(FrmLuru);
    QCOMPARE(FrmLuru->Tag, 0);
    QVERIFY(!FrmLuru->isVisible());
    QCOMPARE(FrmLuru->ADOConnZHTJ.file(), f.folder.file(QStringLiteral("zhtj.mdb")));
    delete f.dialog;
    f.dialog = nullptr;
    QVERIFY(!FrmLuru);
}

void TestSurveyReport::checksInTheirOrder_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    const QString badYear = QStringLiteral("您填写的年份不对");
    // The year is checked before the header: with no header at all, "abc" still gets the year
    // message. 2000 and 3000 pass the year check and only then fail on the header, while 1999 and
    // 3001 do not pass it.
    QTest::newRow("no survey rows leave the list empty")
        << QStringList{kHeaderRow} << "" << badYear;
    QTest::newRow("1999") << QStringList{kHeaderRow} << "1999" << badYear;
    QTest::newRow("3001") << QStringList{kHeaderRow} << "3001" << badYear;
    QTest::newRow("2007x") << QStringList{kHeaderRow} << "2007x" << badYear;
    QTest::newRow("bad year before the header") << QStringList() << "abc" << badYear;
    QTest::newRow("2000 without header") << QStringList() << "2000" << kHeaderMissing;
    QTest::newRow("3000 without header") << QStringList() << "3000" << kHeaderMissing;
}

void TestSurveyReport::checksInTheirOrder() {
    QFETCH(QStringList, sql);
    QFETCH(QString, year);
    QFETCH(QString, message);
    Fixture f(sql);
    // The header of the registry database does not count for the survey tables.
    f.main->AdoConnDatadll.exec(kHeaderRow);
    if (!year.isEmpty())
        f.dialog->cbReportYear->setEditText(year);
    f.run();
    QCOMPARE(f.shown(), QStringList{message});
    // A failed check opens no save dialog and hands nothing to the desktop.
    QCOMPARE(f.fileDialogs(), 0);
    QVERIFY(f.opened.isEmpty());
}

void TestSurveyReport::headerSetThroughTheEditorLetsTheRunProceed() {
    Fixture f({row("2007", "A", false, 1)});
    f.run();
    QCOMPARE(f.shown(), QStringList{kHeaderMissing});
    // The hook fills and saves the header editor when BitBtn1 opens it modally; the second run
    // then succeeds without adding a message.
    observation::setModalHook([](QWidget* window) {
        auto* editor = qobject_cast<TFrmPrintINFO*>(window);
        QVERIFY(editor);
        QCOMPARE(editor->Tag, 2);
        editor->edtLrdw->setText(QStringLiteral("水运局"));
        editor->edtdwfzr->setText(QStringLiteral("赵一"));
        editor->edtTjfzr->setText(QStringLiteral("钱二"));
        editor->edtLrr->setText(QStringLiteral("孙三"));
        editor->edtLxdh->setText(QStringLiteral("010-65292114"));
        editor->bbtnSaveClick();
    });
    QTest::mouseClick(f.dialog->BitBtn1, Qt::LeftButton);
    // The answer the scripted save dialog gives on the next run.
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.run();
    QCOMPARE(f.shown(), QStringList{kHeaderMissing});
    QCOMPARE(f.newFiles(f.folder.path()), QStringList{kOutput});
}

// Rows of another year stay out; each sheet lists its own kind, the last read at row 11; the
// typed file name is not used; the workbook opens on 综合6.
void TestSurveyReport::aYearOfBothKindsIsWrittenAndReadBack() {
    Fixture f({kHeaderRow, row("2007", "本地甲", false, 1), row("2007", kLongUnit, true, 2),
               row("2006", "另一年", false, 3), row("2007", "本地乙'港航'", false, 4),
               row("2007", "海事乙", true, 5)});
    // Surrounding spaces in the typed year are not an error.
    f.dialog->cbReportYear->setEditText(QStringLiteral(" 2007 "));
    QDir(f.folder.path()).mkdir(QStringLiteral("out"));
    const QString out = f.folder.file(QStringLiteral("out"));
    // The typed file name is ignored: the report lands in the chosen folder under the fixed name.
    f.prompt->fileAnswers.enqueue(out + QStringLiteral("/my own name.xls"));
    f.run();
    QCOMPARE(f.shown(), QStringList());
    QCOMPARE(f.fileDialogs(), 1);
    const QString path = out + u'/' + kOutput;
    QCOMPARE(f.newFiles(out), QStringList{kOutput});
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(!f.dialog->running());
    QVERIFY(f.dialog->isVisible());

    const QJsonObject back = testing::readBack(path);
    // The workbook is saved with the maritime sheet active.
    QCOMPARE(back[QStringLiteral("active")].toString(), reports::kSurveyMaritimeSheet);
    const auto local = testing::sheetValues(back, reports::kSurveyLocalSheet);
    const auto maritime = testing::sheetValues(back, reports::kSurveyMaritimeSheet);
    // On 综合5 the local rows run from row 11 with the later-read row first, and the footer follows
    // at row 13. On 综合6 the 50-character unit name is kept whole at row 12.
    const std::map<QString, QVariant> expected[] = {
        {{"F3", "2007年"},
         {"B5", "水运局"},
         {"A11", "本地乙'港航'"},
         {"H11", 4},
         {"Q11", 12.5},
         {"A12", "本地甲"},
         {"H12", 1},
         {"A13", "单位负责人：赵一"},
         {"E13", "钱二"},
         {"G13", "填表人：孙三"},
         {"J13", "联系电话：010-65292114"},
         {"N13", "报出日期：2008年3月5日"}},
        {{"F3", "2007年"},
         {"A11", "海事乙"},
         {"H11", 5},
         {"A12", kLongUnit},
         {"H12", 2},
         {"A13", "单位负责人：赵一"},
         {"N13", "报出日期：2008年3月5日"}},
    };
    int i = 0;
    for (const auto* sheet : {&local, &maritime}) {
        for (const auto& [address, value] : expected[i])
            QCOMPARE(sheet->count(address) ? sheet->at(address).toString() : QStringLiteral("-"),
                     value.toString());
        // Nothing of the other year and no data row below the footer.
        QCOMPARE(sheet->count(QStringLiteral("H14")), std::size_t(0));
        for (const auto& [address, value] : *sheet)
            QVERIFY2(value.toString() != QStringLiteral("另一年"), qPrintable(address));
        ++i;
    }
}

void TestSurveyReport::yearIsTheNumberRead_data() {
    QTest::addColumn<QString>("year");
    // Both inputs are read as the number 2007, so F3 shows "2007年".
    QTest::newRow("leading zero") << "02007";
    QTest::newRow("sign") << "+2007";
}

void TestSurveyReport::yearIsTheNumberRead() {
    QFETCH(QString, year);
    Fixture f({kHeaderRow, row("2007", "本地甲", false, 1)});
    f.dialog->cbReportYear->setEditText(year);
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.run();
    QCOMPARE(f.shown(), QStringList());
    QCOMPARE(f.newFiles(f.folder.path()), QStringList{kOutput});
    const auto local =
        testing::sheetValues(testing::readBack(f.folder.file(kOutput)), reports::kSurveyLocalSheet);
    QCOMPARE(local.at(QStringLiteral("F3")).toString(), QStringLiteral("2007年"));
    QCOMPARE(local.at(QStringLiteral("A11")).toString(), QStringLiteral("本地甲"));
}

void TestSurveyReport::replaceOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("agree");
    QTest::newRow("no writes nothing") << false;
    QTest::newRow("yes replaces the file") << true;
}

void TestSurveyReport::replaceOnlyWhenTheUserAgrees() {
    QFETCH(bool, agree);
    Fixture f({kHeaderRow, row("2007", "A", false, 1)});
    const QString path = f.folder.file(kOutput);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    // The first answer chooses the folder; the second answers the replace question, which names
    // the output file.
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.prompt->answers.enqueue(agree);
    f.run();
    QCOMPARE(f.prompt->messages.last().kind, testing::PromptMessage::Question);
    QVERIFY(f.prompt->messages.last().text.contains(kOutput));
    QCOMPARE(f.newFiles(f.folder.path()), QStringList{kOutput});
    QCOMPARE(f.opened.size(), agree ? 1 : 0);
    QFile now(path);
    QVERIFY(now.open(QIODevice::ReadOnly));
    // Declining leaves the old bytes and opens nothing; agreeing replaces the file and opens it.
    QCOMPARE(now.readAll() == QByteArray("an older report"), !agree);
    QVERIFY(!f.dialog->running());
}

// The run lasts until the workbook has been handed to the desktop: meanwhile a click with a bad
// year gets the year message, one with a good year the run message, and closing is refused.
void TestSurveyReport::runRefusesASecondRunAndClosing() {
    Fixture f({kHeaderRow, row("2007", "A", false, 1)});
    bool sawRunning = false;
    // Runs while the workbook is being handed to the desktop, so the run is still active. A bad
    // year gets the year message, a good year gets the busy message, and both close and Escape are
    // refused, giving four messages in that order.
    f.whileOpening = [&] {
        TFrmTjbb* d = f.dialog;
        sawRunning = d->running();
        QVERIFY(!d->pb0->isVisible());
        d->cbReportYear->setEditText(QStringLiteral("abc"));
        QTest::mouseClick(d->bbtnReport, Qt::LeftButton);
        d->cbReportYear->setEditText(QStringLiteral("2007"));
        QTest::mouseClick(d->bbtnReport, Qt::LeftButton);
        QVERIFY(!d->close());
        QTest::keyClick(d, Qt::Key_Escape);
    };
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.run();
    QVERIFY(sawRunning);
    QCOMPARE(f.shown(), (QStringList{"您填写的年份不对", "有其他报表正在生成中，请稍候！",
                                     "有报表正在生成中，不能关闭", "有报表正在生成中，不能关闭"}));
    QCOMPARE(f.fileDialogs(), 1);
    QCOMPARE(f.opened.size(), 1);
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!f.dialog->running());
    // Once the run is over, closing is allowed again.
    QVERIFY(f.dialog->FormCloseQuery());
}

void TestSurveyReport::errorEndsTheRunCleanly() {
    Fixture f({kHeaderRow, row("2007", "A", false, 1)});
    // Without the template the run fails: it shows one error prefixed with the report name, writes
    // no file, opens nothing and clears the running state.
    QVERIFY(QFile::remove(f.folder.file(QStringLiteral("Print2.xlsx"))));
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.run();
    QCOMPARE(f.shown().size(), 1);
    QVERIFY2(f.shown()[0].startsWith(QStringLiteral("综合报表5—6生成失败：")),
             qPrintable(f.shown()[0]));
    QCOMPARE(f.prompt->messages.last().kind, testing::PromptMessage::Error);
    QVERIFY(!f.dialog->running());
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.newFiles(f.folder.path()), QStringList());
    QVERIFY(f.dialog->FormCloseQuery());
}

// A summary database that is no database: its own failure once, not the missing-header
// message after it.
void TestSurveyReport::unreadableSummaryDatabaseGivesOneMessage() {
    Fixture f({kHeaderRow, row("2007", "A", false, 1)});
    // The main window's summary connection is dropped before zhtj.mdb is overwritten with 4096
    // bytes of 'x'. The run then shows only the read failure, and no save dialog follows.
    f.main->ADOConnZHTJ.disconnect();
    QFile zhtj(f.folder.file(QStringLiteral("zhtj.mdb")));
    QVERIFY(zhtj.open(QIODevice::WriteOnly | QIODevice::Truncate));
    zhtj.write(QByteArray(4096, 'x'));
    zhtj.close();
    f.run();
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("读取报送单位信息失败：\n数据库文件“zhtj.mdb”读写失败："
                                        "文件不是本程序的数据库文件，或已损坏")});
    QCOMPARE(f.fileDialogs(), 0);
}

void TestSurveyReport::openerOfTheMenu() {
    Fixture f({row("2007", "A", false, 1)});
    QStringList seen;
    // Records the Tag and selected year of the dialog the menu's opener shows modally: expected
    // Tag 3 and year 2007.
    observation::setModalHook([&](QWidget* window) {
        auto* d = qobject_cast<TFrmTjbb*>(window);
        QVERIFY(d);
        seen << QStringLiteral("%1 %2").arg(d->Tag).arg(d->cbReportYear->currentText());
    });
    observation::open(observation::Window::ReportDialog, {f.main.get(), 3});
    QCOMPARE(seen, QStringList{"3 2007"});
    QCOMPARE(f.shown(), QStringList());
}

// The desktop's opener starts and finds no program for the workbook: the run does not end
// silently, it says where the saved tables are.
void TestSurveyReport::desktopThatCannotOpenTheReportIsToldWhereItIs() {
    Fixture f({kHeaderRow, row("2007", "本地甲", false, 1)});
    // A fake xdg-open records each call. The run must show the saved path in an information
    // message instead of ending silently, and must still leave the output file in place.
    testing::FakeOpenerProgram opener({"xdg-open"}, 3);
    f.dialog->cbReportYear->setEditText(QStringLiteral("2007"));
    f.prompt->fileAnswers.enqueue(f.folder.file(QStringLiteral("x.xlsx")));
    f.run();
    const QString path = f.folder.file(kOutput);
    QCOMPARE(opener.calls(), QStringList{"xdg-open " + path});
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("报表已保存为“%1”，但无法用电子表格程序打开。").arg(path)});
    QCOMPARE(f.prompt->messages.last().icon, platform::PromptIcon::Information);
    QCOMPARE(f.newFiles(f.folder.path()), QStringList{kOutput});
    QVERIFY(!f.dialog->running());
}

QTEST_MAIN(TestSurveyReport)
#include "tst_surveyreport.moc"
