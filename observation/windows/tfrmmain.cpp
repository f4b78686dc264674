/*
 * Builds the main window: entry panel, record area, menus and a three-panel status bar. It then
 * starts a half-second clock timer and a one-minute timer that moves the entry date and hour slot
 * to now while the keep-time box is ticked. The global FrmMain points at this window from
 * construction until its destructor, and other dialogs reach the connections and DataPath through
 * it. The first showing is deferred by a zero-delay timer; it maximizes, points the registry
 * connection at Data.dll in the data folder and runs the startup check. Closing asks to confirm an
 * unfinished entry, may save the pending record, and disconnects both connections.
 */
#include "observation/windows/tfrmmain.h"

#include "observation/operationlog.h"
#include "observation/recordstore.h"
#include "observation/startupscan.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <limits>

TFrmMain* FrmMain = nullptr;

namespace {
const QString kCaption = QStringLiteral("Sevrinta");
// Fixed widths of the first two status panels at a 1024-pixel-wide screen; the third panel
// stretches.
const int kStatusWidths[] = {300, 450};

// The status panels keep their widths; a text wider than its panel is shown in a smaller font
// rather than cut off.
void fitText(QLabel* panel) {
    QFont font = panel->parentWidget()->font();
    // Usable width: the panel width minus frame and margin on both sides, less 4 pixels of slack.
    const int room = panel->width() - 2 * panel->frameWidth() - 2 * panel->margin() - 4;
    // Shrinks by half a point until the text fits or the size reaches 6. A 9-point font tries 8.5,
    // 8 and so on, and stops at 6 even if the text is still too wide. Each call starts from the
    // parent's font, so a wider panel can grow the text back.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(panel->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    panel->setFont(font);
}

// The height of one memo line of the text: glyphs drawn from another font than the memo's own
// (the Chinese ones, say) may make a line taller than the font's metrics say.
int memoLineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true); // as the memo lays out its lines
    // A width far beyond any real line keeps the text on a single line, so the height measured is
    // that of one line.
    line.setLineWidth(std::numeric_limits<short>::max());
    layout.endLayout();
    return qCeil(line.height());
}

// The task memo shows its six lines whole at its (adapted) font, however small the window
// gets: a Chinese title and a value of digits for each of start date, start slot and duration.
void holdTaskMemoLines(QPlainTextEdit* memo) {
    // One title line plus one digit line; the memo must hold three such pairs.
    const int pair = memoLineHeight(memo->font(), QStringLiteral("本次录入延续时间")) +
                     memoLineHeight(memo->font(), QStringLiteral("0123456789-~"));
    // It scrolls once its lines and the document's margins reach the viewport's edge; the
    // last line takes one pixel more.
    const int margins = 2 * qCeil(memo->document()->documentMargin()) + 2 * memo->frameWidth();
    // With lines of 18 and 16 pixels, a margin of 4 and a frame of 1, this gives 3*34 + 10 + 2 =
    // 114.
    memo->setMinimumHeight(3 * pair + margins + 2);
}
} // namespace

TFrmMain::TFrmMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder) {
    // Set first so that code run from FormCreate and the create helpers can already reach the
    // window.
    FrmMain = this;
    setWindowTitle(kCaption);
    resize(1024, 768);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    createEntryPanel(central);
    layout->addWidget(GXPanel);
    createRecordArea(central);
    setCentralWidget(central);
    createMenus();
    createStatusBar();

    Time = new QTimer(this);
    Time->setObjectName(QStringLiteral("Time"));
    Time->setInterval(500);
    connect(Time, &QTimer::timeout, this, &TFrmMain::TimeTimer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60 * 1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);
    Time->start();
    Timer1->start();

    // Runs last, once every widget it adapts exists.
    FormCreate();
}

TFrmMain::~TFrmMain() {
    // Clears the global only if it still points at this window.
    if (FrmMain == this)
        FrmMain = nullptr;
}

void TFrmMain::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Sbar"));
    bar->setSizeGripEnabled(false);
    // Panels 0 and 1 get fixed widths; panel 2 gets stretch factor 1 and takes the remaining
    // width.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("SbarPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 2)
            panel->setFixedWidth(kStatusWidths[i]);
        bar->addWidget(panel, i == 2 ? 1 : 0);
        m_statusPanels.append(panel);
    }
    m_statusPanels[0]->setText(
        QStringLiteral("欢迎使用本系统 %1 Halvorsk").arg(platform::makerHomePage()));
    fitText(m_statusPanels[0]);
}

