// The charts in the statistics window after real runs: each chart-bearing kind draws values
// matching its grid, grid clicks draw the clicked group, the pie-mode buttons redraw with the
// direction in the title, the kind choice empties the pies, and a chart saves and prints from
// its own buttons.
#include "screenscope.h"
#include "scriptedprompt.h"
#include "sectionfixture.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/chartboard.h"
#include "statistics/windows/chartkey.h"
#include "statistics/windows/chartlineview.h"
#include "statistics/windows/chartpieview.h"
#include "statistics/windows/chartsaving.h"
#include "statistics/windows/tfrmtj.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using statistics::ChartLineView;
using statistics::ChartPieView;

namespace {

// May 2024: 30 ships of type 11, class 1 upstream in slot 5 (04~05) and 40 downstream in
// slot 9 (08~09), over tasks of 3 and 4 days; type 12, class 2 once upstream in slot 5.
struct Fixture {
    // The section database the window reads, filled by the constructor with two May tasks (3 and 4
    // days, 7 in all) and 77 records: 30 and 7 upstream in slot 5, 40 downstream in slot 9.
    testing::StatisticsSection s;
    // Collects the window's prompts; run treats any prompt text after a statistics run as a
    // failure.
    testing::PromptScope prompt;
    testing::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    // A QPointer becomes null if the window is destroyed first, so the destructor's delete of
    // data() then deletes nothing.
    QPointer<TFrmTj> w;

    Fixture() {
        s.addTask("2024-05-01", 3);
        s.addTask("2024-05-20", 4);
        // Type 11, class 1: these 30 plus the 40 below make the 70 ships that give May's type-11
        // average of 70 / 7 = 10.
        s.addRecords("2024-05-02", 5, "上水", 11, 1, 30);
        // Seven records of type 12, class 2; with the other 70 they make the 77 ships behind the
        // months line axis of 77 / 7 = 11.
        s.addRecords("2024-05-02", 5, "上水", 12, 2, 7);
        s.addRecords("2024-05-21", 9, "下水", 11, 1, 40);
        // The window is built without a parent, so it is a top-level window on the fixture's
        // database and the fixture deletes it.
        w = new TFrmTj(nullptr, &s.db);
        w->show();
    }
    ~Fixture() { delete w.data(); }

    // Runs a kind over 2024: "month" (May), "months" or "year".
    void run(const QString& kind, const QString& mode) {
        if (mode == "year") {
            // Year mode uses its own year box, edtYear1, not edtYear.
            QTest::mouseClick(w->rbYear, Qt::LeftButton);
            w->edtYear1->setCurrentText("2024");
        } else {
            QTest::mouseClick(w->rbMonth, Qt::LeftButton);
            w->edtYear->setCurrentText("2024");
            // Index 0 selects every month of the year ("months"); index 5 selects May for a single
            // "month".
            w->cbMonth->setCurrentIndex(mode == "months" ? 0 : 5);
        }
        // The kind radio button is looked up by its object name, for example "rbavgCX".
        QTest::mouseClick(w->findChild<QRadioButton*>(kind), Qt::LeftButton);
        // bbtnTJ starts the statistics run for the chosen kind and period.
        QTest::mouseClick(w->bbtnTJ, Qt::LeftButton);
        // An empty list shows that the run raised no prompt, such as an error or a notice of no
        // data.
        QCOMPARE(prompt->texts(), QStringList());
    }

    // These three lookups go by object name and type, and give null when no child of the window
    // matches.
    ChartPieView* pie(const QString& name) { return w->findChild<ChartPieView*>(name); }
    ChartLineView* line(const QString& name) { return w->findChild<ChartLineView*>(name); }
    ResultGrid* grid(const QString& name) { return w->findChild<ResultGrid*>(name); }

