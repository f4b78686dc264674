// The data browser: the search by year and by month, the records of a task, the deletion of
// a task (all or nothing) and of a record, and the export of the record grid into a workbook.
#include "fakeopener.h"
#include "observation/databrowser.h"
#include "observation/windows/tfrmdata.h"
#include "observation/windows/tfrmdata_grids.h"
#include "platform/desktop.h"
#include "platform/filefailure.h"
#include "platform/spreadsheet.h"
#include "screenscope.h"
#include "tst_browser_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Three tasks: one in 2006 and two in 2007; records around the first 2007 task's edges.
struct Browser : testing::SectionFixture {
    // Builds section "A" at a fixed "now", by default 2007-12-15 09:00. The tasks are added out of
    // date order, so the task grid's ascending order comes from the browser and not from
    // insertion. The 2007-03-05 task runs from its slot 9 to slot 8 of 2007-03-06. The records
    // just outside those bounds, and the two inside whose codes the grid leaves out, test which
    // rows show and which rows a task deletion removes.
    explicit Browser(const QDateTime& now = QDateTime(QDate(2007, 12, 15), QTime(9, 0)))
        : SectionFixture({QStringLiteral("A")}, now) {
        addTask("2006-05-10", 9, "2006-05-11", 8, 1);
        addTask("2007-08-01", 1, "2007-08-02", 24, 2);
        addTask("2007-03-05", 9, "2007-03-06", 8, 1);
        addRecord("2006-05-10", 12);
        addRecord("2007-03-05", 8);         // the slot before the start
        addRecord("2007-03-05", 9, 11, 3);  // the start slot
        addRecord("2007-03-05", 20, 0, 1);  // no ship type of code 0
        addRecord("2007-03-05", 21, 11, 6); // a size code of the tributary set only
        addRecord("2007-03-06", 8, 21, 5);  // the end slot
        addRecord("2007-03-06", 9);         // the slot after the end
        addRecord("2007-08-02", 24);
    }

    // The caller owns the window. Showing it lets the tests check maximised state, visibility and
    // clicks on the grids as a user would see them.
    std::unique_ptr<TFrmData> open() {
        auto window = std::make_unique<TFrmData>(&main);
        window->show();
        return window;
    }

    // Reads the first value of the query's result through the fixture's scalar, as an integer, for
    // counting rows straight from the database.
    int count(const QString& sql) { return scalar(sql).toInt(); }
};

// Start dates of the task grid's rows in model order, so a comparison checks both which tasks were
// found and that they are sorted by start.
QStringList startsOf(const TFrmData& w) {
    QStringList out;
    for (const observation::BrowserTask& t : w.taskModel()->tasks())
        out.append(t.startDate);
    return out;
}

// "date slot size" of each row of the record grid, in grid order.
QStringList recordsOf(const TFrmData& w) {
    QStringList out;
    const BrowserRecordModel* m = w.recordModel();
    for (int row = 0; row < m->rowCount(); ++row) {
        QStringList cells;
        // Only columns 1, 2 and 5 are read, so the comparisons depend on date, slot and size and
        // on nothing else the grid shows.
        for (int column : {1, 2, 5})
            cells.append(m->index(row, column).data().toString());
        out.append(cells.join(u' '));
    }
    return out;
}

// Every item of the box in list order, whatever text is typed in its edit field.
QStringList itemsOf(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// The two records the grid shows for the 2007-03-05 task, newest first. Slot 8 of 03-05 and slot 9
// of 03-06 fall outside the task, and slots 20 and 21 of 03-05 carry codes the grid leaves out, so
// only the two edge slots remain.
const QStringList kFirst2007Task = {"2007-03-06 07~08 ≥180", "2007-03-05 08~09 50～90"};

} // namespace

