// The charts put in the places a window leaves for them: each under its name with its save and
// print buttons, the save button suggesting the chart's current title, every print button
// showing the printer error without a printer, and the board drawing a grid's groups.
#include "programfolder.h"
#include "scriptedprompt.h"
#include "statistics/windows/chartboard.h"
#include "statistics/windows/chartlineview.h"
#include "statistics/windows/chartpieview.h"
#include "statistics/windows/chartsaving.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using statistics::ChartBoard;
using statistics::ChartLineView;
using statistics::ChartPieView;
using statistics::TableChartRows;

namespace {

// The index of a name sets its place in the host's grid, row i / 4 and column i % 4; for example
// Chart4, at index 6, sits in row 1, column 2.
const QStringList chartNames = {"CrtCX",  "CrtCXSTD", "CrtCD",  "Chart1",  "Chart2",  "Chart3",
                                "Chart4", "Chart6",   "Chart7", "Chart10", "Chart11", "Chart12"};

// A window with an empty widget for every chart, laid out in a grid as the window has them.
struct Host {
    QWidget window;
    std::unique_ptr<ChartBoard> board;
    Host() {
        auto* layout = new QGridLayout(&window);
        for (int i = 0; i < chartNames.size(); ++i) {
            auto* place = new QWidget;
            place->setObjectName(chartNames.at(i));
            layout->addWidget(place, i / 4, i % 4);
        }
        // The board is made only after every named place exists. everyChartInItsPlace then expects
        // exactly one widget under each chart name, and that widget must be a chart view.
        board = std::make_unique<ChartBoard>(&window);
        // The window is shown at this size so the checks for a visible view wider than 200 pixels
        // can hold.
        window.resize(1400, 900);
        window.show();
    }
};

// Twenty-four May rows in the all-ships layout. Slot n holds through n, standard through 1.5n, and
// up and down n/2 with standard 0.75n; for example slot 4 gives 4, 6, 2, 3, 2, 3.
TableChartRows slotsOfMay() {
    QList<QVariantList> rows;
    for (int slot = 1; slot <= 24; ++slot)
        rows.append({"2008-05", slot, double(slot), slot * 1.5, slot / 2.0, slot * 0.75, slot / 2.0,
                     slot * 0.75});
    return {{"YearMonth", "sddm", "avgThrough", "avgStdThrough", "avgUp", "avgStdUp", "avgDown",
             "avgStdDown"},
            rows};
}

// April has one class and May two, so a click on row 2, which is May's, redraws two slices.
// Upstream, the first of them is 2.0.
TableChartRows classesByMonth() {
    return {{"YearMonth", "cddm", "cdfw", "avgcd", "avgUpcd", "avgDowncd"},
            {
                {"2008-04", 1, "<30米", 1.0, 0.5, 0.5},
                {"2008-05", 1, "<30米", 5.0, 2.0, 3.0},
                {"2008-05", 2, "30-50米", 2.5, 1.0, 1.5},
            }};
}

// Installs a printer source for the lifetime of the scope. setPrinterSource returns the source it
// replaces, and the destructor puts that one back, so later tests find the source as it was.
struct PrinterScope {
    statistics::PrinterSource previous;
    explicit PrinterScope(statistics::PrinterSource source)
        : previous(statistics::setPrinterSource(std::move(source))) {}
    ~PrinterScope() { statistics::setPrinterSource(std::move(previous)); }
};

} // namespace

class TstChartBoard : public QObject {
    Q_OBJECT

private slots:
    void everyChartInItsPlace_data();
    void everyChartInItsPlace();
    void saveSuggestsTheCurrentTitle();
    void saveBeforeAnyRunSuggestsTheInitialTitle();
    void everyPrintButtonWithoutPrinter();
    void modesRedrawTheClickedGroup();
};