    // Clicks the first grid row whose field holds the text.
    void clickRow(const QString& gridName, const QString& field, const QString& text) {
        ResultGrid* g = grid(gridName);
        // Rows are read from the grid's query, not from its model, so the match is on the stored
        // field value.
        for (int r = 0; r < g->query()->rowCount(); ++r) {
            if (g->query()->value(r, field).toString() != text)
                continue;
            // Column 0 of the matching row is enough, since the click only has to select the row.
            const QModelIndex index = g->model()->index(r, 0);
            // Scrolling first keeps the row's rectangle inside the viewport; a row below the
            // visible part would otherwise take a click outside it.
            g->scrollTo(index);
            // visualRect is in viewport coordinates, so the click goes to the viewport and lands
            // on the cell's centre.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
            // Only the first matching row is clicked.
            return;
        }
        // Reached only when no row's field holds the text.
        QFAIL(qPrintable("no row " + text));
    }
    void press(const QString& button) {
        // The button is found by object name, such as "Button11" or "btnSaveChart4".
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

// Slice values in series order, which follows the grid's row order when the pie matches the grid.
QList<double> slicesOf(const ChartPieView* view) {
    QList<double> out;
    for (const QPieSlice* slice : view->series()->slices())
        out.append(slice->value());
    return out;
}

// A grid column of the rows whose key field holds the key (all rows for an empty key).
QList<double> column(const ResultGrid* g, const QString& field, const QString& keyField = {},
                     const QString& key = {}) {
    QList<double> out;
    for (int r = 0; r < g->query()->rowCount(); ++r)
        if (keyField.isEmpty() || g->query()->value(r, keyField).toString() == key)
            out.append(g->query()->value(r, field).toDouble());
    return out;
}

// The sizes of every kind of chart text in a window that has drawn a ship-type pie, in points
// (the legend in pixels).
QMap<QString, double> chartTextSizes(Fixture& f) {
    QMap<QString, double> out;
    // Chart4 supplies the line title and left-axis sizes; the bottom-axis size comes from Chart10.
    const ChartLineView* line = f.line("Chart4");
    out["line title"] = line->chart()->titleFont().pointSizeF();
    out["left axis labels"] = line->leftAxis()->labelsFont().pointSizeF();
    out["bottom axis labels"] = f.line("Chart10")->bottomAxis()->labelsFont().pointSizeF();
    const ChartPieView* pie = f.pie("CrtCX");
    out["pie title"] = pie->chart()->titleFont().pointSizeF();
    // pixelSize() gives -1 for a font sized in points, which the positive-size check in
    // chartTextFollowsTheScreen would reject.
    out["pie legend"] = pie->chart()->legend()->font().pixelSize();
    // The first slice only exists after a pie has been drawn; the caller must run a ship-type view
    // first.
    out["slice marks"] = pie->series()->slices().value(0)->labelFont().pointSizeF();
    // The first ChartKey in the window; its first two labels are taken in findChildren order as
    // the standard and the natural key.
    const QList<QLabel*> keys = f.w->findChild<statistics::ChartKey*>()->findChildren<QLabel*>();
    out["key 标准艘次："] = keys.value(0)->font().pointSizeF();
    out["key 自然艘次："] = keys.value(1)->font().pointSizeF();
    return out;
}

QList<double> ysOf(const QLineSeries* series) {
    QList<double> out;
    for (const QPointF& p : series->points())
        out.append(p.y());
    return out;
}

} // namespace

// Each test builds its own Fixture, so every case starts from a fresh section database and a fresh
// window.
class TstChartWindow : public QObject {
    Q_OBJECT

private slots:
    void everyChartOnItsPanel();
    void shipTypeMonthAndItsModeButtons();
    void lengthClassTitleLosesItsBlankOnAClick();
    void monthsOfYearPieDrawsTheClickedMonth();
    void monthsOfYearLines();
    void slotLinesFollowTheClickedMonth();
    void slotPieDrawsTheClickedSlotOfTheMonth();
    void kindChoiceEmptiesThePies();
    void saveAndPrintFromTheWindow();
    void chartTextFollowsTheScreen_data();
    void chartTextFollowsTheScreen();
};

void TstChartWindow::everyChartOnItsPanel() {
    Fixture f;
    const QList<std::pair<const char*, const char*>> charts = {
        {"CrtCX", "PavgCX"},           {"CrtCXSTD", "PavgCX"},        {"CrtCD", "PavgCD"},
        {"Chart1", "PavgSDCX"},        {"Chart2", "PavgSDCX"},        {"Chart3", "PavgSDCD"},
        {"Chart4", "PavgMonthYearSD"}, {"Chart6", "PavgMonthYearSD"}, {"Chart7", "PavgMonthYearSD"},
        {"Chart10", "PavgMonthYear"},  {"Chart11", "PavgMonthYear"},  {"Chart12", "PavgMonthYear"}};
    // Each chart must exist exactly once, be a QChartView, be what chartArea returns for its name,
    // and sit somewhere under its panel.
    for (const auto& [chart, panel] : charts) {
        const QList<QWidget*> named = f.w->findChildren<QWidget*>(chart);
        QCOMPARE(named.size(), 1);
        QVERIFY2(qobject_cast<QChartView*>(named.first()), chart);
        QCOMPARE(f.w->chartArea(chart), named.first());
        QWidget* p = named.first()->parentWidget();
        // The panel may be any ancestor, not only the direct parent, so the walk climbs until the
        // name matches or the top is reached.
        while (p && p->objectName() != panel)
            p = p->parentWidget();
        QVERIFY2(p, chart);
    }
    // The twelve pie-mode buttons must all exist under the names Button1 to Button12.
    for (int i = 1; i <= 12; ++i)
        QVERIFY(f.w->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i)));
}

