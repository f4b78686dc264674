/*
 * Builds the report dialog and keeps the checks and the run state common to every mode, leaving
 * the mode's own work to the ReportMode its Tag selects. On the first showing only, FormShow takes
 * the Tag's mode from the registry and lets it prepare. A report click passes the year check, the
 * header check and the running check in that order before the mode runs; closing by button, window
 * frame or Escape is refused while a run is going.
 */
#include "reports/windows/tfrmtjbb.h"

#include "observation/windows/windowdispatch.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "platform/windows/typedcombobox.h"
#include "reports/reportoutput.h"
#include "reports/windows/tfrmprintinfo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmTjbb::TFrmTjbb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmTjbb"));
    setWindowTitle(QStringLiteral("生成统计报表"));
    resize(446, 250);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    layout->addWidget(Label7);

    cbReportYear = new QComboBox(this);
    cbReportYear->setObjectName(QStringLiteral("cbReportYear"));
    platform::makeTypedComboBox(cbReportYear);
    Label8 = new QLabel(QStringLiteral("年"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    cbReportMonth = new QComboBox(this);
    cbReportMonth->setObjectName(QStringLiteral("cbReportMonth"));
    // The months are zero-padded, 01 to 12, so an item's index is its month minus one and its text
    // joins a year-month text unchanged.
    for (int m = 1; m <= 12; ++m)
        cbReportMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    Label9 = new QLabel(QStringLiteral("月"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    auto* date = new QHBoxLayout;
    date->addStretch();
    date->addWidget(cbReportYear);
    date->addWidget(Label8);
    date->addWidget(cbReportMonth);
    date->addWidget(Label9);
    date->addStretch();
    layout->addLayout(date);

    // Hidden until a run starts; the mode sets its range and shows it.
    pb0 = new QProgressBar(this);
    pb0->setObjectName(QStringLiteral("pb0"));
    pb0->setVisible(false);
    // The bar keeps its room while hidden, so that showing it moves nothing the user is at.
    QSizePolicy barPolicy = pb0->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    pb0->setSizePolicy(barPolicy);
    layout->addWidget(pb0);
    layout->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("设置报送单位信息"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bbtnReport = new QPushButton(QStringLiteral("生成统计报表"), this);
    bbtnReport->setObjectName(QStringLiteral("bbtnReport"));
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, bbtnReport, bbtnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(bbtnReport, &QPushButton::clicked, this, &TFrmTjbb::bbtnReportClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmTjbb::BitBtn1Click);
    connect(bbtnCancel, &QPushButton::clicked, this, &QWidget::close);
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

TFrmTjbb::~TFrmTjbb() = default;

void TFrmTjbb::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing prepares, so showing the dialog again neither rebuilds the mode nor
    // resets the user's picks.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmTjbb::FormShow() {
    // A Tag with no registered mode leaves m_mode null; report clicks then stop after the year
    // check.
    m_mode = reports::makeReportMode(Tag);
    if (m_mode)
        m_mode->prepare(*this);
}

void TFrmTjbb::bbtnReportClick() {
    // An empty result means the typed year was rejected; this check runs even when there is no
    // mode.
    const QString year = reports::reportYear(cbReportYear->currentText());
    if (year.isEmpty()) {
        platform::prompt().information(reports::kBadYearMessage);
        return;
    }
    if (!m_mode)
        return;
    try {
        if (m_mode->headerMissing()) {
            platform::prompt().information(QStringLiteral("您没有设置报送单位信息，不能生成!"));
            return;
        }
    } catch (const platform::DbError& e) {
        // The real failure, once: the header editor would fail the same way.
        platform::reportFailure(QStringLiteral("读取报送单位信息失败"), e.text());
        return;
    }
    // pumpEvents lets this click arrive while a run is in progress; the run state refuses it here.
    if (m_running) {
        platform::prompt().information(QStringLiteral("有其他报表正在生成中，请稍候！"));
        return;
    }
    m_mode->report(*this, year);
}

void TFrmTjbb::BitBtn1Click() {
    auto* editor = new TFrmPrintINFO(this);
    // The editor's Tag comes from the button's dynamic Tag property; when it is not set, toInt
    // gives 0 and the editor has no database to read or write.
    editor->Tag = BitBtn1->property("Tag").toInt();
    observation::showModal(editor);
}

// True when the dialog may close; during a run it says why not and answers false.
bool TFrmTjbb::FormCloseQuery() {
    if (!m_running)
        return true;
    platform::prompt().information(QStringLiteral("有报表正在生成中，不能关闭"));
    return false;
}

void TFrmTjbb::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Escape reaches this slot instead of closeEvent, so the running check is repeated here.
void TFrmTjbb::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}

// Called during a run so that painting and input go on being handled; clicks handled here can
// re-enter the dialog, which the running checks stop.
void TFrmTjbb::pumpEvents() {
    QCoreApplication::processEvents();
}