// Each row names a chart, its save and print buttons, the save caption and the title the chart
// shows before any data is drawn.
void TstChartBoard::everyChartInItsPlace_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("saveCaption");
    QTest::addColumn<QString>("title");

    QTest::newRow("CrtCX") << "CrtCX"
                           << "btnSaveCrtcx"
                           << "btnPrintCrtcx"
                           << "保存"
                           << "分船舶类型通过断面自然艘次";
    QTest::newRow("CrtCXSTD") << "CrtCXSTD"
                              << "btnSaveCrtCXSTD"
                              << "btnPrintCrtCXSTD"
                              << "保存"
                              << "分船舶类型通过断面标准艘次";
    QTest::newRow("CrtCD") << "CrtCD"
                           << "btnSaveCrtCD"
                           << "btnPrintCrtCD"
                           << "保存"
                           << "分船舶长度通过断面自然艘次";
    QTest::newRow("Chart1") << "Chart1"
                            << "btnSaveChart1"
                            << "btnPrintChart1"
                            << "保存"
                            << "分船舶类型通过断面自然艘次";
    QTest::newRow("Chart2") << "Chart2"
                            << "btnSaveChart2"
                            << "btnPrintChart2"
                            << "保存"
                            << "分船舶类型通过断面标准艘次";
    QTest::newRow("Chart3") << "Chart3"
                            << "btnSaveChart3"
                            << "btnPrintChart3"
                            << "保存"
                            << "分船舶长度通过断面自然艘次";
    QTest::newRow("Chart4") << "Chart4"
                            << "btnSaveChart4"
                            << "btnPrintChart4"
                            << "保存图片"
                            << "分时段平均通过断面自然、标准艘次对比图";
    QTest::newRow("Chart6") << "Chart6"
                            << "btnSaveChart6"
                            << "btnPrintChart6"
                            << "保存图片"
                            << "分时段平均通过断面上行自然、标准艘次对比图";
    QTest::newRow("Chart7") << "Chart7"
                            << "btnSaveChart7"
                            << "btnPrintChart7"
                            << "保存图片"
                            << "分时段平均通过断面下行自然、标准艘次对比图";
    QTest::newRow("Chart10") << "Chart10"
                             << "btnSaveChart10"
                             << "btnPrintChart10"
                             << "保存图片"
                             << "平均通过断面自然、标准艘次对比图";
    QTest::newRow("Chart11") << "Chart11"
                             << "btnSaveChart11"
                             << "btnPrintChart11"
                             << "保存图片"
                             << "平均通过断面上行自然、标准艘次对比图";
    QTest::newRow("Chart12") << "Chart12"
                             << "btnSaveChart12"
                             << "btnPrintChart12"
                             << "保存图片"
                             << "平均通过断面下行自然、标准艘次对比图";
}

void TstChartBoard::everyChartInItsPlace() {
    QFETCH(QString, chart);
    QFETCH(QString, save);
    QFETCH(QString, print);
    QFETCH(QString, saveCaption);
    QFETCH(QString, title);

    // A fresh host per data row, so no earlier drawing changes the initial title.
    Host host;
    const QList<QWidget*> named = host.window.findChildren<QWidget*>(chart);
    QCOMPARE(named.size(), 1);
    auto* view = qobject_cast<QChartView*>(named.first());
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QVERIFY(view->width() > 200);
    QCOMPARE(view->chart()->title(), title);
    auto* saveButton = host.window.findChild<QPushButton*>(save);
    auto* printButton = host.window.findChild<QPushButton*>(print);
    QVERIFY(saveButton && printButton);
    QCOMPARE(saveButton->text(), saveCaption);
    // The print caption is derived from the save caption by swapping 保存 for 打印, so 保存图片 must
    // appear as 打印图片.
    QCOMPARE(printButton->text(), QString(saveCaption).replace("保存", "打印"));
}

void TstChartBoard::saveSuggestsTheCurrentTitle() {
    testing::ProgramFolder folder(false);
    testing::PromptScope prompt;
    Host host;
    // Drawing the May slot lines puts the period into Chart4's title, and the save dialog must
    // then suggest that title.
    host.board->drawLines(statistics::LinePanel::MonthYearSD, slotsOfMay(),
                          statistics::LineShape::Slots, "2008-05");
    const QString title = QStringLiteral("2008-05 分时段平均自然、标准艘次对比图");
    QCOMPARE(host.board->line("Chart4")->title(), title);
    // The answer is queued before the click because the scripted prompt answers the save dialog
    // from this queue. The answer is the path without an extension, and the saved file is then
    // looked for with .BMP added.
    prompt->fileAnswers.enqueue(folder.file(title));

    QTest::mouseClick(host.window.findChild<QPushButton*>("btnSaveChart4"), Qt::LeftButton);

    const QImage image(folder.file(title + ".BMP"), "BMP");
    // The saved image must have the chart view's own size. The one expected message is the one the
    // save shows afterwards.
    QCOMPARE(image.size(), host.board->line("Chart4")->size());
    QCOMPARE(prompt->messages.size(), 1);
}

