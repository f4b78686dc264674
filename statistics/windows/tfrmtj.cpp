// The statistics window: its controls, the start state, FormShow, closing and the engine it
// hosts. The run driver and the kind and period choices are in tfrmtj_run.cpp, the views in
// tfrmtj_views.cpp, the chart hooks in tfrmtj_charts.cpp.
#include "statistics/windows/tfrmtj.h"

#include "observation/sectioninfo.h"
#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/chartboard.h"
#include "statistics/windows/tfrmtj_captions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using statistics::Grid;
using statistics::Kind;
using statistics::Panel;

namespace {

// The size the window takes before FormCreate adapts it to the screen and maximises it.
constexpr int kDesignWidth = 1016;
constexpr int kDesignHeight = 734;

const QStringList kMonthLabels = {QStringLiteral("平均每天通过断面自然船舶艘次："),
                                  QStringLiteral("平均每天通过断面标准船舶艘次："),
                                  QStringLiteral("平均每天上行自然船舶艘次："),
                                  QStringLiteral("平均每天上行标准船舶艘次："),
                                  QStringLiteral("平均每天下行自然船舶艘次："),
                                  QStringLiteral("平均每天下行标准船舶艘次：")};
const QStringList kSlotLabels = {QStringLiteral("分时段平均每天通过自然船舶艘次："),
                                 QStringLiteral("分时段平均每天通过标准船舶艘次："),
                                 QStringLiteral("分时段平均每天上行自然船舶艘次："),
                                 QStringLiteral("分时段平均每天上行标准船舶艘次："),
                                 QStringLiteral("分时段平均每天下行自然船舶艘次："),
                                 QStringLiteral("分时段平均每天下行标准船舶艘次：")};
const char* const kBoxNames[] = {"edtavgThrough", "edtavgStdThrough", "edtavgUp",
                                 "edtavgStdUp",   "edtavgDown",       "edtavgStdDown"};

QRadioButton* radio(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The window keeps only a pointer to the connection, so the connection must outlive it. FormClose
// disconnects it even when it is the main window's ADOConn.
TFrmTj::TFrmTj(QWidget* parent, platform::DbConnection* connection)
    : QDialog(parent), m_db(connection ? connection : &FrmMain->ADOConn) {
    setObjectName(QStringLiteral("FrmTj"));
    setWindowTitle(QStringLiteral("统计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    // From top to bottom: the choice area, the progress bar, then the stacked panels, which take
    // all spare height (stretch 1).
    createChoiceArea(layout);
    pb0 = new QProgressBar(this);
    pb0->setObjectName(QStringLiteral("pb0"));
    pb0->setTextVisible(false);
    // The panels keep their place while the bar comes and goes.
    QSizePolicy keepPlace = pb0->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pb0->setSizePolicy(keepPlace);
    pb0->hide();
    layout->addWidget(pb0);
    layout->addWidget(createPanels(), 1);
    // The charts go into the named chart areas, so they can only be made after createPanels has
    // built those areas.
    createCharts();
    resize(kDesignWidth, kDesignHeight);
    FormCreate();
    // Room for either caption at the adapted font, so that ticking 显示上次统计结果 moves
    // nothing in the choice area.
    const QString caption = bbtnTJ->text();
    // Each caption is set in turn and its size hint is measured at the font FormCreate has just
    // adapted. The widest becomes the minimum width, and the caption in force is put back.
    // Measuring before FormCreate would size the button for the design font.
    int widest = 0;
    for (const QString& text : {statistics::kStartCaption, statistics::kShowLastCaption}) {
        bbtnTJ->setText(text);
        widest = std::max(widest, bbtnTJ->sizeHint().width());
    }
    bbtnTJ->setMinimumWidth(widest);
    bbtnTJ->setText(caption);
}

TFrmTj::~TFrmTj() = default;

void TFrmTj::FormCreate() {
    // The charts draw their texts themselves: they grow as the window's text did.
    m_charts->setFontScale(platform::adaptToScreen(this, false).fontScale);
    platform::enterPressesFocusedButton(this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmTj::createChoiceArea(QLayout* into) {
    auto* top = new QHBoxLayout;
    auto* period = new QGroupBox(QStringLiteral("统计时段"), this);
    auto* periodLayout = new QGridLayout(period);
    rbMonth = radio(QStringLiteral("rbMonth"), QStringLiteral("按月统计"), period);
    rbMonth->setChecked(true);
    edtYear = new QComboBox(period);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    cbMonth = new QComboBox(period);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    // Item 0 is blank, so item m is month m. In March, FormShow sets index 3, which shows "03".
    cbMonth->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        cbMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
    rbYear = radio(QStringLiteral("rbYear"), QStringLiteral("按年统计"), period);
    edtYear1 = new QComboBox(period);
    edtYear1->setObjectName(QStringLiteral("edtYear1"));
    // The year-mode list starts disabled because month mode is the one checked at start.
    edtYear1->setEnabled(false);
    // A minimum of six characters keeps the lists from shrinking to their empty content before
    // FormShow fills them.
    for (QComboBox* box : {edtYear, edtYear1, cbMonth})
        box->setMinimumContentsLength(6);
    auto* periodGroup = new QButtonGroup(this);
    periodGroup->addButton(rbMonth);
    periodGroup->addButton(rbYear);
    periodLayout->addWidget(rbMonth, 0, 0);
    periodLayout->addWidget(new QLabel(QStringLiteral("年份："), period), 0, 1);
    periodLayout->addWidget(edtYear, 0, 2);
    periodLayout->addWidget(new QLabel(QStringLiteral("月份："), period), 0, 3);
    periodLayout->addWidget(cbMonth, 0, 4);
    periodLayout->addWidget(rbYear, 1, 0);
    periodLayout->addWidget(new QLabel(QStringLiteral("年份："), period), 1, 1);
    periodLayout->addWidget(edtYear1, 1, 2);
    periodLayout->setColumnStretch(5, 1);

    auto* kinds = new QGroupBox(QStringLiteral("统计类型"), this);
    auto* kindLayout = new QGridLayout(kinds);
    rbavg = radio(QStringLiteral("rbavg"), QStringLiteral("平均每天通过断面船舶流量"), kinds);
    rbavgCX = radio(QStringLiteral("rbavgCX"), QStringLiteral("分船舶类型平均每天通过断面船舶流量"),
                    kinds);
    rbavgCD = radio(QStringLiteral("rbavgCD"), QStringLiteral("分船舶长度平均每天通过断面船舶流量"),
                    kinds);
    rbavgCXCD = radio(QStringLiteral("rbavgCXCD"),
                      QStringLiteral("分船舶类型、船舶长度平均每天通过断面船舶流量"), kinds);
    rbavgsd =
        radio(QStringLiteral("rbavgsd"), QStringLiteral("分时段平均每天通过断面船舶流量"), kinds);
    rbavgSDCX = radio(QStringLiteral("rbavgSDCX"),
                      QStringLiteral("分时段分船舶类型平均每天通过断面船舶流量"), kinds);
    rbavgSDCD = radio(QStringLiteral("rbavgSDCD"),
                      QStringLiteral("分时段分船舶长度平均每天通过断面船舶流量"), kinds);
    rbavgSDCXCD =
        radio(QStringLiteral("rbavgSDCXCD"),
              QStringLiteral("分时段分船舶类型、船舶长度平均每天通过断面船舶流量"), kinds);
    kindButtons = {rbavg, rbavgCX, rbavgCD, rbavgCXCD, rbavgsd, rbavgSDCX, rbavgSDCD, rbavgSDCXCD};
    m_kinds = new QButtonGroup(this);
    // Each button's id is its index: the Kind value that kindChosen gets back through idClicked.
    // kindButtons must therefore follow the Kind order. Each button sits at row i % 4, column i /
    // 4. The four whole-day kinds fill column 0 and the four per-slot kinds fill column 1;
    // rbavgSDCX, i = 5, sits at row 1, column 1.
    for (int i = 0; i < statistics::kKindCount; ++i) {
        m_kinds->addButton(kindButtons[size_t(i)], i);
        kindLayout->addWidget(kindButtons[size_t(i)], i % 4, i / 4);
    }
    rbavg->setChecked(true);

    // The buttons sit under the period lists, so that the window fits a 1024-pixel screen.
    bbtnTJ = new QPushButton(statistics::kStartCaption, period);
    bbtnTJ->setObjectName(QStringLiteral("bbtnTJ"));
    bbtnTJ->setDefault(true);
    ckbLast = new QCheckBox(QStringLiteral("显示上次统计结果"), period);
    ckbLast->setObjectName(QStringLiteral("ckbLast"));
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), period);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbtnTJ);
    buttons->addWidget(ckbLast);
    buttons->addStretch();
    buttons->addWidget(bbtnCancel);
    // The button row spans all six grid columns, under both period rows.
    periodLayout->addLayout(buttons, 2, 0, 1, 6);

    top->addWidget(period);
    top->addWidget(kinds, 1);
    // `into` must be a box layout. The constructor passes its QVBoxLayout, and the cast is not
    // checked.
    static_cast<QBoxLayout*>(into)->addLayout(top);

    connect(bbtnTJ, &QPushButton::clicked, this, &TFrmTj::bbtnTJClick);
    connect(ckbLast, &QCheckBox::clicked, this, &TFrmTj::ckbLastClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmTj::close);
    connect(rbMonth, &QRadioButton::clicked, this, &TFrmTj::rbMonthClick);
    connect(rbYear, &QRadioButton::clicked, this, &TFrmTj::rbYearClick);
    // The id is cast straight back to Kind, so ids must stay within 0 to kKindCount - 1.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) { kindChosen(Kind(id)); });
}

// The frame is made without a parent; createPanels reparents it into the stack.
QWidget* TFrmTj::createBoxPanel(const QString& name, const QStringList& labels,
                                std::array<QLineEdit*, 6>& boxes) {
    auto* p = new QFrame;
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(p);
    auto* grid = new QGridLayout;
    // `labels` needs at least six entries, since at() checks the index. The boxes are read-only
    // because they only show results.
    for (int i = 0; i < 6; ++i) {
        boxes[size_t(i)] = new QLineEdit(p);
        boxes[size_t(i)]->setReadOnly(true);
        boxes[size_t(i)]->setMaximumWidth(160);
        grid->addWidget(new QLabel(labels.at(i), p), i, 0, Qt::AlignRight);
        grid->addWidget(boxes[size_t(i)], i, 1);
    }
    // A stretch of 1 above and 2 below puts the box grid a third of the way down. The stretches on
    // either side centre it across.
    outer->addStretch();
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(grid);
    centred->addStretch();
    outer->addLayout(centred);
    outer->addStretch(2);
    return p;
}

// The model is owned by the window and the view by the panel. The view is filed in grids under its
// Grid value, which grid() and the dbgtj_ aliases read.
QWidget* TFrmTj::createGridPanel(Panel which, Grid g, const QStringList& charts) {
    auto* p = new QFrame;
    p->setObjectName(statistics::panelName(which));
    p->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(p);
    auto* model = new statistics::ResultTableModel(g, this);
    auto* view = new ResultGrid(model, p);
    grids[size_t(g)] = view;
    layout->addWidget(view, 4);
    // A panel with no chart names is the grid alone, at full height.
    if (!charts.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const QString& name : charts) {
            auto* area = new QFrame(p);
            area->setObjectName(name);
            area->setFrameShape(QFrame::StyledPanel);
            area->setMinimumHeight(120);
            // Each area gets an empty layout of its own for the chart board to put its chart in.
            // Its minimum height keeps the grid from squeezing it away.
            new QVBoxLayout(area);
            row->addWidget(area, 1);
        }
        // The charts take a little more than the grid: a pie's legend lists a whole set.
        layout->addLayout(row, 5);
    }
    return p;
}

QWidget* TFrmTj::createPanels() {
    auto* area = new QWidget(this);
    // All panels go into cell (0, 0) of one grid layout. They overlap, and the one raised last is
    // the one seen.
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    panels[size_t(Panel::PavgMonth)] =
        createBoxPanel(QStringLiteral("PavgMonth"), kMonthLabels, monthBoxes);
    // monthBoxes was filled by the createBoxPanel call just above; naming the boxes before that
    // call would dereference null pointers.
    for (int i = 0; i < 6; ++i)
        monthBoxes[size_t(i)]->setObjectName(QLatin1String(kBoxNames[i]));
    // The named members are aliases of monthBoxes. The slot boxes have no aliases and are reached
    // only through slotBoxes.
    edtavgThrough = monthBoxes[0];
    edtavgStdThrough = monthBoxes[1];
    edtavgUp = monthBoxes[2];
    edtavgStdUp = monthBoxes[3];
    edtavgDown = monthBoxes[4];
    edtavgStdDown = monthBoxes[5];
    panels[size_t(Panel::PavgMonthSD)] =
        createBoxPanel(QStringLiteral("PavgMonthSD"), kSlotLabels, slotBoxes);
    for (int i = 0; i < 6; ++i)
        slotBoxes[size_t(i)]->setObjectName(QLatin1String(kBoxNames[i]) + QStringLiteral("SD"));
    const QStringList lines1 = {QStringLiteral("Chart10"), QStringLiteral("Chart11"),
                                QStringLiteral("Chart12")};
    const QStringList lines2 = {QStringLiteral("Chart4"), QStringLiteral("Chart6"),
                                QStringLiteral("Chart7")};
    panels[size_t(Panel::PavgMonthYear)] =
        createGridPanel(Panel::PavgMonthYear, Grid::tj_avg, lines1);
    panels[size_t(Panel::PavgMonthYearSD)] =
        createGridPanel(Panel::PavgMonthYearSD, Grid::tj_avgSD, lines2);
    panels[size_t(Panel::PavgCX)] = createGridPanel(
        Panel::PavgCX, Grid::tj_avgcx, {QStringLiteral("CrtCX"), QStringLiteral("CrtCXSTD")});
    panels[size_t(Panel::PavgCD)] =
        createGridPanel(Panel::PavgCD, Grid::tj_avgcd, {QStringLiteral("CrtCD")});
    panels[size_t(Panel::PavgCXCD)] = createGridPanel(Panel::PavgCXCD, Grid::tj_avgcxcd, {});
    panels[size_t(Panel::PavgSDCX)] = createGridPanel(
        Panel::PavgSDCX, Grid::tj_avgcxSD, {QStringLiteral("Chart1"), QStringLiteral("Chart2")});
    panels[size_t(Panel::PavgSDCD)] =
        createGridPanel(Panel::PavgSDCD, Grid::tj_avgcdSD, {QStringLiteral("Chart3")});
    panels[size_t(Panel::PavgSDCXCD)] = createGridPanel(Panel::PavgSDCXCD, Grid::tj_avgcxcdSD, {});
    // Every one of the kPanelCount slots must have been filled above, since each panel is
    // dereferenced here to be reparented into `area`.
    for (QWidget* p : panels) {
        p->setParent(area);
        stack->addWidget(p, 0, 0);
    }
    // The aliases are read from grids, which createGridPanel filled.
    dbgtj_avg = grid(Grid::tj_avg);
    dbgtj_avgSD = grid(Grid::tj_avgSD);
    dbgtj_avgcx = grid(Grid::tj_avgcx);
    dbgtj_avgcxSD = grid(Grid::tj_avgcxSD);
    dbgtj_avgcd = grid(Grid::tj_avgcd);
    dbgtj_avgcdSD = grid(Grid::tj_avgcdSD);
    dbgtj_avgcxcd = grid(Grid::tj_avgcxcd);
    dbgtj_avgcxcdSD = grid(Grid::tj_avgcxcdSD);
    // Before the first run or kind choice all panels stand on one another, the per-slot
    // all-ships panel in front.
    panel(Panel::PavgMonthYearSD)->raise();

    // Binds a click on any cell of the grid to the handler, passing the cell's column. Only these
    // five grids react to clicks; tj_avg and the two CXCD grids have no handler.
    const auto clicks = [this](ResultGrid* g, void (TFrmTj::*handler)(int)) {
        connect(g, &QTableView::clicked, this,
                [this, handler](const QModelIndex& index) { (this->*handler)(index.column()); });
    };
    clicks(dbgtj_avgcx, &TFrmTj::dbgtj_avgcxCellClick);
    clicks(dbgtj_avgcd, &TFrmTj::dbgtj_avgcdCellClick);
    clicks(dbgtj_avgcxSD, &TFrmTj::dbgtj_avgcxSDCellClick);
    clicks(dbgtj_avgcdSD, &TFrmTj::dbgtj_avgcdSDCellClick);
    clicks(dbgtj_avgSD, &TFrmTj::dbgtj_avgSDCellClick);
    return area;
}

statistics::ResultTableModel* TFrmTj::query(Grid g) const {
    // Each grid's query is the model it was built with in createGridPanel.
    return grid(g)->query();
}

QWidget* TFrmTj::chartArea(const QString& name) const {
    // findChild searches the whole widget tree and returns the first widget with that name, so a
    // chart area name must not be reused by another widget.
    return findChild<QWidget*>(name);
}

void TFrmTj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show only; showing the window again keeps the choices already
    // made.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmTj::FormShow() {
    // Every pie panel starts in mode 1, through traffic.
    PieModeCX = PieModeCD = PieModeSDCX = PieModeSDCD = 1;
    // The lists are emptied first, so a second call does not add the years twice.
    edtYear->clear();
    edtYear1->clear();
    // On a database error the message is shown and the window keeps what it could read. The year
    // lists may be empty, and the section sets stay as they were (0 unless set before).
    try {
        const QStringList years = observation::taskYearsNewestFirst(*m_db);
        edtYear->addItems(years);
        edtYear1->addItems(years);
        // Without section info the sets keep their current values.
        if (const auto info = observation::readSectionInfo(*m_db)) {
            SectionCdlx = info->cdlx;
            SectionCxlx = info->cxlx;
        }
    } catch (const platform::DbError& e) {
        platform::prompt().error(QStringLiteral("读取断面数据库的观测年份和断面信息出错：\n") +
                                 e.text());
    }
    // Index 0 is the newest year. With no years, the lists select nothing (index -1).
    edtYear->setCurrentIndex(edtYear->count() > 0 ? 0 : -1);
    edtYear1->setCurrentIndex(edtYear1->count() > 0 ? 0 : -1);
    // Today's month selects its own item, because item 0 is the blank.
    cbMonth->setCurrentIndex(platform::now().date().month());
}

bool TFrmTj::FormCloseQuery() {
    // Closing is refused during a run, because FormClose would close the queries and disconnect
    // the connection the engine is working on.
    if (m_running) {
        platform::prompt().information(QStringLiteral("正在统计当中，不能退出"));
        return false;
    }
    return true;
}

void TFrmTj::FormClose() {
    // Every grid's query is closed before the connection is disconnected.
    for (ResultGrid* g : grids)
        g->query()->close();
    m_db->disconnect();
}

void TFrmTj::reject() {
    // The close box, Escape and 关闭 all come here.
    if (!FormCloseQuery())
        return;
    FormClose();
    QDialog::reject();
}

// The engine is made on first use with the sets known at that moment. The sets are passed again on
// every call, because FormShow may read them after the engine exists.
statistics::StatisticsEngine& TFrmTj::engine() {
    if (!m_engine) {
        m_engine = std::make_unique<statistics::StatisticsEngine>(*m_db, SectionCxlx, SectionCdlx);
        // Inside the routines, events are pumped through the throttled variant.
        m_engine->setPendingEvents([this] { pendingEventsThrottled(); });
        m_engine->setAveragesShown(
            [this](const statistics::AverageTexts& texts) { showAverageTexts(texts); });
    }
    m_engine->setSectionSets(SectionCxlx, SectionCdlx);
    return *m_engine;
}

// texts may hold at most six entries, one for each monthBoxes box; the slot boxes are not touched
// here.
void TFrmTj::showAverageTexts(const statistics::AverageTexts& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        monthBoxes[i]->setText(texts[i]);
}

void TFrmTj::pendingEvents() {
    // A progress bar repaints at once on every new value: moved here and kept to a few times a
    // second, the bar no longer repaints at every routine call (288 in a per-slot run over the
    // months of a year) nor at every turn of the event loop.
    constexpr qint64 kBarInterval = 50;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The bar moves only during a run, and at least 50 ms apart. Example: after a move at 1000 ms,
    // values set before 1050 ms only update m_barPosition, and the next move shows the latest of
    // them.
    if (m_running && now - m_lastBarMove >= kBarInterval) {
        pb0->setValue(m_barPosition);
        m_lastBarMove = now;
    }
    QCoreApplication::processEvents();
    // The pump time is taken after processing, so the throttle counts from the end of the last
    // pump.
    m_lastPump = QDateTime::currentMSecsSinceEpoch();
}

void TFrmTj::pendingEventsThrottled() {
    // Asking the event loop after every group of a busy month costs more than the work.
    constexpr qint64 kPumpInterval = 15;
    // Example: after a pump that ends at 100 ms, calls at 105 and 110 ms return at once, and the
    // call at 115 ms pumps.
    if (QDateTime::currentMSecsSinceEpoch() - m_lastPump >= kPumpInterval)
        pendingEvents();
}
