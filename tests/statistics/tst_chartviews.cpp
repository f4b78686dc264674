// The chart widgets of the statistics window on their own: what a pie and a line chart show
// after a redraw, a chart saved as a BMP (read back at the chart's size, the replace question,
// cancel, write errors) and printing with and without a printer.
#include "programfolder.h"
#include "scriptedprompt.h"
#include "statistics/windows/chartlineview.h"
#include "statistics/windows/chartpieview.h"
#include "statistics/windows/chartsaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

using statistics::ChartLineView;
using statistics::ChartPieView;
using statistics::LineDirection;
using statistics::LineShape;

namespace {

// Records what the save dialog was offered besides what ScriptedPrompt records.
class SavePrompt : public testing::ScriptedPrompt {
public:
    QString suggested;
    QString filter;
    QString saveFileName(const QString& title, const QString& s, const QString& f) override {
        suggested = s;
        filter = f;
        return ScriptedPrompt::saveFileName(title, s, f);
    }
};

struct SavePromptScope {
    std::shared_ptr<SavePrompt> prompt = std::make_shared<SavePrompt>();
    std::shared_ptr<platform::Prompt> previous = platform::setPrompt(prompt);
    ~SavePromptScope() { platform::setPrompt(previous); }
};

struct PrinterScope {
    statistics::PrinterSource previous;
    explicit PrinterScope(statistics::PrinterSource source)
        : previous(statistics::setPrinterSource(std::move(source))) {}
    ~PrinterScope() { statistics::setPrinterSource(std::move(previous)); }
};

const QString mayTitle = QStringLiteral("2008-05 分船舶类型通过断面自然艘次");

statistics::PieValues mayPie() {
    return {mayTitle, {{"货船", 6}, {"客船", 0}, {"拖船", 1.5}, {"驳船", 2.5}}};
}

// A pie as the window shows it, on screen at a known size.
std::unique_ptr<ChartPieView> shownPie() {
    auto view = std::make_unique<ChartPieView>("CrtCX", "分船舶类型通过断面自然艘次", 1);
    view->resize(520, 340);
    view->draw(mayPie());
    view->show();
    return view;
}

// Watches a chart axis at every change Qt Charts lays it out on: the ticks its range and interval
// make at that moment and the items the chart's scene holds right after.
class AxisWatch {
public:
    AxisWatch(QValueAxis* axis, QGraphicsScene* scene) : m_axis(axis), m_scene(scene) {
        // Connected after the chart's own handlers, so each look comes after their layout.
        QObject::connect(axis, &QValueAxis::rangeChanged, axis, [this] { look(); });
        QObject::connect(axis, &QValueAxis::tickIntervalChanged, axis, [this] { look(); });
        QObject::connect(axis, &QValueAxis::tickAnchorChanged, axis, [this] { look(); });
    }
    int mostTicks = 0;
    qsizetype mostItems = 0;

private:
    void look() {
        mostTicks = std::max(mostTicks, ticksOf(*m_axis));
        mostItems = std::max(mostItems, m_scene->items().size());
    }
    QValueAxis* m_axis;
    QGraphicsScene* m_scene;

public:
    // The major ticks of a dynamic-tick axis as its state places them.
    static int ticksOf(const QValueAxis& axis) {
        const double interval = axis.tickInterval();
        if (interval <= 0)
            return 0;
        const double first =
            axis.tickAnchor() - std::floor((axis.tickAnchor() - axis.min()) / interval) * interval;
        return int(std::floor((axis.max() - first) / interval)) + 1;
    }
};

int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstChartViews : public QObject {
    Q_OBJECT

private slots:
    void pieShowsSharesAndNames();
    void slotWithNoShipsDrawsNamesOnly();
    void percentMarks_data();
    void percentMarks();
    void lineChartTakesPointsAndAxes();
    void axesNeverHoldMoreTicksThanTheyShow_data();
    void axesNeverHoldMoreTicksThanTheyShow();
    void save_data();
    void save();
    void saveWriteErrorShowsItsCause();
    void saveOverAFolderAsksNothing();
    void print_data();
    void print();
};

void TstChartViews::pieShowsSharesAndNames() {
    ChartPieView view("CrtCD", "分船舶长度通过断面自然艘次", 1);
    QCOMPARE(view.objectName(), "CrtCD");
    QCOMPARE(view.title(), "分船舶长度通过断面自然艘次");

    view.draw(mayPie());
    QCOMPARE(view.title(), mayTitle);
    QCOMPARE(view.legendLabels(), (QStringList{"货船", "客船", "拖船", "驳船"}));
    const QList<QPieSlice*> slices = view.series()->slices();
    QCOMPARE(slices.size(), 4);
    QCOMPARE(slices.at(0)->value(), 6.0);
    QCOMPARE(slices.at(0)->label(), "60 %");
    QCOMPARE(slices.at(2)->label(), "15 %");
    QCOMPARE(slices.at(3)->label(), "25 %");
    // A slice at zero keeps its place in the legend but carries no mark.
    QCOMPARE(slices.at(1)->isLabelVisible(), false);
    QCOMPARE(slices.at(0)->isLabelVisible(), true);

    // A redraw replaces the slices, it does not add to them.
    view.draw({"2008-06 分船舶类型通过断面自然艘次", {{"货船", 1}}});
    QCOMPARE(view.series()->count(), 1);
    QCOMPARE(view.legendLabels(), QStringList{"货船"});

    view.clearSeries();
    QCOMPARE(view.series()->count(), 0);
    QCOMPARE(view.title(), "2008-06 分船舶类型通过断面自然艘次");
}

void TstChartViews::slotWithNoShipsDrawsNamesOnly() {
    ChartPieView view("Chart1", "分船舶类型通过断面自然艘次", 2);
    view.resize(400, 300);
    view.show();
    view.draw({"2008-03 08~09时段分船舶类型通过断面自然艘次", {{"货船", 0}, {"客船", 0}}});
    const QImage image = view.grab().toImage();
    QCOMPARE(image.size(), QSize(400, 300));
    QCOMPARE(view.legendLabels(), (QStringList{"货船", "客船"}));
    // Nothing is drawn on the pie: no marks, and no border that would show as a stray radius.
    for (QPieSlice* slice : view.series()->slices()) {
        QCOMPARE(slice->isLabelVisible(), false);
        QCOMPARE(slice->pen().style(), Qt::NoPen);
    }
}

void TstChartViews::percentMarks_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("mark");