void TstChartWindow::shipTypeMonthAndItsModeButtons() {
    Fixture f;
    f.run("rbavgCX", "month");
    ResultGrid* g = f.grid("dbgtj_avgcx");
    QCOMPARE(g->query()->rowCount(), 2); // month views drop the types without ships
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面自然艘次");
    QCOMPARE(f.pie("CrtCXSTD")->title(), "2024-05 分船舶类型通过断面标准艘次");
    // With the through mode, each slice is the natural through average of one grid row, in row
    // order.
    QCOMPARE(slicesOf(f.pie("CrtCX")), column(g, "avgcx"));
    QCOMPARE(slicesOf(f.pie("CrtCXSTD")), column(g, "avgstdcx"));
    QCOMPARE(f.pie("CrtCX")->legendLabels(), (QStringList{"客船", "普通货船"}));

    // Button11 selects the upstream mode (2) for both ship-type pies; Button12 selects downstream
    // (3) and Button10 through.
    f.press("Button11");
    QCOMPARE(f.w->PieModeCX, 2);
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面上行自然艘次");
    QCOMPARE(f.pie("CrtCXSTD")->title(), "2024-05 分船舶类型通过断面上行标准艘次");
    QCOMPARE(slicesOf(f.pie("CrtCX")), column(g, "avgUpcx"));
    QCOMPARE(slicesOf(f.pie("CrtCXSTD")), column(g, "avgUpstdcx"));

    f.press("Button12");
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面下行自然艘次");
    QCOMPARE(slicesOf(f.pie("CrtCX")), column(g, "avgDowncx"));

    // The mode stays for the next view, which draws through values until the next click.
    f.run("rbavgCX", "month");
    QCOMPARE(f.w->PieModeCX, 3);
    // Mode 3 is still set, but the redraw after the run shows through values, as the slices equal
    // avgcx.
    QCOMPARE(slicesOf(f.pie("CrtCX")), column(g, "avgcx"));
    f.press("Button10");
    // Button10 brings the title back to the through form, with its blank after the month.
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面自然艘次");
}

void TstChartWindow::lengthClassTitleLosesItsBlankOnAClick() {
    Fixture f;
    f.run("rbavgCD", "month");
    // Before any click the title has a blank between the month and the text.
    QCOMPARE(f.pie("CrtCD")->title(), "2024-05 分船舶长度通过断面自然艘次");
    f.press("Button5");
    // After a mode click the length-class title has no blank after the month; the slices switch to
    // the upstream column.
    QCOMPARE(f.pie("CrtCD")->title(), "2024-05分船舶长度通过断面上行自然艘次");
    QCOMPARE(slicesOf(f.pie("CrtCD")), column(f.grid("dbgtj_avgcd"), "avgUpcd"));
    f.press("Button4");
    QCOMPARE(f.pie("CrtCD")->title(), "2024-05分船舶长度通过断面自然艘次");
}

void TstChartWindow::monthsOfYearPieDrawsTheClickedMonth() {
    Fixture f;
    f.run("rbavgCX", "months");
    ResultGrid* g = f.grid("dbgtj_avgcx");
    // The view clicks the first row: January, every type at zero.
    QCOMPARE(f.pie("CrtCX")->title(), "2024-01 分船舶类型通过断面自然艘次");
    // One slice for each of the 9 types in the section's type set, even though January has no
    // ships.
    QCOMPARE(f.pie("CrtCX")->series()->count(), 9);

    f.clickRow("dbgtj_avgcx", "YearMonth", "2024-05");
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面自然艘次");
    QCOMPARE(slicesOf(f.pie("CrtCX")), column(g, "avgcx", "YearMonth", "2024-05"));
    // Type 11 comes first: 70 ships in May over the 7 task days give 70 / 7 = 10.
    QCOMPARE(slicesOf(f.pie("CrtCX")).at(0), 10.0);

    // The mode button redraws the standard pie as well, still for the clicked month.
    f.press("Button12");
    QCOMPARE(f.pie("CrtCXSTD")->title(), "2024-05 分船舶类型通过断面下行标准艘次");
    QCOMPARE(slicesOf(f.pie("CrtCXSTD")), column(g, "avgDownstdcx", "YearMonth", "2024-05"));
}