// Each slot builds its own fixture and window, so no state passes between tests. Each _data slot
// supplies the rows for the slot of the same name.
class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCurrentYear_data();
    void opensOnTheCurrentYear();
    void searchTakesTheBoxesOfItsMode_data();
    void searchTakesTheBoxesOfItsMode();
    void clickingATaskShowsItsRecords();
    void deletesATaskWithItsRecords_data();
    void deletesATaskWithItsRecords();
    void aFailedTaskDeletionKeepsItsRecords();
    void deletesTheCurrentRecord_data();
    void deletesTheCurrentRecord();
    void deletesTheRecordTheUserSelected();
    void exportWritesTheGridIntoAWorkbook();
    void exportWritesExactlyTheRowsShown();
    void exportIsHeardWhileSaving();
    void aFailedSaveSaysWhy();
    void aFailedReadStopsTheExportAndSaysWhy();
    void exportOfAnEmptyGridWritesTheTitles();
    void exportTellsWhereTheWorkbookIsWhenTheDesktopCannotOpenIt();
    void exportNamesATemporaryFolderItCannotUse_data();
    void exportNamesATemporaryFolderItCannotUse();
    void gridsShowTitlesAndDatesWhole_data();
    void gridsShowTitlesAndDatesWhole();
};

// The month box follows today's month, zero padded: December gives "12" and January gives "01",
// while the year box stays 2007 in both rows.
void TestBrowser::opensOnTheCurrentYear_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("month");

    QTest::newRow("December") << QDate(2007, 12, 15) << "12";
    QTest::newRow("January") << QDate(2007, 1, 2) << "01";
}

// Opening runs the year search at once. The year lists hold the distinct task years, 2006 and
// 2007. The year-mode box starts on the current year and the month-mode box on the first year.
// Only the year-mode box is enabled.
void TestBrowser::opensOnTheCurrentYear() {
    QFETCH(QDate, today);
    QFETCH(QString, month);

    Browser b(QDateTime(today, QTime(9, 0)));
    auto w = b.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("浏览观测数据"));
    QCOMPARE(itemsOf(w->edtYear), (QStringList{"2006", "2007"}));
    QCOMPARE(itemsOf(w->edtYear1), (QStringList{"2006", "2007"}));
    QCOMPARE(w->edtYear->currentText(), QStringLiteral("2007"));
    QCOMPARE(w->edtYear1->currentText(), QStringLiteral("2006"));
    QCOMPARE(w->cbMonth->currentText(), month);
    QVERIFY(w->rbYear->isChecked());
    QVERIFY(w->edtYear->isEnabled());
    QVERIFY(!w->edtYear1->isEnabled());
    QVERIFY(!w->cbMonth->isEnabled());
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QCOMPARE(w->SectionCdlx, 1);
    QCOMPARE(w->SectionCxlx, 1);

    QCOMPARE(startsOf(*w), (QStringList{"2007-03-05", "2007-08-01"}));
    QCOMPARE(recordsOf(*w), kFirst2007Task);
    // The 2007-08-01 task runs from slot 1 to slot 24 of the next day, two days of 24 slots, so
    // its third column reads 48.
    QCOMPARE(w->taskModel()->data(w->taskModel()->index(1, 2), Qt::DisplayRole).toInt(), 48);
    // Start slot 9 of the first task is shown as the hour range it ends, "08~09".
    QCOMPARE(w->taskModel()->data(w->taskModel()->index(0, 1), Qt::DisplayRole).toString(),
             QStringLiteral("08~09"));
    QCOMPARE(b.prompt->messages.size(), 0);
}

