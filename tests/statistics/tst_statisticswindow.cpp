// The statistics window driven as a user drives it: the start state, every kind in every
// period mode computed and shown, the show-last path and its question, the guards of a run
// in progress, errors that leave the window usable, the kind and period choices, closing,
// and the hidden host of the report dialog.
#include "platform/database.h"
#include "platform/windows/messageboxprompt.h"
#include "programfolder.h"
#include "screenscope.h"
#include "scriptedprompt.h"
#include "sectionfixture.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/tfrmtj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using statistics::Panel;
using testing::StatisticsSection;

namespace {

// Direction names stored with each record; up feeds the upstream columns and down the downstream
// ones.
const QString up = QStringLiteral("上水");
const QString down = QStringLiteral("下水");

// A section with 70 ships of type 11, class 1 (factor 0.3) in May 2024 over tasks of 3 and
// 4 days: 30 upstream in slot 5, 40 downstream in slot 9; and a task in 2025.
struct Fixture {
    StatisticsSection s;
    testing::PromptScope prompt;
    // May 2024 is the clock's month, so cbMonth starts on 05, the month of the seeded records.
    testing::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    // A QPointer turns null if the window deletes itself, so the destructor's delete is harmless
    // after a close.
    QPointer<TFrmTj> w;

    // Without tasks the year lists stay empty, which the empty-year test needs.
    explicit Fixture(bool withTasks = true) {
        if (withTasks) {
            // The two May tasks give 3 + 4 = 7 days, the divisor of every average. The 2025 task
            // puts 2025 first in the year lists, so tests pick index 1 for 2024.
            s.addTask("2024-05-01", 3);
            s.addTask("2024-05-20", 4);
            s.addTask("2025-02-01", 1);
            // Arguments are date, slot, direction, type, class and count: 30 upstream ships in
            // slot 5, and 40 downstream in slot 9 below.
            s.addRecords("2024-05-02", 5, up, 11, 1, 30);
            s.addRecords("2024-05-21", 9, down, 11, 1, 40);
        }
        // The window uses the section's own connection, so closing it is visible on s.db.
        w = new TFrmTj(nullptr, &s.db);
        w->show();
    }
    ~Fixture() { delete w.data(); }

    QString cell(const QString& grid, int row, int column) {
        auto* g = w->findChild<ResultGrid*>(grid);
        return g->model()->data(g->model()->index(row, column)).toString();
    }
    int rows(const QString& grid) { return w->findChild<ResultGrid*>(grid)->model()->rowCount(); }
    // Returns the texts of monthBoxes in their order, which is the order of the boxes list in the
    // data rows.
    QStringList boxes() {
        QStringList out;
        for (QLineEdit* b : w->monthBoxes)
            out << b->text();
        return out;
    }
    // Lists the object names of panels that are not hidden, in panel index order and joined by
    // spaces, so a test compares the whole visible set at once.
    QString shownPanels() {
        QStringList out;
        for (int i = 0; i < statistics::kPanelCount; ++i)
            if (!w->panels[size_t(i)]->isHidden())
                out << w->panels[size_t(i)]->objectName();
        return out.join(u' ');
    }
    // The period is clicked first and the kind last, so the kind's handler sees the chosen period
    // when it picks the panel. In month mode, index 0 is the entry the tests call months and index
    // 5 is the single month 05.
    void choose(const QString& kind, const QString& mode) {
        if (mode == "year") {
            QTest::mouseClick(w->rbYear, Qt::LeftButton);
        } else {
            QTest::mouseClick(w->rbMonth, Qt::LeftButton);
            w->cbMonth->setCurrentIndex(mode == "months" ? 0 : 5);
        }
        QTest::mouseClick(w->findChild<QRadioButton*>(kind), Qt::LeftButton);
    }
    // With ckbLast checked the same click shows stored results instead of running.
    void start() { QTest::mouseClick(w->bbtnTJ, Qt::LeftButton); }
    // Sets the period controls without their click handlers.
    void setPeriod(const QString& mode) {
        (mode == "year" ? w->rbYear : w->rbMonth)->setChecked(true);
        w->cbMonth->setCurrentIndex(mode == "months" ? 0 : 5);
    }
};

// The screens a layout is tried on: the design screen, and larger fonts.
void screenRows() {
    // Each row gives the screen size that ScreenScope lays the window out for.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("design screen") << QSize(1024, 768);
    QTest::newRow("wide screen") << QSize(1600, 1000);
    QTest::newRow("tall screen") << QSize(1280, 1024);
}

} // namespace

class TstStatisticsWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void everyKindInEveryMode_data();
    void everyKindInEveryMode();
    void showLastAsksWhenNothingIsStored_data();
    void showLastAsksWhenNothingIsStored();
    void emptyYearListAsksForTheYear();
    void runInProgressRefusesStartAndClose_data();
    void runInProgressRefusesStartAndClose();
    void missingTableIsToldAndNothingIsDeleted();
    void runErrorShowsTheInformationIcon();
    void errorDuringARunLeavesTheWindowUsable();
    void damagedSectionIsToldAndKeepsItsResults_data();
    void damagedSectionIsToldAndKeepsItsResults();
    void malformedTaskYearIsRefusedBeforeAnyDelete();
    void kindChoiceShowsAndClearsItsPanel_data();
    void kindChoiceShowsAndClearsItsPanel();
    void periodChoiceSwitchesTheLists();
    void showLastCheckBoxSwitchesTheCaption();
    void choiceAreaKeepsItsPlaceWithEitherCaption_data();
    void choiceAreaKeepsItsPlaceWithEitherCaption();
    void closingDisconnectsTheSection();
    void hiddenHostRunsRoutinesAndPlans();
    void gridsShowWholeCaptionsAndValues_data();
    void gridsShowWholeCaptionsAndValues();
};

// Checks the defaults a freshly shown window has before any choice.
void TstStatisticsWindow::startState() {
    Fixture f;
    // The update runs after f.w was shown. The second window then shows that SectionCxlx and
    // SectionCdlx are read from t_yhxx at show time.
    f.s.db.exec("update t_yhxx set cxlx = 1, cdlx = 2");
    TFrmTj other(nullptr, &f.s.db);
    other.show();
    QCOMPARE(other.SectionCxlx, 1);
    QCOMPARE(other.SectionCdlx, 2);

    TFrmTj* w = f.w;
    QCOMPARE(w->rbMonth->text(), QStringLiteral("按月统计"));
    QCOMPARE(w->rbYear->text(), QStringLiteral("按年统计"));
    QVERIFY(w->rbMonth->isChecked());
    QVERIFY(w->rbavg->isChecked());
    QCOMPARE(w->rbavgSDCXCD->text(),
             QStringLiteral("分时段分船舶类型、船舶长度平均每天通过断面船舶流量"));
    // The year list holds one entry per task year, newest first: 2025, then 2024.
    QCOMPARE(w->edtYear->count(), 2);
    QCOMPARE(w->edtYear->currentText(), QStringLiteral("2025"));
    QCOMPARE(w->edtYear->itemText(1), QStringLiteral("2024"));
    QCOMPARE(w->edtYear1->currentText(), QStringLiteral("2025"));
    QVERIFY(!w->edtYear->isEditable());
    // In month mode the year-mode list is disabled.
    QVERIFY(!w->edtYear1->isEnabled());
    QCOMPARE(w->cbMonth->count(), 13);
    QCOMPARE(w->cbMonth->currentText(), QStringLiteral("05")); // the clock's month
    QCOMPARE(w->bbtnTJ->text(), QStringLiteral("开始统计"));
    QCOMPARE(w->bbtnCancel->text(), QStringLiteral("关闭"));
    QVERIFY(!w->ckbLast->isChecked());
    QVERIFY(w->pb0->isHidden());
    QCOMPARE(w->PieModeCX, 1);
    // Before any kind is chosen, all ten panels are visible. After a choice, one is.
    QCOMPARE(f.shownPanels(), QStringLiteral("PavgMonth PavgMonthSD PavgMonthYear "
                                             "PavgMonthYearSD PavgCX PavgCD PavgCXCD PavgSDCX "
                                             "PavgSDCD PavgSDCXCD"));
    for (const char* chart : {"CrtCX", "CrtCXSTD", "CrtCD", "Chart1", "Chart2", "Chart3", "Chart4",
                              "Chart6", "Chart7", "Chart10", "Chart11", "Chart12"})
        QVERIFY2(w->chartArea(chart), chart);
    QCOMPARE(f.prompt->texts(), QStringList());
}

