// The report dialog in its summary and annex modes: what it shows, the checks in their order,
// the save dialog that chooses only the folder, the replace question, the run state that
// refuses a second run and closing, errors that end the run cleanly, the annex run's passes,
// and the opener of each mode.
#include "fakeopener.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "platform/spreadsheet.h"
#include "reportdialogprobe.h"
#include "reportfixture.h"
#include "reports/annexreport.h"
#include "reports/reportoutput.h"
#include "reports/summaryreport.h"
#include "reports/windows/tfrmprintinfo.h"
#include "reports/windows/tfrmtjbb.h"
#include "reports/windows/windowregistration.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// The fixed summary output name. The year and month come from the fixture's clock, and the name
// typed in the save dialog is never used.
const QString kOutput = QStringLiteral("2024-03综合报表1—3.xlsx");
const QString kHeaderMissing = QStringLiteral("您没有设置报送单位信息，不能生成!");

// The probe base supplies shown(), fileDialogs(), opened and prompt, which every test reads.
struct Fixture : testing::ReportDialogProbe {
    testing::ReportFolder folder;
    // The fixed time makes the default year 2024 and month 03, and makes the report date
    // 2024年3月5日.
    testing::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};
    std::unique_ptr<TFrmMain> main;
    // Every value pb0 takes, in order.
    QList<int> progress;
    TFrmTjbb* dialog = nullptr;

    // withHeader writes the registry header row, and tag chooses the mode (1 annex, 2 summary).
    // withTasks adds three tasks on section A, one in 2023 and two in March 2024, plus records on
    // 2024-03-01. The annex year list, 2024 and 2023, comes from these tasks.
    explicit Fixture(bool withHeader = true, int tag = 2, bool withTasks = true) {
        folder.addSection("A", testing::sectionInfo(testing::kMainStream, 1, 1));
        if (withTasks) {
            folder.addTask("A", "2023-07-01", 1);
            folder.addTask("A", "2024-03-01", 1);
            folder.addTask("A", "2024-03-02", 1);
            folder.addRecords("A", "2024-03-01", QStringLiteral("上水"), 11, 3, 2);
        }
        if (withHeader)
            folder.setPrintInfo("某省航道局", "钱局长", "孙统计", "周填表", "0571-87654321");
        main = std::make_unique<TFrmMain>(folder.path());
        main->FormShow();
        // As the picker leaves it for the annex tables.
        main->ADOConn.pointAt(folder.file("A.mdb"));
        reports::registerWindows();
        dialog = new TFrmTjbb(main.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Tag is set before show(). The tests expect different year lists for tags 1 and 2.
        dialog->Tag = tag;
        // The connection is made before show() and before any run, so the first value, 0, is
        // caught.
        QObject::connect(dialog->pb0, &QProgressBar::valueChanged,
                         [this](int v) { progress.append(v); });
        dialog->show();
    }
    // Deletes the dialog before the members are destroyed, so it goes before main, its parent.
    ~Fixture() { delete dialog; }
    // Files of the folder other than those the fixture put there.
    QStringList newFiles() const {
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        // These five files are what the fixture's folder holds before a run. What remains is the
        // output and anything a run left behind.
        for (const char* known : {"Data.dll", "zhtj.mdb", "Print1.xlsx", "PrintHZ.xlsx", "A.mdb"})
            files.removeAll(QString::fromUtf8(known));
        return files;
    }
};

} // namespace