void TstChartBoard::saveBeforeAnyRunSuggestsTheInitialTitle() {
    // Records the suggested name instead of answering the dialog.
    struct Suggested : testing::ScriptedPrompt {
        QString name;
        QString saveFileName(const QString&, const QString& suggested, const QString&) override {
            name = suggested;
            // Returning an empty name cancels the dialog, so nothing is saved and no message may
            // appear.
            return {};
        }
    };
    auto prompt = std::make_shared<Suggested>();
    const auto previous = platform::setPrompt(prompt);
    Host host;
    QTest::mouseClick(host.window.findChild<QPushButton*>("btnSaveCrtCD"), Qt::LeftButton);
    // The previous prompt is put back before the checks, because a failing QCOMPARE returns from
    // the function at once.
    platform::setPrompt(previous);
    QCOMPARE(prompt->name, "分船舶长度通过断面自然艘次");
    QCOMPARE(prompt->messages.size(), 0);
}

void TstChartBoard::everyPrintButtonWithoutPrinter() {
    testing::PromptScope prompt;
    // The source returns a null printer, so every print button must report that no printer is
    // installed.
    PrinterScope none([] { return std::unique_ptr<QPrinter>(); });
    Host host;
    const QList<QPushButton*> buttons = host.window.findChildren<QPushButton*>();
    int printButtons = 0;
    for (QPushButton* button : buttons) {
        // Print buttons are found by their name prefix, so the counts below also guard against a
        // missing or renamed button.
        if (!button->objectName().startsWith("btnPrint"))
            continue;
        ++printButtons;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompt->last(), "请检查打印机是否安装?");
    }
    // Twelve is one per entry of chartNames, and each click must add exactly one message.
    QCOMPARE(printButtons, 12);
    QCOMPARE(prompt->messages.size(), 12);
}

void TstChartBoard::modesRedrawTheClickedGroup() {
    Host host;
    ChartPieView* crtCD = host.board->pie("CrtCD");
    // The period view with period 2008 draws every row of the grid, April's and May's, as three
    // slices.
    host.board->fillPies(statistics::PiePanel::CD, classesByMonth(), "2008");
    QCOMPARE(crtCD->series()->count(), 3);
    QCOMPARE(crtCD->title(), "2008 分船舶长度通过断面自然艘次");

    host.board->clickPies(statistics::PiePanel::CD, classesByMonth(), 2, 2,
                          statistics::PieMode::Up);
    // The title now carries the clicked row's month without a blank and says upstream; the first
    // slice is May's avgUpcd of class 1, 2.0.
    QCOMPARE(crtCD->title(), "2008-05分船舶长度通过断面上行自然艘次");
    QCOMPARE(crtCD->series()->count(), 2);
    QCOMPARE(crtCD->series()->slices().at(0)->value(), 2.0);

    // A closed grid's view code (0) changes nothing.
    host.board->clickPies(statistics::PiePanel::CD, classesByMonth(), 0, 0,
                          statistics::PieMode::Down);
    QCOMPARE(crtCD->title(), "2008-05分船舶长度通过断面上行自然艘次");

    // Clearing the length-class panel also leaves CrtCX without slices.
    host.board->clearPies(statistics::PiePanel::CD);
    QCOMPARE(crtCD->series()->count(), 0);
    QCOMPARE(host.board->pie("CrtCX")->series()->count(), 0);

    // A one-month slot view (code 2) leaves the slot lines alone.
    host.board->clickSlotLines(slotsOfMay(), 3, 2);
    QCOMPARE(host.board->line("Chart4")->naturalSeries()->count(), 0);
    host.board->clickSlotLines(slotsOfMay(), 3, 3);
    // View code 3 on row 3, one of May's rows, draws all 24 slots, and every chart of the group
    // gets May's period, including the downstream Chart7.
    QCOMPARE(host.board->line("Chart4")->naturalSeries()->count(), 24);
    QCOMPARE(host.board->line("Chart7")->title(), "2008-05 分时段平均下行自然、标准艘次对比图");
}

QTEST_MAIN(TstChartBoard)
#include "tst_chartboard.moc"