// Each row names the kind and period to choose, the panel that must be the only one shown, the
// grid read, its row count, the row holding the data, and the expected trailing cells.
void TstStatisticsWindow::everyKindInEveryMode_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("grid"); // empty: the six boxes
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells"); // from the first value column on

    // Through 70 / 7 days, up 30 / 7, down 40 / 7; standard x 0.3. Shares of the only type
    // and class are 1. Slot 5 holds the upstream ships, slot 9 the downstream ones.
    const QStringList boxes{"10", "3", "4.29", "1.29", "5.71", "1.71"};
    // Grids round to three decimals: 30/7 = 4.2857 gives 4.286. Standard values are 0.3 times:
    // 4.286 x 0.3 = 1.2857 gives 1.286. The boxes above show two decimals.
    const QStringList all{"10", "3", "4.286", "1.286", "5.714", "1.714"};
    const QStringList type{"10",    "1", "3",     "1", "4.286", "1",
                           "1.286", "1", "5.714", "1", "1.714", "1"};
    const QStringList cls{"10", "1", "4.286", "1", "5.714", "1"};
    const QStringList pair{"10", "4.286", "5.714"};
    // Per slot, slot 5 holds only upstream ships, so through and up both read 30/7 and down is 0.
    const QStringList slotAll{"4.286", "1.286", "4.286", "1.286", "0", "0"};
    const QStringList slotType{"4.286", "1", "1.286", "1", "4.286", "1",
                               "1.286", "1", "0",     "0", "0",     "0"};
    const QStringList slotPair{"4.286", "4.286", "0"};

    const auto row = [](const char* name, const char* kind, const char* mode, const char* panel,
                        const char* grid, int rows, int row, const QStringList& cells) {
        QTest::newRow(name) << kind << mode << panel << grid << rows << row << cells;
    };
    row("avg month", "rbavg", "month", "PavgMonth", "", 0, 0, boxes);
    row("avg months", "rbavg", "months", "PavgMonthYear", "dbgtj_avg", 12, 4, all);
    row("avg year", "rbavg", "year", "PavgMonth", "", 0, 0, boxes);
    row("cx month", "rbavgCX", "month", "PavgCX", "dbgtj_avgcx", 1, 0, type);
    // Row counts follow the key counts: 9 types, 5 classes, 45 type-class pairs and 24 slots.
    // Months multiplies by 12, so 108 = 12 x 9, and May's first row is 4 x 9 = 36.
    row("cx months", "rbavgCX", "months", "PavgCX", "dbgtj_avgcx", 108, 36, type);
    row("cx year", "rbavgCX", "year", "PavgCX", "dbgtj_avgcx", 9, 0, type);
    row("cd month", "rbavgCD", "month", "PavgCD", "dbgtj_avgcd", 1, 0, cls);
    row("cd months", "rbavgCD", "months", "PavgCD", "dbgtj_avgcd", 60, 20, cls);
    row("cd year", "rbavgCD", "year", "PavgCD", "dbgtj_avgcd", 5, 0, cls);
    row("cxcd month", "rbavgCXCD", "month", "PavgCXCD", "dbgtj_avgcxcd", 1, 0, pair);
    row("cxcd months", "rbavgCXCD", "months", "PavgCXCD", "dbgtj_avgcxcd", 540, 180, pair);
    row("cxcd year", "rbavgCXCD", "year", "PavgCXCD", "dbgtj_avgcxcd", 45, 0, pair);
    // Slot 5 is row 4 of its 24 slots. Across months, row 100 = 4 x 24 + 4.
    row("sd month", "rbavgsd", "month", "PavgMonthYearSD", "dbgtj_avgSD", 24, 4, slotAll);
    row("sd months", "rbavgsd", "months", "PavgMonthYearSD", "dbgtj_avgSD", 288, 100, slotAll);
    row("sd year", "rbavgsd", "year", "PavgMonthYearSD", "dbgtj_avgSD", 24, 4, slotAll);
    row("sdcx month", "rbavgSDCX", "month", "PavgSDCX", "dbgtj_avgcxSD", 216, 36, slotType);
    // 2592 = 12 x 24 x 9. Row 900 = 4 x 216 + 36 is May, slot 5, first type.
    row("sdcx months", "rbavgSDCX", "months", "PavgSDCX", "dbgtj_avgcxSD", 2592, 900, slotType);
    row("sdcx year", "rbavgSDCX", "year", "PavgSDCX", "dbgtj_avgcxSD", 216, 36, slotType);
    row("sdcd month", "rbavgSDCD", "month", "PavgSDCD", "dbgtj_avgcdSD", 120, 20,
        QStringList{"4.286", "1", "4.286", "1", "0", "0"});
    row("sdcd months", "rbavgSDCD", "months", "PavgSDCD", "dbgtj_avgcdSD", 1440, 500,
        QStringList{"4.286", "1", "4.286", "1", "0", "0"});
    row("sdcd year", "rbavgSDCD", "year", "PavgSDCD", "dbgtj_avgcdSD", 120, 20,
        QStringList{"4.286", "1", "4.286", "1", "0", "0"});
    row("sdcxcd month", "rbavgSDCXCD", "month", "PavgSDCXCD", "dbgtj_avgcxcdSD", 1080, 180,
        slotPair);
    // 12960 = 12 x 24 x 45. Row 4500 = 4 x 1080 + 180 is May, slot 5, first pair.
    row("sdcxcd months", "rbavgSDCXCD", "months", "PavgSDCXCD", "dbgtj_avgcxcdSD", 12960, 4500,
        slotPair);
    row("sdcxcd year", "rbavgSDCXCD", "year", "PavgSDCXCD", "dbgtj_avgcxcdSD", 1080, 180, slotPair);
}