class TestReportDialog : public QObject {
    Q_OBJECT

private slots:
    void summaryModeShows();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void headerSetThroughTheEditorLetsTheRunProceed();
    void writesIntoTheChosenFolderUnderTheFixedName();
    void cancelledSaveDialogChangesNothing();
    void replaceOnlyWhenTheUserAgrees_data();
    void replaceOnlyWhenTheUserAgrees();
    void errorsEndTheRunCleanly_data();
    void errorsEndTheRunCleanly();
    void sectionFileTakenAwayIsSaidToBeGone_data();
    void sectionFileTakenAwayIsSaidToBeGone();
    void unusableFolderIsRefusedBeforeTheRun_data();
    void unusableFolderIsRefusedBeforeTheRun();
    void unreadableHeaderGivesOneMessage();
    void runRefusesASecondRunAndClosing();
    void annexModeShows();
    void annexRunRebuildsTheMonthAndFillsTheSheetsOfTheType();
    void annexModeWithoutTasksRefusesUntilAYearIsTyped();
    void yearIsTheNumberRead_data();
    void yearIsTheNumberRead();
    void typedYearIsNotCompleted_data();
    void typedYearIsNotCompleted();
    void openerByMode();
    void desktopThatCannotOpenTheReportIsToldWhereItIs_data();
    void desktopThatCannotOpenTheReportIsToldWhereItIs();
    void folderOfTheReportsNameIsToldWithoutAQuestion_data();
    void folderOfTheReportsNameIsToldWithoutAQuestion();
    void saveNeverReplacesAFolder();
    void dateBoxesHoldStillDuringARun_data();
    void dateBoxesHoldStillDuringARun();
};

// The summary years run from 2006 through 2039, which is 34 items, with 2024 and 03 chosen from
// the clock. The month list holds 12 fixed, non-editable items. BitBtn1 is visible in this mode
// only, since annexModeShows finds it hidden, and pb0 stays hidden until a run.
void TestReportDialog::summaryModeShows() {
    Fixture f;
    TFrmTjbb* d = f.dialog;
    QCOMPARE(d->windowTitle(), QStringLiteral("生成统计报表"));
    QCOMPARE(d->cbReportYear->count(), 34);
    QCOMPARE(d->cbReportYear->itemText(0), QStringLiteral("2006"));
    QCOMPARE(d->cbReportYear->itemText(33), QStringLiteral("2039"));
    QCOMPARE(d->cbReportYear->currentText(), QStringLiteral("2024"));
    QCOMPARE(d->cbReportMonth->currentText(), QStringLiteral("03"));
    QCOMPARE(d->cbReportMonth->count(), 12);
    QVERIFY(!d->cbReportMonth->isEditable());
    QCOMPARE(d->Label7->text(), QStringLiteral("选择报表生成年月"));
    QVERIFY(d->BitBtn1->isVisible());
    QVERIFY(d->cbReportMonth->isVisible());
    QVERIFY(!d->pb0->isVisible());
}

// The year is checked before the header: "abc" without a header still gets the year message. 2000
// and 3000 pass on to the header check, while 1999, 3001 and empty text fail, so the accepted
// range is 2000 through 3000.
void TestReportDialog::checksInTheirOrder_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("withHeader");
    QTest::addColumn<QString>("message");
    const QString badYear = QStringLiteral("您填写的年份不对");
    QTest::newRow("1999") << "1999" << true << badYear;
    QTest::newRow("3001") << "3001" << true << badYear;
    QTest::newRow("abc") << "abc" << true << badYear;
    QTest::newRow("empty") << "" << true << badYear;
    QTest::newRow("abc before the header") << "abc" << false << badYear;
    QTest::newRow("2000 reaches the header check") << "2000" << false << kHeaderMissing;
    QTest::newRow("3000 reaches the header check") << "3000" << false << kHeaderMissing;
}

// Either check stops the run before the save dialog opens.
void TestReportDialog::checksInTheirOrder() {
    QFETCH(QString, year);
    QFETCH(bool, withHeader);
    QFETCH(QString, message);
    Fixture f(withHeader);
    f.dialog->cbReportYear->setEditText(year);
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{message});
    QCOMPARE(f.fileDialogs(), 0);
}

// The first click is refused for the missing header. The modal hook then takes the place of the
// editor's modal run. It checks that BitBtn1 opened the print-info editor on the registry (Tag 1),
// then fills it and saves.
void TestReportDialog::headerSetThroughTheEditorLetsTheRunProceed() {
    Fixture f(false);
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{kHeaderMissing});
    observation::setModalHook([](QWidget* window) {
        auto* editor = qobject_cast<TFrmPrintINFO*>(window);
        QVERIFY(editor);
        QCOMPARE(editor->Tag, 1);
        editor->edtLrdw->setText(QStringLiteral("某省航道局"));
        editor->edtdwfzr->setText(QStringLiteral("钱局长"));
        editor->edtTjfzr->setText(QStringLiteral("孙统计"));
        editor->edtLrr->setText(QStringLiteral("周填表"));
        editor->edtLxdh->setText(QStringLiteral("0571-87654321"));
        editor->bbtnSaveClick();
    });
    QTest::mouseClick(f.dialog->BitBtn1, Qt::LeftButton);
    // The save answer is queued before the second click. shown() still lists only the first
    // message, so the second run shows none and writes kOutput.
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{kHeaderMissing});
    QVERIFY(QFileInfo::exists(f.folder.file(kOutput)));
}