// The starts column lists the tasks the search must find. The single entry "refused" marks a
// search that is turned down with a message and leaves the grid as it was.
void TestBrowser::searchTakesTheBoxesOfItsMode_data() {
    QTest::addColumn<bool>("byMonth");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("monthYear");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("starts"); // {"refused"}: the grid stays as it was

    QTest::newRow("a year") << false << "2006"
                            << ""
                            << "" << QStringList{"2006-05-10"};
    // A shorter year matches every start that begins with it, so "200" finds all three tasks.
    // "20071" behaves as "2007" because the box takes four characters.
    QTest::newRow("part of a year") << false << "200"
                                    << ""
                                    << "" << QStringList{"2006-05-10", "2007-03-05", "2007-08-01"};
    QTest::newRow("year box holds four characters")
        << false << "20071"
        << ""
        << "" << QStringList{"2007-03-05", "2007-08-01"};
    QTest::newRow("blanks around year and month") << true << ""
                                                  << " 2006 "
                                                  << " 05 " << QStringList{"2006-05-10"};
    QTest::newRow("no year") << false << "  "
                             << "2007"
                             << "03" << QStringList{"refused"};
    // An apostrophe finds nothing and raises no error, so typed text cannot break the query.
    QTest::newRow("an apostrophe") << false << "20'7"
                                   << ""
                                   << "" << QStringList{};
    QTest::newRow("a month") << true << ""
                             << "2007"
                             << "03" << QStringList{"2007-03-05"};
    // Month "3" finds nothing: the month is matched as typed, without padding, while blanks around
    // year and month are trimmed.
    QTest::newRow("a month typed without its zero") << true << "2007"
                                                    << "2007"
                                                    << "3" << QStringList{};
    QTest::newRow("no month") << true << "2007"
                              << "2007"
                              << "" << QStringList{"refused"};
    QTest::newRow("no month-mode year") << true << "2007"
                                        << " "
                                        << "08" << QStringList{"refused"};
    QTest::newRow("year of the other mode ignored") << true << ""
                                                    << "2006"
                                                    << "05" << QStringList{"2006-05-10"};
}

void TestBrowser::searchTakesTheBoxesOfItsMode() {
    QFETCH(bool, byMonth);
    QFETCH(QString, year);
    QFETCH(QString, monthYear);
    QFETCH(QString, month);
    QFETCH(QStringList, starts);

    Browser b;
    auto w = b.open();
    // Switching the mode searches at once with the boxes as they stand.
    (byMonth ? w->rbYearMonth : w->rbYear)->setChecked(true);
    // Captured after the mode switch has already searched, so a refused search must leave exactly
    // this list.
    const QStringList before = startsOf(*w);
    // Cleared so that only the messages of the find click are counted.
    b.prompt->messages.clear();
    w->edtYear->setEditText(year);
    w->edtYear1->setEditText(monthYear);
    w->cbMonth->setEditText(month);
    w->bbtnFind->click();

    if (starts == QStringList{"refused"}) {
        QCOMPARE(b.prompt->texts(), QStringList{observation::kSearchConditionMissing});
        QCOMPARE(startsOf(*w), before);
        return;
    }
    QCOMPARE(b.prompt->messages.size(), 0);
    QCOMPARE(startsOf(*w), starts);
    // The record grid is open only when the search found at least one task.
    QCOMPARE(w->recordModel()->isOpen(), !starts.isEmpty());
}

void TestBrowser::clickingATaskShowsItsRecords() {
    Browser b;
    auto w = b.open();
    const QModelIndex second = w->taskModel()->index(1, 0);
    // A table view takes mouse events on its viewport, so the click goes there at the centre of
    // the second task's first cell.
    QTest::mouseClick(w->dbgt_t_gcdatetime->viewport(), Qt::LeftButton, {},
                      w->dbgt_t_gcdatetime->visualRect(second).center());
    QCOMPARE(recordsOf(*w), QStringList{"2007-08-02 23~24 0～30"});
    // Keys move between tasks as well.
    w->dbgt_t_gcdatetime->setFocus();
    // Up from the second task selects the first, and its records replace those of the second.
    QTest::keyClick(w->dbgt_t_gcdatetime, Qt::Key_Up);
    QCOMPARE(recordsOf(*w), kFirst2007Task);
}

void TestBrowser::deletesATaskWithItsRecords_data() {
    testing::addYesNoRows();
}