    QTest::newRow("one decimal") << 100.0 / 3 << 1 << "33.3 %";
    QTest::newRow("whole") << 30.0 << 1 << "30 %";
    QTest::newRow("rounded up to whole") << 29.96 << 1 << "30 %";
    QTest::newRow("two decimals") << 100.0 / 3 << 2 << "33.33 %";
    QTest::newRow("two decimals, trailing zero dropped") << 12.5 << 2 << "12.5 %";
    QTest::newRow("below a tenth") << 0.04 << 1 << "0 %";
}

void TstChartViews::percentMarks() {
    QFETCH(double, percent);
    QFETCH(int, decimals);
    QFETCH(QString, mark);
    QCOMPARE(statistics::percentMark(percent, decimals), mark);
}

void TstChartViews::lineChartTakesPointsAndAxes() {
    ChartLineView view("Chart4", LineShape::Slots, LineDirection::Through);
    QCOMPARE(view.title(), "分时段平均通过断面自然、标准艘次对比图");
    QCOMPARE(view.chart()->legend()->isVisible(), false);
    QCOMPARE(view.naturalSeries()->pen().color(), QColor(0, 128, 255));
    QCOMPARE(view.standardSeries()->pen().color(), QColor(Qt::red));

    statistics::LineValues values{"2008-05 分时段平均自然、标准艘次对比图",
                                  {{0, 2}, {1, 5.5}, {2, 1}},
                                  {{0, 1}, {1, 3}, {2, 0.5}}};
    view.draw(values, 0, 23, 5.5f);
    QCOMPARE(view.title(), values.title);
    QCOMPARE(view.naturalSeries()->points(), (QList<QPointF>{{0, 2}, {1, 5.5}, {2, 1}}));
    QCOMPARE(view.standardSeries()->points(), (QList<QPointF>{{0, 1}, {1, 3}, {2, 0.5}}));
    QCOMPARE(view.bottomAxis()->min(), 0.0);
    QCOMPARE(view.bottomAxis()->max(), 23.0);
    QCOMPARE(view.leftAxis()->min(), 0.0);
    QCOMPARE(view.leftAxis()->max(), 5.5);

    // Nothing but zeros still leaves a drawable left axis.
    view.draw({"2008-06 分时段平均自然、标准艘次对比图", {{0, 0}}, {{0, 0}}}, 0, 23, 0.0f);
    QCOMPARE(view.leftAxis()->max(), 1.0);
    QCOMPARE(view.naturalSeries()->count(), 1);
}