// The name typed in the save dialog is not used; the run ends at 50 of 120 and shows the
// saved workbook on its first sheet; no other file is left in the folder.
void TestReportDialog::writesIntoTheChosenFolderUnderTheFixedName() {
    Fixture f;
    f.prompt->fileAnswers.enqueue(f.folder.file("my own name.xls"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList());
    // Only the fixed name is new, so no file under the typed name and no temporary file is left.
    QCOMPARE(f.newFiles(), QStringList{kOutput});
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(f.folder.file(kOutput))});
    // The bar starts at 0, its second value is 10, it ends at 50 and never goes down.
    QCOMPARE(f.progress.first(), 0);
    QCOMPARE(f.progress[1], 10);
    QCOMPARE(f.progress.last(), 50);
    QVERIFY(std::is_sorted(f.progress.begin(), f.progress.end()));
    // After the run the bar is hidden, the run state has ended and the dialog stays open for
    // another run.
    QVERIFY(!f.dialog->pb0->isVisible());
    QVERIFY(!f.dialog->running());
    QVERIFY(f.dialog->isVisible());

    platform::Workbook book = platform::Workbook::openTemplate(f.folder.file(kOutput));
    QCOMPARE(book.activeSheet(), reports::summaryTitles()[0]);
    book.selectSheet(reports::summaryTitles()[0]);
    // Row 12 of the first summary sheet holds section A.
    QCOMPARE(book.cell(12, QStringLiteral("B")), QVariant(QStringLiteral("A")));
    // Two records of class 3 (factor 1.0) over the two days of the month's tasks.
    QCOMPARE(book.cell(12, QStringLiteral("E")), QVariant(1.0));
    // The head's name is taken from the registry header row set by the fixture.
    QCOMPARE(book.cell(13, QStringLiteral("A")), QVariant(QStringLiteral("单位负责人：钱局长")));
    // The report date comes from the fixed clock.
    QCOMPARE(book.cell(6, QStringLiteral("B")),
             QVariant(QStringLiteral("报出日期： 2024年3月5日")));
}

// No save answer is queued, so the one save dialog is cancelled. The sentinel tj_avgcx row for
// 2024-03, with avgUpstdcx 7, must survive, which shows that nothing is recomputed before a folder
// is chosen.
void TestReportDialog::cancelledSaveDialogChangesNothing() {
    Fixture f;
    f.main->ADOConn.pointAt(f.folder.file("A.mdb"));
    f.main->ADOConn.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgUpstdcx) values "
                         "('2024-03', 0, 11, 7)");
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.fileDialogs(), 1);
    QCOMPARE(f.shown(), QStringList());
    QCOMPARE(f.newFiles(), QStringList());
    QVERIFY(f.opened.isEmpty());
    QVERIFY(f.progress.isEmpty());
    platform::DbQuery q(f.main->ADOConn, "select count(*) from tj_avgcx where avgUpstdcx = 7");
    q.next();
    QCOMPARE(q.integer(0), 1);
}

void TestReportDialog::replaceOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("agree");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

// A file already has the output name. The question must name the file. "Yes" writes the report
// over it: more than 100 bytes where the old content was 15, and the report is opened. "No" keeps
// the old file and opens nothing.
void TestReportDialog::replaceOnlyWhenTheUserAgrees() {
    QFETCH(bool, agree);
    Fixture f;
    QFile old(f.folder.file(kOutput));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older report");
    old.close();
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    f.prompt->answers.enqueue(agree);
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.prompt->messages.last().kind, testing::PromptMessage::Question);
    QVERIFY(f.prompt->messages.last().text.contains(kOutput));
    QCOMPARE(f.newFiles(), QStringList{kOutput});
    QCOMPARE(f.opened.size(), agree ? 1 : 0);
    QCOMPARE(QFileInfo(f.folder.file(kOutput)).size() > 100, agree);
}