void TstStatisticsWindow::everyKindInEveryMode() {
    QFETCH(QString, kind);
    QFETCH(QString, mode);
    QFETCH(QString, panel);
    QFETCH(QString, grid);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(QStringList, cells);

    // Index 1 is 2024 in both lists, because the 2025 task sorts first. Year mode reads edtYear1
    // and the other modes read edtYear.
    Fixture f;
    if (mode == "year")
        f.w->edtYear1->setCurrentIndex(1);
    else
        f.w->edtYear->setCurrentIndex(1);
    f.choose(kind, mode);
    const auto shown = [&] {
        if (grid.isEmpty())
            return f.boxes();
        QStringList out;
        // The expected cells are the grid's last columns, so the leading key columns are skipped
        // by taking the column count minus the cell count.
        const int first =
            int(f.w->findChild<ResultGrid*>(grid)->query()->columns().size()) - int(cells.size());
        for (int c = 0; c < cells.size(); ++c)
            out << f.cell(grid, row, first + c);
        return out;
    };

    f.start();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(f.shownPanels(), panel);
    if (!grid.isEmpty())
        QCOMPARE(f.rows(grid), rows);
    QCOMPARE(shown(), cells);
    QVERIFY(f.w->pb0->isHidden());
    QVERIFY(!f.w->runInProgress());

    // The stored values come back without a run, after the kind choice cleared the panel.
    QTest::mouseClick(f.w->findChild<QRadioButton*>(kind), Qt::LeftButton);
    QTest::mouseClick(f.w->ckbLast, Qt::LeftButton);
    f.s.db.exec("delete from t_qvclgcb"); // a run now would store zeros
    // With ckbLast checked and no records left, matching cells can only come from the stored
    // results.
    f.start();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(shown(), cells);
}

// The month question follows a single-month choice. The year question follows the year and months
// modes. table is the result table that must gain rows only when the answer is yes.
void TstStatisticsWindow::showLastAsksWhenNothingIsStored_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("table");

    const QString month = QStringLiteral("没有所查月份统计结果,是否进行统计？");
    const QString year = QStringLiteral("没有所查年份统计结果,是否进行统计？");
    QTest::newRow("month, yes") << "rbavgCX"
                                << "month" << true << month << "tj_avgcx";
    QTest::newRow("month, no") << "rbavgCX"
                               << "month" << false << month << "tj_avgcx";
    QTest::newRow("boxes of a month, yes") << "rbavg"
                                           << "month" << true << month << "tj_avg";
    QTest::newRow("year, no") << "rbavgSDCD"
                              << "year" << false << year << "tj_Yearavgcd";
    QTest::newRow("months, yes") << "rbavgCXCD"
                                 << "months" << true << year << "tj_avgcxcd";
}

void TstStatisticsWindow::showLastAsksWhenNothingIsStored() {
    QFETCH(QString, kind);
    QFETCH(QString, mode);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, table);

    Fixture f;
    f.choose(kind, mode);
    QTest::mouseClick(f.w->ckbLast, Qt::LeftButton);
    f.prompt->answers.enqueue(yes);
    f.start();

    // Only one question is asked, with the question icon.
    QCOMPARE(f.prompt->texts(), QStringList{question});
    QCOMPARE(f.prompt->messages.first().icon, platform::PromptIcon::Question);
    // Yes runs the statistics and unchecks ckbLast, restoring the start caption. No leaves the box
    // checked and stores nothing.
    QCOMPARE(f.w->ckbLast->isChecked(), !yes);
    QCOMPARE(f.w->bbtnTJ->text(),
             yes ? QStringLiteral("开始统计") : QStringLiteral("显示上次统计结果"));
    QCOMPARE(f.s.count(table) > 0, yes);
}