void TstChartWindow::monthsOfYearLines() {
    Fixture f;
    f.run("rbavg", "months");
    const ChartLineView* chart10 = f.line("Chart10");
    QCOMPARE(chart10->title(), "2024平均通过断面自然、标准艘次对比图");
    QCOMPARE(f.line("Chart12")->title(), "2024平均通过断面下行自然、标准艘次对比图");
    // One point per month, at x = 1 for January through x = 12 for December.
    QCOMPARE(chart10->naturalSeries()->count(), 12);
    QCOMPARE(chart10->naturalSeries()->at(0).x(), 1.0);
    QCOMPARE(chart10->naturalSeries()->at(11).x(), 12.0);
    QCOMPARE(ysOf(chart10->naturalSeries()), column(f.grid("dbgtj_avg"), "avgThrough"));
    // Chart11 is the upstream chart; its standard series follows the grid's avgStdUp column.
    QCOMPARE(ysOf(f.line("Chart11")->standardSeries()), column(f.grid("dbgtj_avg"), "avgStdUp"));
    QCOMPARE(chart10->bottomAxis()->min(), 1.0);
    QCOMPARE(chart10->bottomAxis()->max(), 12.0);
    QCOMPARE(chart10->leftAxis()->max(), 11.0); // 77 ships over 7 days
}

void TstChartWindow::slotLinesFollowTheClickedMonth() {
    Fixture f;
    f.run("rbavgsd", "months");
    // The view draws the first month, January.
    QCOMPARE(f.line("Chart4")->title(), "2024-01 分时段平均自然、标准艘次对比图");
    f.clickRow("dbgtj_avgSD", "YearMonth", "2024-05");
    const ChartLineView* chart4 = f.line("Chart4");
    QCOMPARE(chart4->title(), "2024-05 分时段平均自然、标准艘次对比图");
    QCOMPARE(f.line("Chart6")->title(), "2024-05 分时段平均上行自然、标准艘次对比图");
    QCOMPARE(ysOf(chart4->naturalSeries()),
             column(f.grid("dbgtj_avgSD"), "avgThrough", "YearMonth", "2024-05"));
    // One point per slot of the day; x runs from 0 to 23, so slot 5 sits at x = 4.
    QCOMPARE(chart4->naturalSeries()->count(), 24);
    QCOMPARE(chart4->naturalSeries()->at(4).x(), 4.0); // slot 5, 04~05
    QCOMPARE(chart4->bottomAxis()->max(), 23.0);
    QCOMPARE(chart4->leftAxis()->max(), double(5.714f)); // 40 ships over 7 days, rounded

    // A single month's slots (view code 2): a click changes nothing.
    f.run("rbavgsd", "month");
    // The same chart object is checked after the second run; its title stays on May from the
    // single-month view.
    QCOMPARE(chart4->title(), "2024-05 分时段平均自然、标准艘次对比图");
    f.clickRow("dbgtj_avgSD", "sdfw", "08~09");
    // In the single-month slot view the grid click leaves the chart as the run drew it.
    QCOMPARE(chart4->title(), "2024-05 分时段平均自然、标准艘次对比图");
}

void TstChartWindow::slotPieDrawsTheClickedSlotOfTheMonth() {
    Fixture f;
    f.run("rbavgSDCX", "month");
    // The view clicks the first row: slot 00~01, no ships.
    QCOMPARE(f.pie("Chart1")->title(), "2024-05 00~01时段分船舶类型通过断面自然艘次");
    // 9 slices for the 9 types, all zero in slot 00~01.
    QCOMPARE(f.pie("Chart1")->series()->count(), 9);
    f.clickRow("dbgtj_avgcxSD", "sdfw", "04~05");
    QCOMPARE(f.pie("Chart1")->title(), "2024-05 04~05时段分船舶类型通过断面自然艘次");
    QCOMPARE(slicesOf(f.pie("Chart1")), column(f.grid("dbgtj_avgcxSD"), "avgcx", "sdfw", "04~05"));
    // Button8 sets the upstream mode for the slot pies and redraws the standard pie, Chart2, with
    // "上行" in its title.
    f.press("Button8");
    QCOMPARE(f.pie("Chart2")->title(), "2024-05 04~05时段分船舶类型通过断面上行标准艘次");

    f.run("rbavgSDCD", "year");
    // The year view of slot and length class; the 08~09 row holds the 40 downstream ships of slot
    // 9.
    f.clickRow("dbgtj_avgcdSD", "sdfw", "08~09");
    f.press("Button1");
    QCOMPARE(f.w->PieModeSDCD, 2);
    QCOMPARE(f.pie("Chart3")->title(), "2024 08~09时段分船舶长度通过断面上行自然艘次");
    // Five class slices, all zero: slot 9 has no upstream records.
    QCOMPARE(slicesOf(f.pie("Chart3")), QList<double>(5, 0.0));
    f.press("Button3");
    QCOMPARE(slicesOf(f.pie("Chart3")).at(0), 5.714); // 40 downstream over the 7 task days
}