void TestReportDialog::errorsEndTheRunCleanly_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing template") << "missing template"
                                      << "找不到模板文件";
    QTest::newRow("damaged template") << "damaged template"
                                      << "无法打开工作簿文件";
    QTest::newRow("section file gone") << "section gone"
                                       << "找不到数据库文件";
}

// The error's own text after a sentence saying what failed; the run state and the bar end,
// no file is left under the output name nor beside it, and the dialog takes another run.
void TestReportDialog::errorsEndTheRunCleanly() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Fixture f;
    const QString templ = f.folder.file("PrintHZ.xlsx");
    // The three faults are: the template removed, the template overwritten with bytes that start
    // with "PK" but are no workbook, or the section file A.mdb removed.
    if (fault == "missing template") {
        QVERIFY(QFile::remove(templ));
    } else if (fault == "damaged template") {
        QFile file(templ);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK not a workbook");
    } else {
        QVERIFY(QFile::remove(f.folder.file("A.mdb")));
    }
    f.prompt->fileAnswers.enqueue(f.folder.path() + "x.xlsx");
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    // Exactly one message, shown as an error. It starts with the failure sentence and contains the
    // error's own text.
    QCOMPARE(f.shown().size(), 1);
    QVERIFY2(f.shown()[0].startsWith(QStringLiteral("统计报表生成失败：")),
             qPrintable(f.shown()[0]));
    QVERIFY2(f.shown()[0].contains(message), qPrintable(f.shown()[0]));
    QCOMPARE(f.prompt->messages.last().kind, testing::PromptMessage::Error);
    QVERIFY(!f.dialog->running());
    QVERIFY(!f.dialog->pb0->isVisible());
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.newFiles(), QStringList());
    // Closing is allowed again.
    QVERIFY(f.dialog->FormCloseQuery());
}

void TestReportDialog::sectionFileTakenAwayIsSaidToBeGone_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("moved to another folder") << "moved";
}

// The annex dialog has read the section when its file is taken away: the run stops saying the
// file is gone, not that it is read-only.
void TestReportDialog::sectionFileTakenAwayIsSaidToBeGone() {
    QFETCH(QString, how);
    // Annex mode, which needs no header.
    Fixture f(false, 1);
    // The year list was read from the section, so the dialog had read A.mdb before it was taken
    // away.
    QCOMPARE(f.dialog->cbReportYear->currentText(), QStringLiteral("2024"));
    const QString section = f.folder.file("A.mdb");
    if (how == "moved") {
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("elsewhere")));
        QVERIFY(QFile::rename(section, f.folder.path() + QStringLiteral("elsewhere/A.mdb")));
    } else {
        QVERIFY(QFile::remove(section));
    }
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    // The whole message must match, naming A.mdb and saying the file was moved or deleted.
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral(
                 "统计报表生成失败：数据库文件“A.mdb”读写失败：数据库文件已被移走或删除")});
    QVERIFY(!f.dialog->running());
    QVERIFY(!f.dialog->pb0->isVisible());
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.newFiles(), QStringList());
}

void TestReportDialog::unusableFolderIsRefusedBeforeTheRun_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder missing") << "missing"
                                    << "文件或文件夹不存在";
    QTest::newRow("a file in place of the folder") << "file"
                                                   << "路径中有一项不是文件夹";
}

// The chosen folder is checked before anything is computed, and the user hears which folder
// and why, once.
void TestReportDialog::unusableFolderIsRefusedBeforeTheRun() {
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    Fixture f;
    // The 报表 folder does not exist, and for "file" a plain file is created at that path.
    const QString folder = f.folder.path() + QStringLiteral("报表");
    if (fault == "file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    f.prompt->fileAnswers.enqueue(folder + QStringLiteral("/x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("报表不能保存到文件夹“%1”：%2").arg(folder, cause)});
    // Shown with the Information icon. No progress value means nothing was computed.
    QCOMPARE(f.prompt->messages.last().icon, platform::PromptIcon::Information);
    QVERIFY(f.progress.isEmpty());
    QVERIFY(!f.dialog->running());
    QVERIFY(f.opened.isEmpty());
}