// With no task years, both month and year modes refuse with the same request for a year and store
// nothing.
void TstStatisticsWindow::emptyYearListAsksForTheYear() {
    Fixture f(false);
    QCOMPARE(f.w->edtYear->count(), 0);
    f.start();
    QTest::mouseClick(f.w->rbYear, Qt::LeftButton);
    f.start();
    QCOMPARE(f.prompt->texts(), (QStringList{"请填写要统计的年份", "请填写要统计的年份"}));
    QCOMPARE(f.s.count("tj_avg"), 0);
}

// maximum is the progress bar's step count: 12 months x 24 slots = 288, one month's 24 slots, or
// 12 whole-day months.
void TstStatisticsWindow::runInProgressRefusesStartAndClose_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("maximum");

    QTest::newRow("per slot, months") << "rbavgSDCX"
                                      << "months" << 288;
    QTest::newRow("per slot, month") << "rbavgsd"
                                     << "month" << 24;
    QTest::newRow("whole day, months") << "rbavgCX"
                                       << "months" << 12;
}

// The timer fires while the first run is still processing events. Inside it, a second start and a
// close are both refused with a message each. After the run the bar is hidden at its maximum, and
// only then does close succeed.
void TstStatisticsWindow::runInProgressRefusesStartAndClose() {
    QFETCH(QString, kind);
    QFETCH(QString, mode);
    QFETCH(int, maximum);

    Fixture f;
    f.choose(kind, mode);
    int seenMaximum = -1;
    bool barShown = false;
    bool stillOpen = false;
    // Runs from the pending events of the first step, as a user's clicks would.
    QTimer::singleShot(0, f.w, [&] {
        seenMaximum = f.w->pb0->maximum();
        barShown = !f.w->pb0->isHidden();
        f.start();
        f.w->close();
        stillOpen = f.w->isVisible();
    });
    f.start();

    QCOMPARE(seenMaximum, maximum);
    QVERIFY(barShown);
    QVERIFY(stillOpen);
    QCOMPARE(f.prompt->texts(),
             (QStringList{"有其他统计正在进行中，请稍候！", "正在统计当中，不能退出"}));
    QVERIFY(f.w->isVisible());
    QVERIFY(f.w->pb0->isHidden());
    QCOMPARE(f.w->pb0->value(), maximum);
    f.w->close();
    QVERIFY(!f.w->isVisible());
}

// The unrelated tj_avgcx row survives, so the missing table is found before the run deletes
// anything. Only one message is shown.
void TstStatisticsWindow::missingTableIsToldAndNothingIsDeleted() {
    Fixture f;
    f.s.db.exec("drop table tj_avgcd");
    f.s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('2025-05', 0, 11, 9)");
    f.choose("rbavgCD", "month");
    f.start();
    QCOMPARE(f.prompt->texts().size(), 1);
    QVERIFY(f.prompt->last().contains("tj_avgcd"));
    QVERIFY(f.prompt->last().startsWith(QStringLiteral("断面数据库中缺少统计所需的表")));
    QCOMPARE(f.s.count("tj_avgcx"), 1);
    QVERIFY(!f.w->runInProgress());
}

// The message box the user sees for a run error: the information icon under 信息提示.
void TstStatisticsWindow::runErrorShowsTheInformationIcon() {
    // The real message box prompt replaces the scripted one, and setPrompt returns the old one for
    // restoring at the end. The timer fires inside the box's own event loop, reads its caption and
    // icon, and presses OK.
    Fixture f;
    f.s.db.exec("drop table tj_avgcd");
    const std::shared_ptr<platform::Prompt> scripted =
        platform::setPrompt(std::make_shared<platform::MessageBoxPrompt>());
    QString caption;
    int icon = -1;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    f.choose("rbavgCD", "month");
    f.start();
    platform::setPrompt(scripted);
    QCOMPARE(caption, QStringLiteral("信息提示"));
    QCOMPARE(icon, int(QMessageBox::Information));
}