void TestBrowser::deletesATaskWithItsRecords() {
    QFETCH(bool, yes);

    Browser b;
    auto w = b.open();
    // The prompt answers its next question with the row's value. Each delete question uses one
    // queued answer.
    b.prompt->answers.enqueue(yes);
    w->btnDeleteAll->click();
    QCOMPARE(b.prompt->messages.first().text, observation::kDeleteTaskQuestion);
    QCOMPARE(b.prompt->messages.first().icon, platform::PromptIcon::Information);

    if (!yes) {
        // All three tasks and all eight records of the fixture remain after a "no".
        QCOMPARE(b.count("select count(*) from t_gcdatetime"), 3);
        QCOMPARE(b.count("select count(*) from t_qvclgcb"), 8);
        QCOMPARE(startsOf(*w), (QStringList{"2007-03-05", "2007-08-01"}));
        return;
    }
    QCOMPARE(b.count("select count(*) from t_gcdatetime where StartDate = '2007-03-05'"), 0);
    // Every record of the task went, shown or not; those outside it stay.
    QCOMPARE(b.count("select count(*) from t_qvclgcb where gcrq like '2007-03%'"), 2);
    QCOMPARE(b.count("select count(*) from t_qvclgcb"), 4);
    QCOMPARE(startsOf(*w), QStringList{"2007-08-01"});
    QCOMPARE(recordsOf(*w), QStringList{"2007-08-02 23~24 0～30"});

    // The last task of the search: both grids empty.
    b.prompt->answers.enqueue(true);
    w->btnDeleteAll->click();
    QCOMPARE(w->taskModel()->rowCount(), 0);
    QCOMPARE(w->recordModel()->rowCount(), 0);
    QVERIFY(!w->recordModel()->isOpen());
    // Nothing left to delete: no question.
    const qsizetype asked = b.prompt->messages.size();
    w->btnDeleteAll->click();
    w->btnDelete->click();
    QCOMPARE(b.prompt->messages.size(), asked);
}

void TestBrowser::aFailedTaskDeletionKeepsItsRecords() {
    Browser b;
    // The trigger makes every deletion from the task table abort, as a SQLite raise(abort) does.
    b.db().exec("create trigger keep_tasks before delete on t_gcdatetime "
                "begin select raise(abort, 'locked'); end");
    auto w = b.open();
    b.prompt->answers.enqueue(true);
    w->btnDeleteAll->click();
    QCOMPARE(b.prompt->messages.last().kind, testing::PromptMessage::Error);
    QVERIFY(b.prompt->last().startsWith(QStringLiteral("删除观测任务失败")));
    QCOMPARE(b.count("select count(*) from t_gcdatetime"), 3);
    // The record count stays at 8 although only the task rows refuse deletion, so the deletion of
    // the task and its records stands or falls as one.
    QCOMPARE(b.count("select count(*) from t_qvclgcb"), 8);
    QCOMPARE(recordsOf(*w), kFirst2007Task);
}

void TestBrowser::deletesTheCurrentRecord_data() {
    testing::addYesNoRows();
}

void TestBrowser::deletesTheCurrentRecord() {
    QFETCH(bool, yes);

    Browser b;
    auto w = b.open();
    // The current record is the grid's first, the newest.
    b.prompt->answers.enqueue(yes);
    w->btnDelete->click();
    QCOMPARE(b.prompt->messages.first().text, observation::kDeleteRecordQuestion);
    QCOMPARE(b.prompt->messages.first().icon, platform::PromptIcon::Information);
    // A "yes" removes exactly one row, 8 to 7. The grid then keeps only the older record, and the
    // task grid is unchanged either way.
    QCOMPARE(b.count("select count(*) from t_qvclgcb"), yes ? 7 : 8);
    QCOMPARE(recordsOf(*w), yes ? QStringList{kFirst2007Task[1]} : kFirst2007Task);
    QCOMPARE(startsOf(*w), (QStringList{"2007-03-05", "2007-08-01"}));
}