void TstChartViews::axesNeverHoldMoreTicksThanTheyShow_data() {
    QTest::addColumn<QList<float>>("tops"); // left-axis maxima drawn in turn from 0 to 1
    QTest::addColumn<bool>("months");       // months of a year below, else slots

    QTest::newRow("up to a busy year") << QList<float>{5000} << true;
    QTest::newRow("up and back down") << QList<float>{5000, 3} << false;
    QTest::newRow("up and down to nothing") << QList<float>{4481.25f, 0} << false;
    QTest::newRow("empty month, then a busy one") << QList<float>{0, 4933, 0, 1480} << false;
    QTest::newRow("fractions and a busy day") << QList<float>{0.04f, 2900, 0.5f} << true;
}

void TstChartViews::axesNeverHoldMoreTicksThanTheyShow() {
    QFETCH(QList<float>, tops);
    QFETCH(bool, months);

    const LineShape shape = months ? LineShape::MonthsOfYear : LineShape::Slots;
    ChartLineView view("Chart4", shape, LineDirection::Through);
    view.resize(420, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const double bottomMin = months ? 1 : 0;
    const double bottomMax = months ? 12 : 23;
    view.draw({"", {{0, 1}}, {{0, 1}}}, bottomMin, bottomMax, 1.0f);
    QCoreApplication::processEvents();
    // The chart at its first range, 0 to 1, laid out and painted.
    const qsizetype itemsAtFirst = view.scene()->items().size();
    QVERIFY(AxisWatch::ticksOf(*view.leftAxis()) <= 12);

    AxisWatch left(view.leftAxis(), view.scene());
    AxisWatch bottom(view.bottomAxis(), view.scene());
    for (float top : tops) {
        view.draw({"", {{0, top}}, {{0, top / 2}}}, bottomMin, bottomMax, top);
        QCoreApplication::processEvents();
        QCOMPARE(view.leftAxis()->max(), top > 0 ? double(top) : 1.0);
        // The grid shows three to six round steps up to the top.
        const int shown = AxisWatch::ticksOf(*view.leftAxis());
        QVERIFY2(shown >= 3 && shown <= 12, qPrintable(QString::number(shown)));
    }
    QVERIFY2(left.mostTicks <= 12, qPrintable(QString::number(left.mostTicks)));
    QVERIFY2(bottom.mostTicks <= 24, qPrintable(QString::number(bottom.mostTicks)));
    // A few items more or fewer for a tick or two; thousands for an axis that built them.
    QVERIFY2(
        left.mostItems <= itemsAtFirst + 40,
        qPrintable(QStringLiteral("%1 items, %2 at first").arg(left.mostItems).arg(itemsAtFirst)));
}

void TstChartViews::save_data() {
    QTest::addColumn<QString>("answer"); // file name the dialog returns, relative to the folder
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QList<bool>>("replies");
    QTest::addColumn<QString>("written"); // the bitmap file, empty when nothing is written

    QTest::newRow("new file, .BMP appended")
        << mayTitle << false << QList<bool>{} << mayTitle + ".BMP";
    QTest::newRow("name already ending in .bmp")
        << "chart.bmp" << false << QList<bool>{} << "chart.bmp";
    QTest::newRow("existing file replaced on Yes")
        << mayTitle << true << QList<bool>{true} << mayTitle + ".BMP";
    QTest::newRow("existing file kept on No") << mayTitle << true << QList<bool>{false} << "";
    QTest::newRow("dialog cancelled") << "" << false << QList<bool>{} << "";
}

void TstChartViews::save() {
    QFETCH(QString, answer);
    QFETCH(bool, existing);
    QFETCH(QList<bool>, replies);
    QFETCH(QString, written);

    testing::ProgramFolder folder(false);
    SavePromptScope scope;
    auto view = shownPie();
    const QString target =
        written.isEmpty() ? folder.file(mayTitle + ".BMP") : folder.file(written);
    if (existing) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    if (!answer.isEmpty())
        scope.prompt->fileAnswers.enqueue(folder.file(answer));
    for (bool reply : replies)
        scope.prompt->answers.enqueue(reply);

    const bool saved = statistics::SaveChart(view.get(), statistics::firstTitleLine(view->title()));

    QCOMPARE(scope.prompt->suggested, mayTitle);
    QCOMPARE(scope.prompt->filter, "Picture files (*.BMP)");
    QCOMPARE(scope.prompt->answers.size(), 0);
    QCOMPARE(saved, !written.isEmpty());
    QCOMPARE(int(scope.prompt->messages.size()), 1 + int(replies.size()));
    if (written.isEmpty()) {
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 existing ? QStringList{mayTitle + ".BMP"} : QStringList{});
        if (existing)
            QCOMPARE(contentOf(target), QByteArray("old picture"));
        return;
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(contentOf(target).startsWith("BM"));
    const QImage image(target, "BMP");
    QCOMPARE(image.size(), view->size());
    QVERIFY2(colourCount(image) > 20, "the saved chart looks blank");
    // The background gradient starts teal at the very top, white at the bottom.
    const QColor top = image.pixel(2, 0);
    QVERIFY2(qAbs(top.red() - 64) <= 2 && qAbs(top.green() - 128) <= 2 &&
                 qAbs(top.blue() - 128) <= 2,
             qPrintable(top.name()));
    QCOMPARE(QColor(image.pixel(2, image.height() - 1)).lightness() > 240, true);
}

void TstChartViews::saveWriteErrorShowsItsCause() {
    testing::ProgramFolder folder(false);
    SavePromptScope scope;
    auto view = shownPie();
    // A folder that cannot exist: its parent is a file. Root is refused this too.
    folder.touch("file");
    scope.prompt->fileAnswers.enqueue(folder.file("file/chart"));

    QCOMPARE(statistics::SaveChart(view.get(), view->title()), false);
    QCOMPARE(int(scope.prompt->messages.size()), 2);
    const testing::PromptMessage& message = scope.prompt->messages.last();
    QCOMPARE(message.kind, testing::PromptMessage::Information);
    QCOMPARE(message.text, QStringLiteral("图片文件“%1”保存失败：路径中有一项不是文件夹")
                               .arg(folder.file("file/chart.BMP")));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"file"});
}