// A registry whose header table cannot be read gives its own failure, in Chinese, and not the
// missing-header message after it.
void TestReportDialog::unreadableHeaderGivesOneMessage() {
    Fixture f;
    // Dropping the header table makes the registry unreadable where the run reads the header.
    f.main->AdoConnDatadll.exec(QStringLiteral("drop table t_PrintInfo"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("读取报送单位信息失败：\n数据库文件“Data.dll”读写失败："
                                        "数据库中缺少表“t_Printinfo”")});
    // The read failure stops the run before the save dialog.
    QCOMPARE(f.fileDialogs(), 0);
}

// Events run during the run: a click with a bad year gets the year message, a click with a
// good one the run message, and closing is refused; the run then ends as usual.
void TestReportDialog::runRefusesASecondRunAndClosing() {
    Fixture f;
    bool sawRunning = false;
    // The zero timer fires while the run processes events, so the clicks and closes inside it meet
    // a dialog that is running. The bad year is refused with the year message even then, the good
    // year gets the run message, and both close() and Escape are refused. That gives four messages
    // in that order.
    QTimer::singleShot(0, f.dialog, [&] {
        TFrmTjbb* d = f.dialog;
        sawRunning = d->running();
        QVERIFY(d->pb0->isVisible());
        d->cbReportYear->setEditText(QStringLiteral("abc"));
        QTest::mouseClick(d->bbtnReport, Qt::LeftButton);
        d->cbReportYear->setEditText(QStringLiteral("2024"));
        QTest::mouseClick(d->bbtnReport, Qt::LeftButton);
        QVERIFY(!d->close());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QVERIFY(sawRunning);
    QCOMPARE(f.shown(), (QStringList{"您填写的年份不对", "有其他报表正在生成中，请稍候！",
                                     "有报表正在生成中，不能关闭", "有报表正在生成中，不能关闭"}));
    // The clicks made during the run opened no second save dialog, and the first run still wrote
    // its output.
    QCOMPARE(f.fileDialogs(), 1);
    QCOMPARE(f.newFiles(), QStringList{kOutput});
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!f.dialog->running());
}

// The annex years come from section A's tasks, newest first: 2024, then 2023. BitBtn1 is hidden in
// this mode.
void TestReportDialog::annexModeShows() {
    Fixture f(false, 1);
    TFrmTjbb* d = f.dialog;
    QCOMPARE(d->cbReportYear->count(), 2);
    QCOMPARE(d->cbReportYear->itemText(0), QStringLiteral("2024"));
    QCOMPARE(d->cbReportYear->itemText(1), QStringLiteral("2023"));
    QCOMPARE(d->cbReportYear->currentText(), QStringLiteral("2024"));
    QCOMPARE(d->cbReportMonth->currentText(), QStringLiteral("03"));
    QCOMPARE(d->Label7->text(), QStringLiteral("选择报表生成年月"));
    QVERIFY(!d->BitBtn1->isVisible());
}

// No header is needed; the three tables are rebuilt whole day and per slot, tj_avg is left
// alone; the main-stream sheets 附表1, 2 and 5 are filled, the others keep the template's.
void TestReportDialog::annexRunRebuildsTheMonthAndFillsTheSheetsOfTheType() {
    Fixture f(false, 1);
    platform::DbConnection& db = f.main->ADOConn;
    // Two sentinels with the value 99: the tj_avg row must survive, and the tj_avgcxcd row must be
    // gone because that table is rebuilt for the month.
    db.exec("insert into tj_avg (YearMonth, sddm, avgThrough) values ('2024-03', 0, 99)");
    db.exec("insert into tj_avgcxcd (YearMonth, sddm, cddm, cxdm, avgUpcxcd) values "
            "('2024-03', 5, 3, 11, 99)");
    const QString output = QStringLiteral("2024-03报表制度附表1—6.xlsx");
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xls"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList());
    QCOMPARE(f.newFiles(), QStringList{output});
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(f.folder.file(output))});
    // The annex run ends the bar at 120, where the summary run ends at 50.
    QCOMPARE(f.progress.last(), 120);
    QVERIFY(!f.dialog->pb0->isVisible());
    QVERIFY(!f.dialog->running());

    const auto count = [&db](const QString& sql) {
        platform::DbQuery q(db, sql);
        q.next();
        return q.integer(0);
    };
    QCOMPARE(count("select count(*) from tj_avg where avgThrough = 99"), 1);
    QCOMPARE(count("select count(*) from tj_avgcxcd where avgUpcxcd = 99"), 0);
    for (const char* table : {"tj_avgcx", "tj_avgcd", "tj_avgcxcd"}) {
        const QString t = QString::fromLatin1(table);
        QVERIFY(count("select count(*) from " + t + " where YearMonth = '2024-03' and sddm = 24") >
                0);
        QVERIFY(count("select count(*) from " + t + " where YearMonth = '2024-03' and sddm = 0") >
                0);
    }

    // Two records of type 11, class 3 (factor 1.0), in slot 3 of the first of two days.
    platform::Workbook book = platform::Workbook::openTemplate(f.folder.file(output));
    QCOMPARE(book.activeSheet(), reports::annexTitles()[0]);
    // Each entry gives an index into annexTitles, a row, a column and the expected value. An empty
    // QVariant means an empty cell, and sheets 0, 1 and 4 are 附表1, 2 and 5.
    const struct {
        int sheet;
        int row;
        const char* column;
        QVariant value;
    } cells[] = {
        {0, 2, "I", QStringLiteral("2024-03")},
        {0, 10, "D", 1.0},
        {0, 13, "D", 1.0},
        {0, 14, "D", 0.0},
        {0, 10, "N", 0.0},
        {1, 9, "G", 1.0},
        {1, 12, "G", 1.0},
        {4, 15, "F", 1.0},
        {4, 13, "F", 0.0},
        {2, 3, "G", {}},
        {2, 9, "E", {}},
        {3, 2, "G", {}},
        {5, 13, "F", {}},
        {0, 35, "T", QStringLiteral("2024年3月5日")},
    };
    for (const auto& c : cells) {
        book.selectSheet(reports::annexTitles()[c.sheet]);
        QCOMPARE(book.cell(c.row, QString::fromLatin1(c.column)), c.value);
    }
}