// The grid reads its rows a page at a time; the record deleted is the one of the selected row.
void TestBrowser::deletesTheRecordTheUserSelected() {
    Browser b;
    auto w = b.open();
    QCOMPARE(recordsOf(*w), kFirst2007Task);
    // Row 1 is the older record, 2007-03-05 slot 9, not the current-by-default first row.
    w->dbgt_qvclgcb->setCurrentIndex(w->recordModel()->index(1, 0));
    b.prompt->answers.enqueue(true);
    w->btnDelete->click();
    QCOMPARE(recordsOf(*w), QStringList{kFirst2007Task[0]});
    // The deleted database row is the 2007-03-05 slot-9 record of the selected grid row, and
    // nothing else goes.
    QCOMPARE(b.count("select count(*) from t_qvclgcb where gcrq = '2007-03-05' and sddm = 9"), 0);
    QCOMPARE(b.count("select count(*) from t_qvclgcb"), 7);
}

// "sheet row: date slot observer" of the data rows of an exported workbook.
QStringList exportedRows(const QString& file) {
    // Row 1 holds the titles. Reading stops at the first row whose column 1 is empty, and columns
    // 2, 3 and 7 are date, slot and observer.
    platform::Workbook book = platform::Workbook::openTemplate(file);
    QStringList rows;
    for (int row = 2; book.cell(row, 1).isValid(); ++row)
        rows.append(QStringList{book.cell(row, 2).toString(), book.cell(row, 3).toString(),
                                book.cell(row, 7).toString()}
                        .join(u' '));
    return rows;
}

// The export writes the rows of the grid as the user sees them, newest first across the pages
// it reads: not a record saved after the grid was shown, not one deleted from it.
void TestBrowser::exportWritesExactlyTheRowsShown() {
    Browser b;
    testing::TemporaryFolderScope temporary;
    // 1200 more records on the first task, in slots 10 to 19 by turn, each with a numbered
    // observer, so the grid spans many pages.
    for (int i = 0; i < 1200; ++i)
        b.addRecord("2007-03-05", 10 + i % 10, 11, 1, QStringLiteral("观测员%1").arg(i));
    QList<QUrl> opened;
    platform::setDesktopOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto w = b.open();
    // 1200 added plus the 2 shown before gives 1202 rows.
    QCOMPARE(w->recordModel()->rowCount(), 1202);
    b.prompt->answers.enqueue(true);
    w->btnDelete->click(); // the newest, 观测员1199
    // Saved after the grid was shown, so it must not reach the workbook.
    b.addRecord("2007-03-05", 12, 11, 1, QStringLiteral("后来者"));
    w->btnExport->click();
    platform::setDesktopOpener({});
    // The one message is the deletion question; the export raised none.
    QCOMPARE(b.prompt->messages.size(), 1);
    QCOMPARE(opened.size(), 1);
    const QStringList rows = exportedRows(opened.first().toLocalFile());
    QFile::remove(opened.first().toLocalFile());

    QStringList expected;
    // Record i sits in slot 10 + i % 10, shown as the hour before it to that slot. For example, i
    // = 1198 is slot 18, "17~18". The newest comes first and 1199 is missing, and the two original
    // records close the list.
    for (int i = 1198; i >= 0; --i)
        expected.append(QStringLiteral("2007-03-05 %1~%2 观测员%3")
                            .arg(9 + i % 10, 2, 10, QChar(u'0'))
                            .arg(10 + i % 10, 2, 10, QChar(u'0'))
                            .arg(i));
    expected += QStringList{"2007-03-06 07~08 王五", "2007-03-05 08~09 王五"};
    QCOMPARE(rows.size(), expected.size());
    QCOMPARE(rows, expected);
    // The bar's range is the rows shown plus one, here 1201 + 1, as it is 4 + 1 in the export test
    // with four rows.
    QCOMPARE(w->pgb->maximum(), 1201 + 1);
}