// A folder of the bitmap's name is never replaced: no replace question, the cause at once.
void TstChartViews::saveOverAFolderAsksNothing() {
    testing::ProgramFolder folder(false);
    SavePromptScope scope;
    auto view = shownPie();
    const QString path = folder.file(mayTitle + ".BMP");
    QVERIFY(QDir().mkdir(path));
    scope.prompt->fileAnswers.enqueue(folder.file(mayTitle));

    QCOMPARE(statistics::SaveChart(view.get(), mayTitle), false);
    QCOMPARE(int(scope.prompt->messages.size()), 2);
    const testing::PromptMessage& message = scope.prompt->messages.last();
    QCOMPARE(message.kind, testing::PromptMessage::Information);
    QCOMPARE(message.text, QStringLiteral("图片文件“%1”保存失败：同名的文件夹已存在").arg(path));
    QVERIFY(QFileInfo(path).isDir());
}

void TstChartViews::print_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("printed");

    QTest::newRow("no default printer") << "none" << false;
    QTest::newRow("printer refuses") << "refusing" << false;
    QTest::newRow("printer takes it") << "working" << true;
}

void TstChartViews::print() {
    QFETCH(QString, printer);
    QFETCH(bool, printed);

    testing::ProgramFolder folder(false);
    testing::PromptScope prompt;
    const QString output =
        printer == "refusing" ? folder.file("no folder/out.pdf") : folder.file("out.pdf");
    PrinterScope scope([&]() -> std::unique_ptr<QPrinter> {
        if (printer == "none")
            return nullptr;
        // A PDF printer stands in for a real one; one writing into a missing folder refuses.
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(output);
        return p;
    });
    auto view = shownPie();

    QCOMPARE(statistics::PrintChart(view.get()), printed);
    if (printed) {
        QCOMPARE(prompt->messages.size(), 0);
        QVERIFY(QFileInfo(output).size() > 1000);
        return;
    }
    QCOMPARE(prompt->texts(), QStringList{"请检查打印机是否安装?"});
    QCOMPARE(prompt->messages.first().icon, platform::PromptIcon::Error);
    QCOMPARE(view->title(), mayTitle);
    QCOMPARE(view->series()->count(), 4);
}

QTEST_MAIN(TstChartViews)
#include "tst_chartviews.moc"