// Without tasks the year list and the edit text are empty, so the first click gets the year
// message. Once 2024 is typed the run goes on without a further message and writes the annex file.
void TestReportDialog::annexModeWithoutTasksRefusesUntilAYearIsTyped() {
    Fixture f(false, 1, false);
    QCOMPARE(f.dialog->cbReportYear->count(), 0);
    QCOMPARE(f.dialog->cbReportYear->currentText(), QString());
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{"您填写的年份不对"});
    f.dialog->cbReportYear->setEditText(QStringLiteral("2024"));
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{"您填写的年份不对"});
    QCOMPARE(f.newFiles(), QStringList{QStringLiteral("2024-03报表制度附表1—6.xlsx")});
}

void TestReportDialog::yearIsTheNumberRead_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("output");
    const QString annex = QStringLiteral("2024-03报表制度附表1—6.xlsx");
    // "02024" and "+2024" both read as the number 2024, so the output name is the same as for
    // "2024".
    QTest::newRow("annex, leading zero") << 1 << "02024" << annex;
    QTest::newRow("annex, sign") << 1 << "+2024" << annex;
    QTest::newRow("summary, leading zero") << 2 << "02024" << kOutput;
    QTest::newRow("summary, sign") << 2 << "+2024" << kOutput;
}

// The year check reads the text as a number; the run, its statistics keys, the sheets and
// the file name use that number, never the characters typed.
void TestReportDialog::yearIsTheNumberRead() {
    QFETCH(int, tag);
    QFETCH(QString, year);
    QFETCH(QString, output);
    Fixture f(true, tag);
    f.dialog->cbReportYear->setEditText(year);
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList());
    QCOMPARE(f.newFiles(), QStringList{output});

    platform::DbConnection& db = f.main->ADOConn;
    db.pointAt(f.folder.file("A.mdb"));
    // Only the key "2024-03" appears, never one built from the typed text.
    platform::DbQuery q(db, "select distinct YearMonth from tj_avgcx");
    QStringList keys;
    while (q.next())
        keys << q.text(0);
    QCOMPARE(keys, QStringList{"2024-03"});

    platform::Workbook book = platform::Workbook::openTemplate(f.folder.file(output));
    if (tag == 1) {
        book.selectSheet(reports::annexTitles()[0]);
        QCOMPARE(book.cell(2, QStringLiteral("I")), QVariant(QStringLiteral("2024-03")));
        QCOMPARE(book.cell(10, QStringLiteral("D")), QVariant(1.0));
    } else {
        book.selectSheet(reports::summaryTitles()[0]);
        QCOMPARE(book.cell(12, QStringLiteral("E")), QVariant(1.0));
    }
}