// The window hears the export row by row and again while the workbook is saved, so that it
// can stay alive through a long save.
void TestBrowser::exportIsHeardWhileSaving() {
    Browser b;
    for (int i = 0; i < 5000; ++i)
        b.addRecord("2007-03-05", 10 + i % 10);
    QTemporaryDir folder;
    // The opener accepts every workbook, so nothing is opened and the test sees only the export.
    platform::setDesktopOpener([](const QUrl&) { return true; });
    observation::RecordGrid grid;
    // The grid is opened straight on the bounds of the 2007-03-05 task, without a window, so the
    // callback sees every reported row.
    grid.open(b.db(), {"2007-03-05", 9, "2007-03-06", 8}, 1, 1);
    // The last sheet row, since row 1 holds the titles and the data starts at row 2.
    const int last = grid.count() + 1;
    QList<int> heard;
    QCOMPARE(observation::exportRecords(grid, folder.filePath(QStringLiteral("export.xlsx")),
                                        [&](int row) { heard.append(row); }),
             QString());
    platform::setDesktopOpener({});
    QCOMPARE(heard.first(), 2);
    // Rows 2 to last − 1 fill indices 0 to last − 3, each heard once in order, so the first report
    // of the last row lands at index last − 2.
    QCOMPARE(heard.indexOf(last), last - 2); // the rows in order
    // The last row is reported more than twice, the repeats coming while the workbook is saved.
    QVERIFY2(heard.count(last) > 2, qPrintable(QString::number(heard.count(last))));
}

// A workbook that cannot be saved is told with the file and the cause, not only that it failed.
void TestBrowser::aFailedSaveSaysWhy() {
    Browser b;
    QTemporaryDir folder;
    // The folder "gone" does not exist, so saving fails with ENOENT.
    const QString path = folder.filePath(QStringLiteral("gone/export.xlsx"));
    observation::RecordGrid grid;
    grid.open(b.db(), {"2007-03-05", 9, "2007-03-06", 8}, 1, 1);
    // The message is the export failure text, a line break, then the file failure naming the path
    // and cause.
    QCOMPARE(observation::exportRecords(grid, path),
             observation::kExportCreateFailed + u'\n' +
                 platform::fileFailureText(QStringLiteral("无法保存工作簿"), path, ENOENT));
}

// The records cannot be read once the export starts: no workbook, and the cause on a line of
// its own under what failed.
void TestBrowser::aFailedReadStopsTheExportAndSaysWhy() {
    Browser b;
    testing::TemporaryFolderScope temporary;
    auto w = b.open();
    QCOMPARE(recordsOf(*w), kFirst2007Task);
    // The table is renamed after the grid is shown, so reads during the export fail but the
    // window's state was built beforehand.
    b.db().exec("alter table t_qvclgcb rename to t_moved");
    w->btnExport->click();
    // The temporary folder stays empty: a failed read leaves no partial workbook.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(b.prompt->messages.size(), 1);
    const QStringList lines = b.prompt->texts().first().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("读取观测数据失败，未能导出："));
    QVERIFY2(lines.size() == 2 && lines.last().contains(QStringLiteral("t_qvclgcb")),
             qPrintable(b.prompt->texts().first()));
    // The export button is usable again after the failure.
    QVERIFY(w->btnExport->isEnabled());
}

