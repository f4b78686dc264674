/*
 * Builds the section picker. On every showing it refills its list from the initialised sections
 * read over FrmMain->AdoConnDatadll and puts the last used section in the edit. On confirm,
 * chosenSection resolves the typed or picked text. ADOConn is then pointed at that section's file
 * under DataPath, the section information is read, the window for Tag is opened through the window
 * dispatch, and the picker accepts.
 */
#include "observation/windows/tfrmtjselect.h"

#include "observation/sectionfiles.h"
#include "observation/sectioninfo.h"
#include "observation/sectionregistry.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using observation::OpenRequest;
using observation::Window;

namespace {
constexpr int kDesignWidth = 330;
constexpr int kDesignHeight = 150;
} // namespace

TFrmTjSelect::TFrmTjSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmTjSelect"));
    setWindowTitle(QStringLiteral("观测断面选择"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbDmmc = new QComboBox(this);
    cbDmmc->setObjectName(QStringLiteral("cbDmmc"));
    // The combo box is editable so a name can be typed, and NoInsert keeps typed text out of the
    // list.
    cbDmmc->setEditable(true);
    cbDmmc->setInsertPolicy(QComboBox::NoInsert);
    // An inline completion swallows Enter, which should reach the default button 确认.
    cbDmmc->setCompleter(nullptr);
    bbtnconfirm = new QPushButton(QStringLiteral("确认"), this);
    bbtnconfirm->setObjectName(QStringLiteral("bbtnconfirm"));
    bbtnconfirm->setDefault(true);
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtnconfirm);
    buttons->addWidget(bbtnCancel);
    buttons->addStretch();
    layout->addWidget(Label1);
    layout->addWidget(cbDmmc);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(bbtnconfirm, &QPushButton::clicked, this, &TFrmTjSelect::bbtnconfirmClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmTjSelect::bbtnCancelClick);
    resize(kDesignWidth, kDesignHeight);
    FormCreate();
}

void TFrmTjSelect::FormCreate() {
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

// Unlike the setup windows, the picker rereads the sections on every showing, so a section
// initialised meanwhile appears.
void TFrmTjSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmTjSelect::FormShow() {
    try {
        // A failed read leaves no choices and an empty list.
        m_choices = observation::initialisedSections(FrmMain->AdoConnDatadll);
    } catch (const platform::DbError& e) {
        m_choices = {};
        platform::reportFailure(QStringLiteral("断面列表读取失败"), e.text());
    }
    cbDmmc->clear();
    cbDmmc->addItems(m_choices.names);
    // indexOf gives -1 when the last section is not in the list, which leaves no item selected.
    // The edit text is set afterwards because changing the index replaces it.
    cbDmmc->setCurrentIndex(m_choices.names.indexOf(m_choices.last));
    cbDmmc->setEditText(m_choices.last);
    cbDmmc->setFocus();
}

void TFrmTjSelect::bbtnconfirmClick() {
    const QString section = observation::chosenSection(m_choices, cbDmmc->currentText());
    // An empty result keeps the picker open for another choice.
    if (section.isEmpty())
        return;
    // A section whose file has gone since the start, or cannot be read, would open its window
    // with empty lists: say why instead and let the user choose again.
    try {
        observation::pointAtSection(FrmMain->ADOConn, FrmMain->DataPath, section);
        observation::readSectionInfo(FrmMain->ADOConn);
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("读取断面信息失败"), e.text());
        return;
    }
    openModeWindow(section);
    accept();
}

// Maps the picker's mode to a window and the Tag that window gets: 1 and 2 give the main-stream
// and tributary length editors, and 1 gives the annex report. Only statistics receives a caption,
// which is DataPath plus the section after its prefix. Any other mode opens nothing, yet the
// picker still accepts.
void TFrmTjSelect::openModeWindow(const QString& section) {
    switch (Tag) {
    case observation::PickStatistics:
        observation::open(
            Window::Statistics,
            {this, 0, section, QStringLiteral("统计 —— ") + FrmMain->DataPath + section});
        break;
    case observation::PickMainStreamLengths:
        observation::open(Window::LengthClassEditor, {this, 1, section});
        break;
    case observation::PickTributaryLengths:
        observation::open(Window::LengthClassEditor, {this, 2, section});
        break;
    case observation::PickDataBrowser:
        observation::open(Window::DataBrowser, {this, 0, section});
        break;
    case observation::PickAnnexReport:
        observation::open(Window::ReportDialog, {this, 1, section});
        break;
    default:
        break;
    }
}

void TFrmTjSelect::bbtnCancelClick() {
    reject();
}