void TestReportDialog::typedYearIsNotCompleted_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("annex") << 1;
    QTest::newRow("summary") << 2;
}

// A typed "2" stays "2" and is refused; the list never completes it to a year of its own.
void TestReportDialog::typedYearIsNotCompleted() {
    QFETCH(int, tag);
    Fixture f(true, tag);
    // The dialog is made active so the key clicks reach the year box.
    QApplication::setActiveWindow(f.dialog);
    QVERIFY(QTest::qWaitForWindowActive(f.dialog));
    f.dialog->cbReportYear->setEditText(QString());
    f.dialog->cbReportYear->setFocus();
    QTest::keyClicks(f.dialog->cbReportYear, QStringLiteral("2"));
    QCOMPARE(f.dialog->cbReportYear->currentText(), QStringLiteral("2"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList{"您填写的年份不对"});
    QCOMPARE(f.fileDialogs(), 0);
}

// The hook records each opened dialog's Tag and year count. Tag 2 gives the 34 summary years, tag
// 1 on section "A" gives A's two task years, and tag 3 gives none.
void TestReportDialog::openerByMode() {
    Fixture f;
    QStringList seen;
    observation::setModalHook([&](QWidget* window) {
        auto* d = qobject_cast<TFrmTjbb*>(window);
        QVERIFY(d);
        seen << QStringLiteral("%1 %2").arg(d->Tag).arg(d->cbReportYear->count());
    });
    observation::open(observation::Window::ReportDialog, {f.main.get(), 2});
    observation::open(observation::Window::ReportDialog, {f.main.get(), 1, "A"});
    // The survey tables list the years of the summary database, which holds none here.
    observation::open(observation::Window::ReportDialog, {f.main.get(), 3});
    QCOMPARE(seen, (QStringList{"2 34", "1 2", "3 0"}));
    QCOMPARE(f.shown(), QStringList());
    // A Tag without a mode opens nothing.
    observation::open(observation::Window::ReportDialog, {f.main.get(), 4});
    QCOMPARE(seen.size(), 3);
    // The unknown Tag shows the not-yet-provided message instead.
    QCOMPARE(f.shown(), QStringList{observation::kNotYetProvided});
}

void TestReportDialog::desktopThatCannotOpenTheReportIsToldWhereItIs_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("output");
    QTest::newRow("annex") << 1 << QStringLiteral("2024-03报表制度附表1—6.xlsx");
    QTest::newRow("summary") << 2 << kOutput;
}

// The desktop's opener starts and finds no program for the workbook: the run does not end
// silently, it says where the saved report is.
void TestReportDialog::desktopThatCannotOpenTheReportIsToldWhereItIs() {
    QFETCH(int, tag);
    QFETCH(QString, output);
    Fixture f(true, tag);
    // The fake desktop opener program records its calls, and the test expects a single "gio open"
    // call on the saved path.
    testing::FakeOpenerProgram opener({"gio"}, 2);
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    const QString path = f.folder.file(output);
    QCOMPARE(opener.calls(), QStringList{"gio open " + path});
    // The message gives the saved path with the Information icon, and the report stays in the
    // folder.
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("报表已保存为“%1”，但无法用电子表格程序打开。").arg(path)});
    QCOMPARE(f.prompt->messages.last().icon, platform::PromptIcon::Information);
    QCOMPARE(f.newFiles(), QStringList{output});
    QVERIFY(!f.dialog->running());
}