// The workbook is named after the section and the shown task's dates, in the temporary
// folder.
void TestBrowser::exportWritesTheGridIntoAWorkbook() {
    Browser b;
    testing::TemporaryFolderScope temporary;
    QList<QUrl> opened;
    platform::setDesktopOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto w = b.open();
    // These two records appear only after the task is clicked again, which reloads the grid to
    // four rows.
    b.addRecord("2007-03-05", 10, 12, 2);
    b.addRecord("2007-03-05", 11, 12, 2);
    w->dbgt_gcdatetimeCellClick(0);
    QCOMPARE(w->recordModel()->rowCount(), 4);
    w->btnExport->click();
    platform::setDesktopOpener({});

    QCOMPARE(b.prompt->messages.size(), 0);
    QCOMPARE(opened.size(), 1);
    const QString file = opened.first().toLocalFile();
    // The name is section, fixed text, start date, "至" and end date, with an ".xlsx" extension.
    QCOMPARE(file, temporary.path() + QStringLiteral("/A观测数据2007-03-05至2007-03-06.xlsx"));
    platform::Workbook book = platform::Workbook::openTemplate(file);
    QFile::remove(file);
    QStringList titles;
    for (int column = 1; column <= 12; ++column)
        titles.append(book.cell(1, column).toString());
    // Eleven titles come from the browser's list, and the twelfth column is empty.
    QCOMPARE(titles, observation::kBrowserRecordTitles + QStringList{QString()});
    // Newest first, the route number as a number.
    QStringList newest;
    for (int column = 1; column <= 10; ++column)
        newest.append(book.cell(2, column).toString());
    // The newest row is the slot-11 record just added, shown as "10~11".
    QCOMPARE(newest, (QStringList{"A", "2007-03-05", "10~11", "上水", "普通货船", "30～50", "王五",
                                  "晴", "一级", "目测"}));
    QCOMPARE(book.cell(2, 11), QVariant(2.0));
    QCOMPARE(book.cell(5, 2).toString(), QStringLiteral("2007-03-05"));
    QVERIFY(!book.cell(6, 1).isValid());
    // Eleven columns and 1 + 4 rows give A1:K5.
    QCOMPARE(book.dimension(), QStringLiteral("A1:K5"));
    QVERIFY(!w->pgb->isVisible());
    // The bar is hidden after export but keeps its range of rows plus one: 4 + 1.
    QCOMPARE(w->pgb->maximum(), 5);
    QVERIFY(w->btnExport->isEnabled());
}

void TestBrowser::exportOfAnEmptyGridWritesTheTitles() {
    Browser b;
    testing::TemporaryFolderScope temporary;
    QList<QUrl> opened;
    platform::setDesktopOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto w = b.open();
    // No task starts in 1999, so the search leaves the record model closed.
    w->edtYear->setEditText("1999");
    w->bbtnFind->click();
    QVERIFY(!w->recordModel()->isOpen());
    w->btnExport->click();
    platform::setDesktopOpener({});
    QCOMPARE(opened.size(), 1);
    // With no task shown, the name carries no dates.
    QCOMPARE(opened.first().toLocalFile(), temporary.path() + QStringLiteral("/A观测数据.xlsx"));
    platform::Workbook book = platform::Workbook::openTemplate(opened.first().toLocalFile());
    QFile::remove(opened.first().toLocalFile());
    // The workbook holds only the title row.
    QCOMPARE(book.dimension(), QStringLiteral("A1:K1"));
}