void TstStatisticsWindow::errorDuringARunLeavesTheWindowUsable() {
    Fixture f;
    f.w->edtYear->setCurrentIndex(1);
    f.choose("rbavgSDCX", "month");
    f.start();
    // The predicate leaves out the sddm 0 rows, so it counts only the 24 slots x 9 types of the
    // per-slot run.
    const QString month = QStringLiteral("YearMonth = '2024-05' and sddm <> 0");
    QCOMPARE(f.s.count("tj_avgcx", month), 24 * 9);
    // The inserts fail after the deletes: the share columns are gone.
    f.s.db.exec("alter table tj_avgcx drop column percentUpcx");
    f.start();
    QCOMPARE(f.prompt->texts().size(), 1);
    QVERIFY(f.prompt->last().startsWith(QStringLiteral("统计时数据库出错，统计未完成")));
    QVERIFY(!f.w->runInProgress());
    QVERIFY(f.w->pb0->isHidden());
    // The results of the previous run stay as they were.
    QCOMPARE(f.s.count("tj_avgcx", month), 24 * 9);
    // Slot 5, type 11 still holds 30/7, so the failed run leaves the earlier rows in place.
    QCOMPARE(f.s.value("tj_avgcx", "avgcx", month + " and sddm = 5 and cxdm = 11"), 4.286);

    // A run of another kind works, and the window closes.
    f.prompt->messages.clear();
    // The class kind writes to another table, so it runs normally after the error.
    f.choose("rbavgCD", "month");
    f.start();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(f.rows("dbgtj_avgcd"), 1);
    f.w->close();
    QVERIFY(!f.w->isVisible());
}

// Each row drops one table that the chosen kind reads. The message must name exactly that table.
void TstStatisticsWindow::damagedSectionIsToldAndKeepsItsResults_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("table");

    // The record view reads the section information.
    QTest::newRow("section information") << "rbavgCX"
                                         << "drop table t_yhxx"
                                         << "t_yhxx";
    QTest::newRow("slots") << "rbavgSDCX"
                           << "drop table tc_gcsd"
                           << "tc_gcsd";
    QTest::newRow("records") << "rbavgCX"
                             << "drop table t_qvclgcb"
                             << "t_qvclgcb";
}

void TstStatisticsWindow::damagedSectionIsToldAndKeepsItsResults() {
    QFETCH(QString, kind);
    QFETCH(QString, damage);
    QFETCH(QString, table);

    Fixture f;
    f.w->edtYear->setCurrentIndex(1);
    f.choose(kind, "month");
    f.start();
    // Counted after a good run, so the check after the damage shows the stored rows untouched.
    const int stored = f.s.count("tj_avgcx", "YearMonth = '2024-05'");
    QVERIFY(stored > 0);
    f.s.db.exec(damage);
    f.start();
    QCOMPARE(f.prompt->texts().size(), 1);
    QCOMPARE(f.prompt->last(),
             QStringLiteral("断面数据库中缺少统计所需的表：%1，不能统计。").arg(table));
    QCOMPARE(f.s.count("tj_avgcx", "YearMonth = '2024-05'"), stored);
    QVERIFY(!f.w->runInProgress());
}

// A malformed year must be refused before any delete. The first run stores the whole-day rows, 12
// months x 9 types with sddm 0, that must survive.
void TstStatisticsWindow::malformedTaskYearIsRefusedBeforeAnyDelete() {
    Fixture f;
    f.w->edtYear->setCurrentIndex(1);
    f.choose("rbavgCX", "months");
    f.start();
    QCOMPARE(f.s.count("tj_avgcx", "YearMonth like '2024%' and sddm = 0"), 12 * 9);

    // A hand-edited task date puts "20_4" into the year list of a window opened afterwards.
    f.s.db.exec("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, EndTime, "
                "tjDate) values ('t_qvclgcb', '20_4-05-06', 1, '20_4-05-06', 24, 1)");
    // The year lists are filled when a window is shown, so only a window opened after the insert
    // lists 20_4.
    TFrmTj other(nullptr, &f.s.db);
    other.show();
    const int bad = other.edtYear->findText("20_4");
    QVERIFY(bad >= 0);
    other.edtYear->setCurrentIndex(bad);
    QTest::mouseClick(other.rbavgCX, Qt::LeftButton);
    other.cbMonth->setCurrentIndex(0);
    QTest::mouseClick(other.bbtnTJ, Qt::LeftButton);
    QCOMPARE(f.prompt->texts().size(), 1);
    QVERIFY(f.prompt->last().contains("20_4"));
    // The message names the year and is not the database error message, and the 2024 rows stay.
    QVERIFY(!f.prompt->last().startsWith(QStringLiteral("统计时数据库出错")));
    QCOMPARE(f.s.count("tj_avgcx", "YearMonth like '2024%' and sddm = 0"), 12 * 9);
    QVERIFY(!other.runInProgress());

    // Shown last, it is refused the same way, without a question.
    other.ckbLast->setChecked(true);
    QTest::mouseClick(other.bbtnTJ, Qt::LeftButton);
    QCOMPARE(f.prompt->texts().size(), 2);
    QVERIFY(f.prompt->last().contains("20_4"));
}

