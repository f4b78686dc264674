// A chart goes where its placeholder stood: into the placeholder's place in its parent's
// layout, or onto its geometry when the parent has none. The placeholder is deleted, so the
// name finds the chart itself.
#include "statistics/windows/chartboard.h"

#include "statistics/windows/chartkey.h"
#include "statistics/windows/chartlineview.h"
#include "statistics/windows/chartpieview.h"
#include "statistics/windows/chartsaving.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>

namespace statistics {

namespace {

// One row per pie: the placeholder name the chart takes, the panel whose fills and clicks draw it,
// which values it shows, and the object names of its save and print buttons.
struct PieSpec {
    const char* name;
    PiePanel panel;
    PieKind kind;
    int percentDecimals; // "##0.# %" on the whole-day pies, the kit's "##0.## %" on the others
    const char* save;
    const char* print;
};

// The constructor appends one view per row, found or not, so index i here is index i in m_pies;
// fillPies, clickPies and clearPies rely on that to pair each view with its panel and kind.
constexpr std::array<PieSpec, 6> kPies = {{
    {"CrtCX", PiePanel::CX, PieKind::TypeNatural, 1, "btnSaveCrtcx", "btnPrintCrtcx"},
    {"CrtCXSTD", PiePanel::CX, PieKind::TypeStandard, 1, "btnSaveCrtCXSTD", "btnPrintCrtCXSTD"},
    {"CrtCD", PiePanel::CD, PieKind::Class, 1, "btnSaveCrtCD", "btnPrintCrtCD"},
    {"Chart1", PiePanel::SDCX, PieKind::TypeNatural, 2, "btnSaveChart1", "btnPrintChart1"},
    {"Chart2", PiePanel::SDCX, PieKind::TypeStandard, 2, "btnSaveChart2", "btnPrintChart2"},
    {"Chart3", PiePanel::SDCD, PieKind::Class, 2, "btnSaveChart3", "btnPrintChart3"},
}};

// One row per line chart; the direction picks which entry of a LineCharts the chart draws.
struct LineSpec {
    const char* name;
    LinePanel panel;
    LineDirection direction;
    const char* save;
    const char* print;
};

// As with kPies, index i here is index i in m_lines, which drawLines relies on.
constexpr std::array<LineSpec, 6> kLines = {{
    {"Chart10", LinePanel::MonthYear, LineDirection::Through, "btnSaveChart10", "btnPrintChart10"},
    {"Chart11", LinePanel::MonthYear, LineDirection::Up, "btnSaveChart11", "btnPrintChart11"},
    {"Chart12", LinePanel::MonthYear, LineDirection::Down, "btnSaveChart12", "btnPrintChart12"},
    {"Chart4", LinePanel::MonthYearSD, LineDirection::Through, "btnSaveChart4", "btnPrintChart4"},
    {"Chart6", LinePanel::MonthYearSD, LineDirection::Up, "btnSaveChart6", "btnPrintChart6"},
    {"Chart7", LinePanel::MonthYearSD, LineDirection::Down, "btnSaveChart7", "btnPrintChart7"},
}};

// The pie-mode buttons of each panel, for modes 1 (through), 2 (up) and 3 (down).
struct ModeButtons {
    // Compared with PieSpec::name in the constructor; as a string_view the comparison is by
    // characters, not by pointer.
    std::string_view pie;
    PiePanel panel;
    // The names in mode order 1, 2, 3, so Chart3's first button, for mode 1, is named Button2.
    std::array<const char*, 3> names;
};

// Only the first pie of each panel is listed, so each panel gets one row of mode buttons: CrtCXSTD
// shares CrtCX's row.
constexpr std::array<ModeButtons, 4> kModeButtons = {{
    {"CrtCX", PiePanel::CX, {"Button10", "Button11", "Button12"}},
    {"CrtCD", PiePanel::CD, {"Button4", "Button5", "Button6"}},
    {"Chart1", PiePanel::SDCX, {"Button7", "Button8", "Button9"}},
    {"Chart3", PiePanel::SDCD, {"Button2", "Button1", "Button3"}},
}};

QString nameOf(const char* name) {
    return QString::fromLatin1(name);
}

// A row under the charts of the panel that holds `box`: the mode buttons of a pie panel, the
// key of a line panel. Without a box layout to add it to, the row goes under the chart itself.
QHBoxLayout* panelRow(QWidget* box) {
    auto* row = new QHBoxLayout;
    QWidget* panel = box->parentWidget();
    // The row joins the panel's layout only when that layout is a box layout; a grid layout or
    // none makes qobject_cast give null.
    if (auto* panelLayout = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr) {
        panelLayout->addLayout(row);
    } else {
        // Every box from place has a QVBoxLayout, so this cast holds for them.
        static_cast<QBoxLayout*>(box->layout())->addLayout(row);
    }
    // Widgets are later inserted at positions before this stretch, so they sit at the row's left.
    row->addStretch();
    return row;
}

void addModeButtons(ChartBoard* board, QHBoxLayout* row, const ModeButtons& buttons) {
    const QString captions[] = {QStringLiteral("通过断面饼图显示"), QStringLiteral("上行饼图显示"),
                                QStringLiteral("下行饼图显示")};
    for (int mode = 1; mode <= 3; ++mode) {
        auto* button = new QPushButton(captions[mode - 1]);
        button->setObjectName(nameOf(buttons.names.at(size_t(mode - 1))));
        // Inserting at mode - 1 keeps the buttons in mode order ahead of the stretch.
        row->insertWidget(mode - 1, button);
        const PiePanel panel = buttons.panel;
        // The lambda holds panel and mode by value; with board as the context, the connection ends
        // when the board is destroyed.
        QObject::connect(button, &QPushButton::clicked, board,
                         [board, panel, mode] { emit board->pieModeChosen(panel, mode); });
    }
}

} // namespace

// The board is a child of the window and goes with it. Every view is appended even when the window
// has no place for it, so the lists stay aligned with kPies and kLines.
ChartBoard::ChartBoard(QWidget* window) : QObject(window) {
    for (const PieSpec& pie : kPies) {
        auto* view =
            new ChartPieView(nameOf(pie.name), initialPieTitle(pie.kind), pie.percentDecimals);
        m_pies.append(view);
        QWidget* box = place(window, view, nameOf(pie.save), nameOf(pie.print), false);
        const auto modes = std::find_if(kModeButtons.cbegin(), kModeButtons.cend(),
                                        [&](const ModeButtons& m) { return m.pie == pie.name; });
        // A chart without a box is hidden, so it gets no mode buttons.
        if (box && modes != kModeButtons.cend())
            addModeButtons(this, panelRow(box), *modes);
    }
    for (const LineSpec& line : kLines) {
        const LineShape shape =
            line.panel == LinePanel::MonthYear ? LineShape::MonthsOfYear : LineShape::Slots;
        auto* view = new ChartLineView(nameOf(line.name), shape, line.direction);
        m_lines.append(view);
        QWidget* box = place(window, view, nameOf(line.save), nameOf(line.print), true);
        // Only the through chart adds the key, so each line panel gets one key under its charts.
        if (box && line.direction == LineDirection::Through) {
            m_keys.append(new ChartKey);
            panelRow(box)->insertWidget(0, m_keys.last());
        }
    }
}

QWidget* ChartBoard::place(QWidget* window, QWidget* chart, const QString& saveName,
                           const QString& printName, bool lineChart) {
    // The chart has no parent yet, so this search through the window's descendants finds the
    // placeholder, not the chart.
    QWidget* placeholder = window->findChild<QWidget*>(chart->objectName());
    if (!placeholder) {
        // The window owns the hidden chart, so pie() and line() still return it and it is deleted
        // with the window.
        chart->setParent(window);
        chart->hide();
        return nullptr;
    }
    QWidget* parent = placeholder->parentWidget();
    auto* box = new QWidget(parent);
    box->setObjectName(chart->objectName() + QStringLiteral("Box"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Stretch factor 1 gives the chart the box's spare height; the button row below keeps its
    // natural height.
    column->addWidget(chart, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* save = new QPushButton(lineChart ? QStringLiteral("保存图片") : QStringLiteral("保存"));
    auto* print = new QPushButton(lineChart ? QStringLiteral("打印图片") : QStringLiteral("打印"));
    save->setObjectName(saveName);
    print->setObjectName(printName);
    row->addWidget(save);
    row->addWidget(print);
    column->addLayout(row);
    // Both charts placed here are QChartViews, so the cast finds the title; its first line becomes
    // the suggested file name.
    connect(save, &QPushButton::clicked, chart, [chart] {
        const auto* view = qobject_cast<QChartView*>(chart);
        SaveChart(chart, firstTitleLine(view->chart()->title()));
    });
    connect(print, &QPushButton::clicked, chart, [chart] { PrintChart(chart); });

    // The placeholder may sit in a layout nested in its parent's.
    QLayout* layout = parent ? parent->layout() : nullptr;
    // replaceWidget hands back the layout item that held the placeholder; the caller owns it, and
    // the placeholder widget stays alive until deleted below.
    QLayoutItem* replaced = layout ? layout->replaceWidget(placeholder, box) : nullptr;
    if (replaced) {
        delete replaced;
    } else {
        // Without a layout the box takes the placeholder's position and size directly.
        box->setGeometry(placeholder->geometry());
    }
    box->setSizePolicy(placeholder->sizePolicy());
    box->setMinimumSize(placeholder->minimumSize());
    // isHidden reports an explicit hide even before the window is shown, where isVisible would
    // still be false for every child.
    box->setVisible(!placeholder->isHidden());
    // The box is named with the Box suffix, so after this delete the chart is the only widget
    // under the window with the chart's name.
    delete placeholder;
    return box;
}

// A linear search by object name; null for a name no pie has.
ChartPieView* ChartBoard::pie(const QString& name) const {
    for (ChartPieView* view : m_pies)
        if (view->objectName() == name)
            return view;
    return nullptr;
}

ChartLineView* ChartBoard::line(const QString& name) const {
    for (ChartLineView* view : m_lines)
        if (view->objectName() == name)
            return view;
    return nullptr;
}

void ChartBoard::setFontScale(double scale) {
    for (ChartPieView* view : m_pies)
        view->setFontScale(scale);
    for (ChartLineView* view : m_lines)
        view->setFontScale(scale);
    for (ChartKey* key : m_keys)
        key->setFontScale(scale);
}

// Each pie of the panel draws the same rows and period as its own kind's values.
void ChartBoard::fillPies(PiePanel panel, const ChartRows& rows, const QString& period) {
    for (size_t i = 0; i < kPies.size(); ++i)
        if (kPies.at(i).panel == panel)
            m_pies.at(int(i))->draw(periodPie(rows, kPies.at(i).kind, period));
}

void ChartBoard::clickPies(PiePanel panel, const ChartRows& rows, int current, int viewCode,
                           PieMode mode) {
    // CX and CD are the whole-day panels; SDCX and SDCD are drawn per slot.
    const bool wholeDay = panel == PiePanel::CX || panel == PiePanel::CD;
    for (size_t i = 0; i < kPies.size(); ++i) {
        if (kPies.at(i).panel != panel)
            continue;
        const PieKind kind = kPies.at(i).kind;
        const std::optional<PieValues> values =
            wholeDay ? wholeDayPie(rows, current, viewCode, kind, mode)
                     : slotPie(rows, current, viewCode, kind, mode);
        // An empty result, a view code the panel does not draw, leaves the pie as it was.
        if (values)
            m_pies.at(int(i))->draw(*values);
    }
}

void ChartBoard::clearPies(PiePanel panel) {
    for (size_t i = 0; i < kPies.size(); ++i)
        if (kPies.at(i).panel == panel)
            m_pies.at(int(i))->clearSeries();
}

// Each line chart of the panel draws its direction's entry of the same charts.
void ChartBoard::drawLines(LinePanel panel, const LineCharts& charts) {
    for (size_t i = 0; i < kLines.size(); ++i)
        if (kLines.at(i).panel == panel)
            m_lines.at(int(i))->draw(charts, kLines.at(i).direction);
}

void ChartBoard::drawLines(LinePanel panel, const ChartRows& rows, LineShape shape,
                           const QString& period) {
    // The charts are built once from the rows and shared by the panel's three line charts.
    drawLines(panel, viewLines(rows, shape, period));
}

void ChartBoard::clickSlotLines(const ChartRows& rows, int current, int viewCode) {
    // When no charts come back, the slot lines keep what they showed.
    if (const std::optional<LineCharts> charts = monthSlotLines(rows, current, viewCode))
        drawLines(LinePanel::MonthYearSD, *charts);
}

} // namespace statistics