void TstChartWindow::kindChoiceEmptiesThePies() {
    Fixture f;
    f.run("rbavgCX", "month");
    QVERIFY(f.pie("CrtCX")->series()->count() > 0);
    // Choosing another kind and then the ship-type kind again clears both ship-type pies.
    QTest::mouseClick(f.w->rbavgCD, Qt::LeftButton);
    QTest::mouseClick(f.w->rbavgCX, Qt::LeftButton);
    QCOMPARE(f.pie("CrtCX")->series()->count(), 0);
    QCOMPARE(f.pie("CrtCXSTD")->series()->count(), 0);
    // With the query closed, the mode buttons draw nothing.
    f.press("Button11");
    QCOMPARE(f.pie("CrtCX")->series()->count(), 0);
    // The title keeps the through text from the last drawing; the mode click changes neither title
    // nor slices.
    QCOMPARE(f.pie("CrtCX")->title(), "2024-05 分船舶类型通过断面自然艘次");
}

void TstChartWindow::saveAndPrintFromTheWindow() {
    Fixture f;
    // The test folder that the queued file answer points into.
    testing::ProgramFolder folder(false);
    f.run("rbavgsd", "month");
    const QString title = QStringLiteral("2024-05 分时段平均自然、标准艘次对比图");
    // The queued answer stands for the save dialog and gives the name without an extension; the
    // window adds ".BMP".
    f.prompt->fileAnswers.enqueue(folder.file(title));
    f.press("btnSaveChart4");
    const QImage image(folder.file(title + ".BMP"), "BMP");
    // The saved bitmap has the size of the chart view itself.
    QCOMPARE(image.size(), f.line("Chart4")->size());

    // A printer source that yields no printer; the previous source is kept so it can be put back.
    const auto previous = statistics::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    f.press("btnPrintChart7");
    // The source is restored before any check, so a failing comparison cannot leave the empty
    // source in place for later tests.
    statistics::setPrinterSource(previous);
    // With no printer the window asks the user to check that a printer is installed.
    QCOMPARE(f.prompt->last(), "请检查打印机是否安装?");
    // Printing attempts leave Chart7's 24 slot points in place.
    QCOMPARE(f.line("Chart7")->naturalSeries()->count(), 24);
}

void TstChartWindow::chartTextFollowsTheScreen_data() {
    // Each row names the screen size the second window is built for.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("design screen, 1024 x 768") << QSize(1024, 768);
    QTest::newRow("1600 x 1000") << QSize(1600, 1000);
}

void TstChartWindow::chartTextFollowsTheScreen() {
    QFETCH(QSize, screen);
    QMap<QString, double> design;
    double designFont = 0;
    {
        testing::ScreenScope scope({1024, 768});
        Fixture f;
        f.run("rbavgCX", "month");
        design = chartTextSizes(f);
        // The window's own font on the design screen is the base for the growth factor.
        designFont = f.w->font().pointSizeF();
    }
    testing::ScreenScope scope(screen);
    Fixture f;
    f.run("rbavgCX", "month");
    const QMap<QString, double> shown = chartTextSizes(f);
    // The factor the window's own text grew by: 1600 x 1000 takes the height's 1000 / 768.
    const double factor = f.w->font().pointSizeF() / designFont;
    // On the design screen the factor is 1; at 1600 x 1000 it is about 1000 / 768 = 1.30, so only
    // a wider screen passes 1.2.
    QCOMPARE(factor > 1.2, screen.width() > 1024);
    for (auto it = design.cbegin(); it != design.cend(); ++it) {
        // A zero or negative size would mean the text was not sized at all, for example a legend
        // sized in points.
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
        const double expected = it.value() * factor;
        // The legend's pixel size is a whole number.
        QVERIFY2(qAbs(shown.value(it.key()) - expected) <= (it.key() == "pie legend" ? 0.5 : 0.01),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(it.key())
                                .arg(shown.value(it.key()))
                                .arg(expected)));
    }
}

// QTEST_MAIN creates a QApplication, which the widgets and charts need.
QTEST_MAIN(TstChartWindow)
#include "tst_chartwindow.moc"