void TestReportDialog::folderOfTheReportsNameIsToldWithoutAQuestion_data() {
    // Uses the same rows, one per mode, with each mode's output name.
    desktopThatCannotOpenTheReportIsToldWhereItIs_data();
}

// A folder stands where the report would go. A folder is never replaced, so there is nothing
// to ask: the user hears what is in the way before any run starts, and the folder stays.
void TestReportDialog::folderOfTheReportsNameIsToldWithoutAQuestion() {
    QFETCH(int, tag);
    QFETCH(QString, output);
    Fixture f(true, tag);
    const QString path = f.folder.file(output);
    // A folder is created under the output name before the run.
    QVERIFY(QDir().mkdir(path));
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(f.dialog->bbtnReport, Qt::LeftButton);
    // One information message, no progress and no run. The folder is still a folder afterwards.
    QCOMPARE(f.shown(),
             QStringList{QStringLiteral("报表不能保存为“%1”：同名的文件夹已存在").arg(path)});
    QCOMPARE(f.prompt->messages.last().kind, testing::PromptMessage::Information);
    QCOMPARE(f.prompt->messages.last().icon, platform::PromptIcon::Information);
    QVERIFY(f.progress.isEmpty());
    QVERIFY(!f.dialog->running());
    QVERIFY(f.opened.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
}

// The writer itself refuses a folder in the way (one may appear after the question), with the
// cause, and leaves it as it was.
void TestReportDialog::saveNeverReplacesAFolder() {
    testing::ReportFolder folder;
    const QString path = folder.file(kOutput);
    // The folder gets a child so it is not empty. After the refusal the child must still be there.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/内容")));
    platform::Workbook book = platform::Workbook::createEmpty();
    // saveReplacing must throw a SpreadsheetError. Returning normally fails the test.
    try {
        reports::saveReplacing(book, path);
        QFAIL("saved over a folder");
    } catch (const platform::SpreadsheetError& e) {
        QCOMPARE(e.text(), QStringLiteral("无法保存工作簿“%1”：同名的文件夹已存在").arg(path));
    }
    QVERIFY(QFileInfo(path + QStringLiteral("/内容")).isDir());
}

void TestReportDialog::dateBoxesHoldStillDuringARun_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("annex tables") << 1;
    QTest::newRow("summary tables") << 2;
}

// The progress bar has a room of its own: the prompt and the date boxes stay where they are
// before, during and after a run, and the bar covers none of them.
void TestReportDialog::dateBoxesHoldStillDuringARun() {
    QFETCH(int, tag);
    Fixture f(true, tag);
    TFrmTjbb* d = f.dialog;
    QVERIFY(QTest::qWaitForWindowExposed(d));
    const QList<QWidget*> watched{d->Label7, d->cbReportYear, d->Label8, d->cbReportMonth,
                                  d->Label9};
    // The layout is activated first so the geometries read are current.
    const auto places = [d, &watched] {
        d->layout()->activate();
        QList<QRect> out;
        for (QWidget* w : watched)
            out.append(w->geometry());
        return out;
    };
    const QList<QRect> before = places();
    QList<QRect> during;
    QRect bar;
    // The zero timer fires during the run, while pb0 is shown, and records the places and the bar.
    QTimer::singleShot(0, d, [&] {
        QVERIFY(d->pb0->isVisible());
        during = places();
        bar = d->pb0->geometry();
    });
    f.prompt->fileAnswers.enqueue(f.folder.file("x.xlsx"));
    QTest::mouseClick(d->bbtnReport, Qt::LeftButton);
    QCOMPARE(f.shown(), QStringList());
    // The watched widgets are in the same places during and after the run.
    QCOMPARE(during, before);
    QCOMPARE(places(), before);
    QVERIFY(!bar.isEmpty());
    // The bar is not empty, overlaps none of the watched widgets and lies inside the dialog.
    for (const QRect& place : before)
        QVERIFY(!bar.intersects(place));
    QVERIFY(d->rect().contains(bar));
}

QTEST_MAIN(TestReportDialog)
#include "tst_reportdialog.moc"