// boxesCleared is true only where the all-ships kind shows PavgMonth, the panel that holds the six
// boxes.
void TstStatisticsWindow::kindChoiceShowsAndClearsItsPanel_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("boxesCleared");

    QTest::newRow("all ships, month") << "month"
                                      << "rbavg"
                                      << "PavgMonth" << true;
    QTest::newRow("all ships, year") << "year"
                                     << "rbavg"
                                     << "PavgMonth" << true;
    QTest::newRow("all ships, months") << "months"
                                       << "rbavg"
                                       << "PavgMonthYear" << false;
    QTest::newRow("per slot, month") << "month"
                                     << "rbavgsd"
                                     << "PavgMonthSD" << false;
    QTest::newRow("per slot, months") << "months"
                                      << "rbavgsd"
                                      << "PavgMonthYearSD" << false;
    QTest::newRow("type") << "month"
                          << "rbavgCX"
                          << "PavgCX" << false;
    QTest::newRow("slot and pair") << "year"
                                   << "rbavgSDCXCD"
                                   << "PavgSDCXCD" << false;
}

// Both lists are set to 2024, and a box run and a type run fill the box results and the type grid
// first.
void TstStatisticsWindow::kindChoiceShowsAndClearsItsPanel() {
    QFETCH(QString, mode);
    QFETCH(QString, kind);
    QFETCH(QString, panel);
    QFETCH(bool, boxesCleared);

    Fixture f;
    f.w->edtYear->setCurrentIndex(1);
    f.w->edtYear1->setCurrentIndex(1);
    // Fill the boxes and every grid that the kind's views use.
    f.choose("rbavg", "month");
    f.start();
    QTest::mouseClick(f.w->rbavgCX, Qt::LeftButton);
    f.start();
    QCOMPARE(f.rows("dbgtj_avgcx"), 1);
    QCOMPARE(f.boxes().first(), QStringLiteral("10"));

    // setPeriod changes the period without its handlers, so only the kind click below acts on the
    // panels.
    f.setPeriod(mode);
    QTest::mouseClick(f.w->findChild<QRadioButton*>(kind), Qt::LeftButton);
    QCOMPARE(f.shownPanels(), panel);
    QCOMPARE(f.boxes().first().isEmpty(), boxesCleared);
    // Every choice but the type's own leaves the type grid as it was.
    QCOMPARE(f.w->query(statistics::Grid::tj_avgcx)->isOpen(), kind != "rbavgCX");
    // The view code stays, and so do the stored rows.
    QCOMPARE(f.w->dbgtj_avgcx->Tag, 1);
    QCOMPARE(f.s.count("tj_avgcx"), 9);
}

// Switching to year mode enables edtYear1 and disables edtYear and cbMonth. The class kind stays
// chosen, and its panel alone is shown.
void TstStatisticsWindow::periodChoiceSwitchesTheLists() {
    Fixture f;
    QTest::mouseClick(f.w->rbavgCD, Qt::LeftButton);
    QTest::mouseClick(f.w->rbYear, Qt::LeftButton);
    QVERIFY(f.w->edtYear1->isEnabled());
    QVERIFY(!f.w->edtYear->isEnabled());
    QVERIFY(!f.w->cbMonth->isEnabled());
    QVERIFY(f.w->rbavgCD->isChecked());
    QCOMPARE(f.shownPanels(), QStringLiteral("PavgCD"));
    QTest::mouseClick(f.w->rbMonth, Qt::LeftButton);
    QVERIFY(!f.w->edtYear1->isEnabled());
    QVERIFY(f.w->edtYear->isEnabled());
    QVERIFY(f.w->cbMonth->isEnabled());
}

// A mouse click and the Space key both toggle ckbLast, and the start button's caption follows each
// toggle.
void TstStatisticsWindow::showLastCheckBoxSwitchesTheCaption() {
    Fixture f;
    QTest::mouseClick(f.w->ckbLast, Qt::LeftButton);
    QCOMPARE(f.w->bbtnTJ->text(), QStringLiteral("显示上次统计结果"));
    QTest::keyClick(f.w->ckbLast, Qt::Key_Space);
    QCOMPARE(f.w->bbtnTJ->text(), QStringLiteral("开始统计"));
}

void TstStatisticsWindow::choiceAreaKeepsItsPlaceWithEitherCaption_data() {
    screenRows();
}