// The desktop's opener starts and finds no program for the workbook: the user learns where it
// is, an ordinary file under a readable name; another export of the same task keeps the
// first.
void TestBrowser::exportTellsWhereTheWorkbookIsWhenTheDesktopCannotOpenIt() {
    Browser b;
    testing::TemporaryFolderScope temporary;
    // The opener program records each command line it is given, so the test can compare both
    // calls.
    testing::FakeOpenerProgram opener({"gio"}, 2);
    auto w = b.open();
    w->btnExport->click();
    // A second export of the same task takes a "(2)" suffix rather than replacing the first file.
    w->btnExport->click();
    const QString first =
        temporary.path() + QStringLiteral("/A观测数据2007-03-05至2007-03-06.xlsx");
    const QString second =
        temporary.path() + QStringLiteral("/A观测数据2007-03-05至2007-03-06(2).xlsx");
    QCOMPARE(opener.calls(), (QStringList{"gio open " + first, "gio open " + second}));
    const QString notice = QStringLiteral("观测数据已保存为“%1”，但无法用电子表格程序打开。");
    // One notice per export, each naming its own file, both with the information icon.
    QCOMPARE(b.prompt->texts(), (QStringList{notice.arg(first), notice.arg(second)}));
    QCOMPARE(b.prompt->messages.first().icon, platform::PromptIcon::Information);
    for (const QString& file : {first, second})
        QCOMPARE(platform::Workbook::openTemplate(file).dimension(), QStringLiteral("A1:K3"));
    // Readable as any file the user makes, not by its owner alone.
    QFile plain(temporary.path() + QStringLiteral("/plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(QFileInfo(first).permissions(), plain.permissions());
    QVERIFY(!w->pgb->isVisible());
    QVERIFY(w->btnExport->isEnabled());
}

void TestBrowser::exportNamesATemporaryFolderItCannotUse_data() {
    // The two causes are a path with nothing at it and a path with a plain file in place of the
    // folder.
    QTest::addColumn<bool>("plainFile"); // a file where the folder should be, else nothing
    QTest::addColumn<QString>("cause");
    QTest::newRow("no such folder") << false << QStringLiteral("文件或文件夹不存在");
    QTest::newRow("a file in its place") << true << QStringLiteral("路径中有一项不是文件夹");
}

// The temporary folder the user set (TMPDIR) cannot take the workbook: the message names that
// folder, and nothing is written anywhere else in its stead.
void TestBrowser::exportNamesATemporaryFolderItCannotUse() {
    QFETCH(bool, plainFile);
    QFETCH(QString, cause);
    Browser b;
    testing::TemporaryFolderScope scope;
    const QString folder = scope.path() + QStringLiteral("/临时");
    if (plainFile) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // TMPDIR points at the folder that cannot be used, so the export must fail there instead of
    // falling back elsewhere.
    qputenv("TMPDIR", QFile::encodeName(folder));
    QList<QUrl> opened;
    platform::setDesktopOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto w = b.open();
    w->btnExport->click();
    platform::setDesktopOpener({});
    // Anything opened is removed before the comparison, so a failing run leaves no workbook
    // behind.
    for (const QUrl& url : opened)
        QFile::remove(url.toLocalFile());
    QCOMPARE(opened, QList<QUrl>());
    QCOMPARE(
        b.prompt->texts(),
        QStringList{
            observation::kExportCreateFailed + u'\n' +
            QStringLiteral("无法在临时文件夹“%1”中建立临时工作簿文件：%2").arg(folder, cause)});
    QCOMPARE(b.prompt->messages.first().icon, platform::PromptIcon::Information);
    // The scope folder holds at most the plain file the test made, so no workbook was written
    // beside it.
    QCOMPARE(QDir(scope.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             plainFile ? QStringList{QStringLiteral("临时")} : QStringList());
    QVERIFY(!w->pgb->isVisible());
    QVERIFY(w->btnExport->isEnabled());
}

void TestBrowser::gridsShowTitlesAndDatesWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

// The font grows with the screen; so must the columns and rows, or texts are cut short.
void TestBrowser::gridsShowTitlesAndDatesWhole() {
    QFETCH(QSize, screen);
    // The scope holds the given screen size for as long as it lives, which covers the window built
    // below.
    const testing::ScreenScope scope(screen);
    Browser b;
    auto w = b.open();
    for (QTableView* grid : {w->dbgt_t_gcdatetime, w->dbgt_qvclgcb}) {
        // A row must be at least six pixels taller than a line of the grid's font.
        QVERIFY(grid->rowHeight(0) >= grid->fontMetrics().height() + 6);
        const QFontMetrics header(grid->horizontalHeader()->font());
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
            // Every visible title must fit its column with eight pixels to spare, at each screen
            // size.
            QVERIFY2(header.horizontalAdvance(title) + 8 <= grid->columnWidth(column),
                     qPrintable(title));
        }
    }
    const QString start = w->taskModel()->tasks().first().startDate;
    // The first task's start date must fit whole in the first column of the task grid.
    QVERIFY(QFontMetrics(w->dbgt_t_gcdatetime->font()).horizontalAdvance(start) + 8 <=
            w->dbgt_t_gcdatetime->columnWidth(0));
}

// Builds a main that runs every private slot of the class; including the moc file compiles the
// Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