void TFrmMain::FormCreate() {
    platform::adaptToScreen(this, true);
    platform::enterPressesFocusedButton(this);
    holdTaskMemoLines(memSE);
    const int screenWidth = platform::screenSizeOf(this).width();
    // At exactly 1024 pixels wide the designed widths stand; any other width scales the status
    // panels, the date box and the grid columns.
    if (screenWidth == 1024)
        return;
    for (int i = 0; i < 2; ++i)
        m_statusPanels[i]->setFixedWidth(platform::scaledWidth(kStatusWidths[i], screenWidth));
    dtpGDate->setMinimumWidth(platform::scaledWidth(dtpGDate->minimumWidth(), screenWidth));
    // The grid's columns grow with the window, as every other part of it.
    for (int i = 0; i < observation::kRecordGridWidths.size(); ++i)
        if (observation::kRecordGridWidths[i] > 0)
            dbgt_qvclgcb->setColumnWidth(
                i, platform::scaledWidth(observation::kRecordGridWidths[i], screenWidth));
    // The first panel's width may have changed, so its text is fitted again.
    fitText(m_statusPanels[0]);
}

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first showing runs the startup work.
    if (m_shown)
        return;
    m_shown = true;
    // Let the window appear before the scan may ask its questions.
    QTimer::singleShot(0, this, &TFrmMain::FormShow);
}

void TFrmMain::FormShow() {
    setWindowState(windowState() | Qt::WindowMaximized);
    GXPanel->setEnabled(false);
    mmDatabaseOpen->setEnabled(true);
    // Uses the folder given to the constructor, else the program's own folder, always with a
    // trailing slash so file names can be appended directly.
    DataPath = m_programFolder.isEmpty() ? platform::programFolder() : m_programFolder;
    if (!DataPath.endsWith(u'/'))
        DataPath += u'/';
    AdoConnDatadll.pointAt(DataPath + QStringLiteral("Data.dll"));
    const observation::StartupFailures failures =
        observation::checkProgramFolder(AdoConnDatadll, DataPath);
    if (!failures.isEmpty())
        platform::prompt().error(failures.text());
    dbgt_qvclgcb->setFocus();
}

QString TFrmMain::statusText(int panel) const {
    return m_statusPanels.value(panel)->text();
}

void TFrmMain::showSectionInfo() {
    m_statusPanels[1]->setText(
        QStringList{SectionDmmc, SectionLrdw, SectionLrr, SectionLxdh}.join(QStringLiteral(" - ")));
    fitText(m_statusPanels[1]);
}

void TFrmMain::TimeTimer() {
    m_statusPanels[2]->setText(platform::now().toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss")));
}

void TFrmMain::Timer1Timer() {
    if (!ckbGKeepTime->isChecked())
        return;
    const QDateTime now = platform::now();
    dtpGDate->setDate(now.date());
    // The slot box is indexed by hour, so 14:05 selects item 14.
    cbGSddm->setCurrentIndex(now.time().hour());
}

void TFrmMain::setEntryInProgress(bool inProgress) {
    m_entryInProgress = inProgress;
    mmStartEnd->setText(inProgress ? QStringLiteral("结束本次录入")
                                   : QStringLiteral("录入观测数据"));
    GXPanel->setEnabled(inProgress);
}

observation::TaskWindow TFrmMain::taskWindow() const {
    // toInt gives 0 for slot text that is not a number.
    return {TaskStartDate, TaskStartSlot.toInt(), TaskEndDate, TaskEndSlot.toInt()};
}

bool TFrmMain::FormCloseQuery() {
    if (!m_entryInProgress)
        return true;
    // Declining keeps the window open; accepting offers to save before closing.
    if (!platform::prompt().question(QStringLiteral("是否确定已录入完毕，并退出？")))
        return false;
    CloseSave();
    return true;
}

void TFrmMain::CloseSave() {
    // Nothing is offered when the entry panel is disabled, which setEntryInProgress does when no
    // entry is in progress.
    if (!GXPanel->isEnabled())
        return;
    if (!platform::prompt().question(QStringLiteral("是否保存当前记录？")))
        return;
    // An incomplete pending record is not saved, and no message says so.
    if (pendingRecordComplete())
        bbtnGSaveClick();
}

void TFrmMain::FormClose() {
    ADOConn.disconnect();
    AdoConnDatadll.disconnect();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open and both connections connected.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Writes the log row to whichever connection the caller passes.
void TFrmMain::ReceiveSendLog(const QString& logTime, const QString& kind, const QString& content,
                              const QString& operatorName, platform::DbConnection& db) {
    observation::writeLogRow(db, logTime, kind, content, operatorName);
}

QString TFrmMain::macName() {
    return platform::computerName();
}