// The controls' places are measured before and after ckbLast lengthens the start button's caption.
// They must not move on any of the screens.
void TstStatisticsWindow::choiceAreaKeepsItsPlaceWithEitherCaption() {
    QFETCH(QSize, screen);
    const testing::ScreenScope laidOutFor(screen);
    Fixture f;
    const auto places = [&f] {
        // Processing events first lets pending layout finish before positions are read.
        QCoreApplication::processEvents();
        QList<QRect> out;
        for (QWidget* c : std::initializer_list<QWidget*>{
                 f.w->bbtnTJ, f.w->ckbLast, f.w->bbtnCancel, f.w->edtYear, f.w->cbMonth, f.w->rbavg,
                 f.w->rbavgSDCXCD})
            out << QRect(c->mapTo(f.w, QPoint()), c->size());
        return out;
    };
    const QList<QRect> before = places();
    QTest::mouseClick(f.w->ckbLast, Qt::LeftButton);

    QCOMPARE(f.w->bbtnTJ->text(), QStringLiteral("显示上次统计结果"));
    QCOMPARE(places(), before);
    // The longer caption fits its button.
    QVERIFY(f.w->bbtnTJ->width() >= f.w->bbtnTJ->sizeHint().width());
}

// Escape closes the window, and closing disconnects the section's connection.
void TstStatisticsWindow::closingDisconnectsTheSection() {
    Fixture f;
    QVERIFY(f.s.db.connected());
    QTest::keyClick(f.w, Qt::Key_Escape);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!f.s.db.connected());
}

// The window is never shown, so FormShow never fills the year lists or the section types.
// SectionCxlx and SectionCdlx are set by hand instead.
void TstStatisticsWindow::hiddenHostRunsRoutinesAndPlans() {
    StatisticsSection s;
    s.addTask("2024-05-01", 2);
    // 5 ships of type 12, class 2 in slot 3 over the 2-day task give the 2.5 averages below.
    s.addRecords("2024-05-01", 3, up, 12, 2, 5);
    testing::PromptScope prompt;
    TFrmTj host(nullptr, &s.db);
    host.SectionCxlx = 1;
    host.SectionCdlx = 1;

    host.engine().TjOnMonthCX("2024-05");
    QCOMPARE(s.value("tj_avgcx", "avgcx", "cxdm = 12"), 2.5);
    host.engine().TjOnMonthAVG("2024-05");
    QCOMPARE(host.edtavgThrough->text(), QStringLiteral("2.5"));
    // The per-slot class plan for May covers every slot code, so it stores 24 slots x 5 classes =
    // 120 rows.
    host.runPlan(statistics::buildRunPlan(statistics::Kind::AvgSDCD, statistics::Mode::Month,
                                          "2024", "05", false, statistics::slotCodes(s.db)));
    QCOMPARE(s.count("tj_avgcd", "sddm <> 0"), 24 * 5);
    QCOMPARE(s.value("tj_avgcd", "avgcd", "sddm = 3 and cddm = 2"), 2.5);

    QVERIFY(!host.isVisible());
    QVERIFY(!host.runInProgress());
    QCOMPARE(host.edtYear->count(), 0); // FormShow never ran
    QVERIFY(s.db.connected());
    QCOMPARE(prompt->texts(), QStringList());
}

void TstStatisticsWindow::gridsShowWholeCaptionsAndValues_data() {
    screenRows();
}

// The fonts grow with the screen; the grid columns and rows must grow with them, or the
// captions and the shares are cut off.
void TstStatisticsWindow::gridsShowWholeCaptionsAndValues() {
    QFETCH(QSize, screen);
    const testing::ScreenScope laidOutFor(screen);
    Fixture f;
    f.w->edtYear->setCurrentIndex(1);
    f.choose(QStringLiteral("rbavgCX"), QStringLiteral("month"));
    f.start();
    QCOMPARE(f.rows(QStringLiteral("dbgtj_avgcx")), 1);

    for (ResultGrid* g : f.w->findChildren<ResultGrid*>()) {
        const QFontMetrics header = g->horizontalHeader()->fontMetrics();
        const QFontMetrics cells = g->fontMetrics();
        QVERIFY2(g->verticalHeader()->defaultSectionSize() > cells.height(),
                 qPrintable(g->objectName()));
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString caption = g->model()->headerData(c, Qt::Horizontal).toString();
            int widest = header.horizontalAdvance(caption);
            for (int r = 0; r < g->model()->rowCount(); ++r)
                widest = std::max(
                    widest,
                    cells.horizontalAdvance(g->model()->data(g->model()->index(r, c)).toString()));
            QVERIFY2(g->columnWidth(c) >= widest,
                     qPrintable(g->objectName() + u' ' + caption + u' ' +
                                QString::number(g->columnWidth(c)) + u'<' +
                                QString::number(widest)));
        }
    }
}

QTEST_MAIN(TstStatisticsWindow)
#include "tst_statisticswindow.moc"
