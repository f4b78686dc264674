/*
 * Collects a section's attributes and the start, slot and length of an observation task, and
 * stores them through the main window's registry and section connections. On first show, FormShow
 * fills the name and time-slot lists from the registry and reopens the last used, initialised
 * section. Leaving or editing the name box re-points the section connection at that section's file
 * and shows its stored attributes. Saving validates the form, registers the section and checks for
 * overlap; storeTask then writes the section row and the task in one transaction, and publishTask
 * hands the result to the main window. The m_loading flag keeps name-box signals from re-pointing
 * the connection while fields are being filled.
 */
#include "observation/windows/tfrmsetup.h"

#include "observation/overlapcheck.h"
#include "observation/schemastatements.h"
#include "observation/sectionfiles.h"
#include "observation/sectionregistry.h"
#include "observation/taskrows.h"
#include "observation/windows/eventhook.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetupsel.h"
#include "platform/clock.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// Points at the live dialog from construction on; the destructor clears it only while it still
// points at that dialog, so destroying an older dialog cannot clear a newer one's pointer.
TFrmSetup* FrmSetup = nullptr;

using observation::keyChain;
using observation::onEvents;
using observation::SetupField;

namespace {

// Gives the new edit its object name so it can be looked up by name like the other fields.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Adding the field to the box's layout reparents it into the box; the box takes the field's former
// parent, so the field must already have one.
QWidget* withUnit(QWidget* field, const QString& unit) {
    auto* box = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, box));
    return box;
}

} // namespace

// Registers itself in FrmSetup before building, and adapts to the screen only after every field
// exists.
TFrmSetup::TFrmSetup(TFrmMain* main) : QDialog(main), m_main(main) {
    FrmSetup = this;
    setObjectName(QStringLiteral("FrmSetup"));
    setWindowTitle(QStringLiteral("观测断面基本属性设置"));
    setModal(true);
    setMinimumWidth(440);
    createFields();
    connectFields();
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

TFrmSetup::~TFrmSetup() {
    if (FrmSetup == this)
        FrmSetup = nullptr;
}

// Builds the form's rows only; no signal is connected yet, so the setup values chosen here run no
// handler.
void TFrmSetup::createFields() {
    auto* layout = new QFormLayout(this);
    cbDmmc = new QComboBox(this);
    cbDmmc->setObjectName(QStringLiteral("cbDmmc"));
    // Editable so new section names can be typed, with NoInsert so a typed name is never added to
    // the registry list.
    cbDmmc->setEditable(true);
    cbDmmc->setInsertPolicy(QComboBox::NoInsert);
    cbHldmmc = new QComboBox(this);
    cbHldmmc->setObjectName(QStringLiteral("cbHldmmc"));
    cbHldmmc->addItems(observation::kObservationTypes);
    // Starts with no type chosen, so the form reports index -1 until the observer picks one.
    cbHldmmc->setCurrentIndex(-1);
    edtDmkd = lineEdit(this, "edtDmkd");
    edtDmhdlc = lineEdit(this, "edtDmhdlc");
    edtLrdw = lineEdit(this, "edtLrdw");
    edtdwfzr = lineEdit(this, "edtdwfzr");
    edtTjfzr = lineEdit(this, "edtTjfzr");
    edtLrr = lineEdit(this, "edtLrr");
    edtLxdh = lineEdit(this, "edtLxdh");
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    cbGSddm = new QComboBox(this);
    cbGSddm->setObjectName(QStringLiteral("cbGSddm"));
    edtTotalHour = lineEdit(this, "edtTotalHour");
    bbtnSave = new QPushButton(QStringLiteral("保存"), this);
    bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));

    layout->addRow(QStringLiteral("断面名称："), cbDmmc);
    layout->addRow(QStringLiteral("观测类型："), cbHldmmc);
    layout->addRow(QStringLiteral("断面宽度："), withUnit(edtDmkd, QStringLiteral("米")));
    layout->addRow(QStringLiteral("断面代表的航段长度："),
                   withUnit(edtDmhdlc, QStringLiteral("米")));
    layout->addRow(QStringLiteral("填报单位："), edtLrdw);
    layout->addRow(QStringLiteral("单位负责人："), edtdwfzr);
    layout->addRow(QStringLiteral("统计负责人："), edtTjfzr);
    layout->addRow(QStringLiteral("观 测 人："), edtLrr);
    layout->addRow(QStringLiteral("联系电话："), edtLxdh);
    auto* start = new QWidget(this);
    auto* startLayout = new QHBoxLayout(start);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(dtpDate);
    startLayout->addWidget(cbGSddm);
    layout->addRow(QStringLiteral("本次观测的开始时段："), start);
    layout->addRow(QStringLiteral("本次观测的延续时间："),
                   withUnit(edtTotalHour, QStringLiteral("小时")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtnSave);
    buttons->addWidget(bbtnCancel);
    layout->addRow(buttons);

    // Follows the visual order explicitly, because the width, length and start fields sit inside
    // wrapper boxes.
    setTabOrder(cbDmmc, cbHldmmc);
    setTabOrder(cbHldmmc, edtDmkd);
    setTabOrder(edtDmkd, edtDmhdlc);
    setTabOrder(edtDmhdlc, edtLrdw);
    setTabOrder(edtLrdw, edtdwfzr);
    setTabOrder(edtdwfzr, edtTjfzr);
    setTabOrder(edtTjfzr, edtLrr);
    setTabOrder(edtLrr, edtLxdh);
    setTabOrder(edtLxdh, dtpDate);
    setTabOrder(dtpDate, cbGSddm);
    setTabOrder(cbGSddm, edtTotalHour);
    setTabOrder(edtTotalHour, bbtnSave);
    setTabOrder(bbtnSave, bbtnCancel);
}

void TFrmSetup::connectFields() {
    // The next widget is computed by a lambda each time, so the enabled state of the width field
    // is read at that moment, not at setup.
    keyChain(cbDmmc, [this] { return edtLrdw; });
    // The coastal type disables width and channel length: Enter goes on to the unit then.
    keyChain(cbHldmmc, [this] { return edtDmkd->isEnabled() ? edtDmkd : edtLrdw; });
    keyChain(
        edtDmkd, [this] { return edtDmhdlc; }, platform::isDecimalKey);
    keyChain(
        edtDmhdlc, [this] { return edtLrdw; }, platform::isDecimalKey);
    keyChain(edtLrdw, [this] { return edtdwfzr; });
    keyChain(edtdwfzr, [this] { return edtTjfzr; });
    keyChain(edtTjfzr, [this] { return edtLrr; });
    keyChain(edtLrr, [this] { return edtLxdh; });
    // Goes straight to the hour field; the date and slot boxes between them are off the chain.
    keyChain(
        edtLxdh, [this] { return edtTotalHour; }, platform::isTelephoneKey);
    keyChain(
        edtTotalHour, [this] { return bbtnSave; }, platform::isDigitKey);
    // Off the chain: Enter there does nothing (it must not reach the dialog's default button).
    keyChain(dtpDate, [] { return nullptr; });
    keyChain(cbGSddm, [] { return nullptr; });

    // Typing, picking from the list and losing focus all run the same handler, so each typed
    // character can re-point the section connection.
    connect(cbDmmc, &QComboBox::editTextChanged, this, [this] { cbDmmcExit(); });
    connect(cbDmmc, &QComboBox::activated, this, [this] { cbDmmcExit(); });
    onEvents(cbDmmc, [this](QEvent* e) {
        if (e->type() == QEvent::FocusOut)
            cbDmmcExit();
        // Returning false lets the focus-out event still reach the combo box.
        return false;
    });
    // A type change re-greys or re-enables width and channel length at once.
    connect(cbHldmmc, &QComboBox::currentIndexChanged, this, [this] { cbHldmmcChange(); });
    connect(bbtnSave, &QPushButton::clicked, this, &TFrmSetup::bbtnSaveClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmSetup::bbtnCancelClick);
}

// The base handler runs first, and the lists are loaded only on the first show.
void TFrmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_formShown)
        FormShow();
}

void TFrmSetup::FormShow() {
    // Guards a second load, which would append the registry names and slots to the lists twice.
    if (m_formShown)
        return;
    m_formShown = true;
    platform::DbConnection& registry = m_main->AdoConnDatadll;
    platform::DbConnection& section = m_main->ADOConn;
    const QString dataPath = m_main->DataPath;
    const QDateTime now = platform::now();
    // Silences cbDmmcExit for the whole load and restores the flag on every return path, since
    // setEditText below emits editTextChanged.
    const QScopedValueRollback loading(m_loading, true);
    QString lastInitialised;
    try {
        platform::DbQuery names(registry,
                                QStringLiteral("select gcdm from tc_gcdm order by gcdm "));
        while (names.next())
            cbDmmc->addItem(names.text(0));
        // Adding the first item makes it current, so the text is blanked again and no section
        // appears chosen.
        cbDmmc->setEditText(QString());
        platform::DbQuery timeSlots(registry,
                                    QStringLiteral(" select * from tc_gcsd order by sddm "));
        while (timeSlots.next())
            cbGSddm->addItem(timeSlots.text(QStringLiteral("sdfw")));
        dtpDate->setDate(now.date());
        // Slots are taken in code order with one per hour; at 14:35, for example, index 14 becomes
        // current.
        cbGSddm->setCurrentIndex(now.time().hour());
        edtTotalHour->setText(QStringLiteral("24"));
        platform::DbQuery last(registry,
                               QStringLiteral("select gcdm,iflast,ifinit from tc_gcdm where "
                                              "iflast=true"));
        // Only a row marked last used that is also initialised is reopened; otherwise the form
        // stays blank.
        if (last.next() && last.boolean(QStringLiteral("ifinit")))
            lastInitialised = last.text(QStringLiteral("gcdm"));
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("断面列表读取失败"), e.text());
        return;
    }
    if (lastInitialised.isEmpty())
        return;
    LastSection = lastInitialised;
    // Records kept aside by an interrupted rename or deletion: no file is made in their place.
    if (const QString aside = observation::recordsLeftAside(dataPath, LastSection);
        !aside.isEmpty()) {
        platform::reportFailure(QStringLiteral("最近使用的断面“%1”无法打开").arg(LastSection),
                                aside);
        cbDmmc->setEditText(LastSection);
        return;
    }
    // First attempt: open the existing file and show its stored row; any DbError falls through to
    // the rebuild below.
    try {
        section.pointAt(observation::sectionFile(dataPath, LastSection));
        section.database();
        if (const auto info = observation::readSectionInfo(section))
            showSection(*info);
        // When the file opens but holds no section row, the name box is left blank.
        return;
    } catch (const platform::DbError&) {
    }
    // The last used section cannot be read: a missing file is made anew, an existing one is
    // left exactly as it is.
    try {
        // The name is shown afterwards even if creating or pointing failed, so the observer can
        // still save under it.
        if (!QFileInfo::exists(observation::sectionFile(dataPath, LastSection)))
            InitNewDataBase(LastSection);
        section.pointAt(observation::sectionFile(dataPath, LastSection));
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("断面数据库建立失败"), e.text());
    }
    cbDmmc->setEditText(LastSection);
}

// Stored values overwrite every attribute field; the start date, slot and hours are left as they
// are.
void TFrmSetup::showSection(const observation::SectionInfo& info) {
    // A stored type not in the list gives -1 and leaves the type blank.
    cbHldmmc->setCurrentIndex(cbHldmmc->findText(info.Hldmmc));
    // A row without a name must not wipe the name being typed; the same text is left alone so
    // that the cursor stays where the observer types.
    if (!info.Dmmc.isEmpty() && cbDmmc->currentText() != info.Dmmc)
        cbDmmc->setEditText(info.Dmmc);
    edtLrdw->setText(info.Lrdw);
    edtLrr->setText(info.Lrr);
    edtLxdh->setText(info.Lxdh);
    edtDmkd->setText(info.Dmkd);
    edtDmhdlc->setText(info.Dmhdlc);
    edtdwfzr->setText(info.dwfzr);
    edtTjfzr->setText(info.tjfzr);
    // Called directly because setting the index it already has emits no currentIndexChanged, so
    // greying would otherwise stay stale.
    cbHldmmcChange();
}

void TFrmSetup::cbDmmcExit() {
    // While the save's transaction is open (the same-start dialog takes the focus from the name),
    // re-pointing the section connection would roll the transaction back.
    if (m_loading || m_main->ADOConn.inTransaction())
        return;
    // Blocks re-entry, since showSection and InitEdit change the name box and would fire this
    // handler again.
    const QScopedValueRollback loading(m_loading, true);
    // A registered name typed in another letter case is that section.
    const int listed = cbDmmc->findText(cbDmmc->currentText().trimmed(), Qt::MatchFixedString);
    const QString file = observation::findSectionFile(
        m_main->DataPath, listed >= 0 ? cbDmmc->itemText(listed) : cbDmmc->currentText());
    // No file for this name: the fields are cleared for a new section, while the connection keeps
    // pointing at the previous file.
    if (file.isEmpty()) {
        InitEdit();
        return;
    }
    try {
        m_main->ADOConn.pointAt(file);
        if (const auto info = observation::readSectionInfo(m_main->ADOConn))
            showSection(*info);
    } catch (const platform::DbError&) {
        // A section that cannot be read leaves the fields as they are.
    }
}

// Also clears the hour field that FormShow set to 24; the start date and slot stay as they were.
void TFrmSetup::InitEdit() {
    cbHldmmc->setCurrentIndex(-1);
    for (QLineEdit* edit :
         {edtDmkd, edtDmhdlc, edtLrdw, edtdwfzr, edtTjfzr, edtLrr, edtLxdh, edtTotalHour})
        edit->clear();
    cbHldmmcChange();
}

void TFrmSetup::cbHldmmcChange() {
    // Any index other than kCoastalType, including -1 for no choice, leaves both fields enabled.
    const bool coastal = cbHldmmc->currentIndex() == observation::kCoastalType;
    for (QLineEdit* edit : {edtDmkd, edtDmhdlc}) {
        edit->setEnabled(!coastal);
        QPalette p = edit->palette();
        // Midlight is the palette's 3-D light colour (Light is the white highlight edge), grey
        // enough to show the fields out of use.
        p.setColor(QPalette::Base,
                   QApplication::palette().color(coastal ? QPalette::Midlight : QPalette::Base));
        edit->setPalette(p);
    }
}

// Raw, untrimmed texts and indexes, as validateSetup receives them together with the current time.
observation::SetupForm TFrmSetup::form() const {
    observation::SetupForm f;
    f.name = cbDmmc->currentText();
    f.typeIndex = cbHldmmc->currentIndex();
    f.width = edtDmkd->text();
    f.channelLength = edtDmhdlc->text();
    f.unit = edtLrdw->text();
    f.unitHead = edtdwfzr->text();
    f.statisticsHead = edtTjfzr->text();
    f.observer = edtLrr->text();
    f.telephone = edtLxdh->text();
    f.startDate = dtpDate->date();
    f.slotIndex = cbGSddm->currentIndex();
    f.hours = edtTotalHour->text();
    return f;
}

// Maps the field a refusal names to its widget, so bbtnSaveClick can put the focus there.
QWidget* TFrmSetup::fieldOf(SetupField field) const {
    switch (field) {
    case SetupField::Name:
        return cbDmmc;
    case SetupField::Type:
        return cbHldmmc;
    case SetupField::Width:
        return edtDmkd;
    case SetupField::ChannelLength:
        return edtDmhdlc;
    case SetupField::Unit:
        return edtLrdw;
    case SetupField::UnitHead:
        return edtdwfzr;
    case SetupField::StatisticsHead:
        return edtTjfzr;
    case SetupField::Observer:
        return edtLrr;
    case SetupField::Telephone:
        return edtLxdh;
    case SetupField::Slot:
        return cbGSddm;
    case SetupField::Duration:
        return edtTotalHour;
    }
    return nullptr;
}

// Everything is trimmed; for the coastal type width and channel length are stored empty even when
// text was typed.
observation::SectionInfo TFrmSetup::enteredSection() const {
    const int type = cbHldmmc->currentIndex();
    const bool coastal = type == observation::kCoastalType;
    observation::SectionInfo info;
    info.Hldmmc = cbHldmmc->currentText();
    info.Dmmc = cbDmmc->currentText().trimmed();
    info.Lrdw = edtLrdw->text().trimmed();
    info.Lrr = edtLrr->text().trimmed();
    info.Lxdh = edtLxdh->text().trimmed();
    info.cxlx = 1;
    // The length-class set follows from the chosen type index, and the ship-type set is always 1.
    info.cdlx = observation::lengthClassSetOf(type);
    info.Dmkd = coastal ? QString() : edtDmkd->text().trimmed();
    info.Dmhdlc = coastal ? QString() : edtDmhdlc->text().trimmed();
    info.dwfzr = edtdwfzr->text().trimmed();
    info.tjfzr = edtTjfzr->text().trimmed();
    return info;
}

void TFrmSetup::bbtnSaveClick() {
    // Checks run in order: form, registration, schema additions, slot code, overlap; each failure
    // returns and keeps the dialog open.
    if (const auto refusal = observation::validateSetup(form(), platform::now())) {
        platform::prompt().information(refusal->message);
        fieldOf(refusal->field)->setFocus();
        return;
    }
    const QString name = cbDmmc->currentText().trimmed();
    platform::DbConnection& section = m_main->ADOConn;
    try {
        observation::registerTaskSection(m_main->AdoConnDatadll, section, m_main->DataPath, name);
        observation::addSaveTimeColumn(section);
        observation::createLogTable(section);
        // Kept in a member because the overlap check and storeTask both need it.
        m_slotCode = observation::sectionSlotCode(section, cbGSddm->currentText());
        if (!CheckSDst(QString::number(m_slotCode), observation::dateText(dtpDate->date()),
                       edtTotalHour->text()))
            return;
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("观测断面登记失败，观测任务未保存"), e.text());
        return;
    }
    // Accepts only a stored task; on refusal or failure the dialog stays open for correction.
    if (storeTask(m_slotCode))
        accept();
}

bool TFrmSetup::storeTask(int slotCode) {
    platform::DbConnection& section = m_main->ADOConn;
    const QString startDate = observation::dateText(dtpDate->date());
    bool published = false;
    try {
        // Section row and task are written together, so a DbError rolls back both.
        platform::DbTransaction transaction(section);
        const bool hasRecords = observation::sectionHasRecords(section);
        const std::optional<observation::SectionInfo> stored =
            observation::readSectionInfo(section);
        const observation::SectionInfo entered = enteredSection();
        // Existing records fix the type: switching it would mislabel them, so nothing is written
        // and the observer must choose again.
        if (stored && hasRecords && stored->Hldmmc != entered.Hldmmc) {
            platform::prompt().information(
                QStringLiteral("已有观测数据与目前选定的观测类型不符，请重新选择"));
            cbHldmmc->setFocus();
            // Nothing has been written yet; committing just ends the transaction.
            transaction.commit();
            return false;
        }
        // Told whether a stored row exists, and InitGL then runs on the main window.
        observation::writeSectionInfo(section, entered, stored.has_value());
        m_main->InitGL();

        observation::PlannedTask plan =
            observation::planTask(dtpDate->date(), slotCode, edtTotalHour->text());
        observation::TaskWindow window = plan.window;
        int days = plan.days;
        QString hours = edtTotalHour->text().trimmed();
        if (const auto existing = observation::findTask(section, startDate, slotCode)) {
            // Reset before the choice dialog, so closing it without choosing lands in the default
            // case.
            Tag = 0;
            {
                // Scoped so the dialog is destroyed before Tag is read; the current length is
                // shown in hours, e.g. 2 days gives 48.
                TFrmSetupSel choice(this);
                choice.edtTotalHour->setText(QString::number(existing->days * 24));
                choice.exec();
            }
            switch (Tag) {
            case 1:
                // Replans from this dialog's hour field, reread after the choice dialog has
                // closed, and stores the new length.
                plan = observation::planTask(dtpDate->date(), slotCode, edtTotalHour->text());
                window = plan.window;
                days = plan.days;
                hours = edtTotalHour->text().trimmed();
                observation::updateTaskLength(section, window, days);
                break;
            case 3:
                // Clears the records in the existing window, then keeps that window and length, as
                // case 2 does.
                observation::clearTaskRecords(section, existing->window);
                [[fallthrough]];
            case 2:
                window = existing->window;
                hours = QString::number(existing->days * 24);
                break;
            default:
                cbGSddm->setFocus();
                // The section row written above is committed even though no task is used.
                transaction.commit();
                return false;
            }
        } else {
            observation::insertTask(section, window, days);
        }
        // Set before publishing so the catch knows the main window may already show this entry and
        // must be reset.
        published = true;
        publishTask(window, hours);
        transaction.commit();
        return true;
    } catch (const platform::DbError& e) {
        // Rolled back: the main window must not show an entry that was never stored.
        if (published) {
            m_main->setEntryInProgress(false);
            m_main->showIdle();
        }
        platform::reportFailure(QStringLiteral("观测任务保存失败，已撤销本次保存"), e.text());
        return false;
    }
}

// Copies the task window into the main window, shows its start and length, and reloads the record
// grid and count.
void TFrmSetup::publishTask(const observation::TaskWindow& window, const QString& hours) {
    TFrmMain& main = *m_main;
    main.TaskStartDate = window.startDate;
    main.TaskStartSlot = QString::number(window.startSlot);
    main.TaskEndDate = window.endDate;
    main.TaskEndSlot = QString::number(window.endSlot);
    main.memSE->setPlainText(QStringList{QStringLiteral("本次录入开始日期"), window.startDate,
                                         QStringLiteral("本次录入开始时段"), cbGSddm->currentText(),
                                         QStringLiteral("本次录入延续时间"), hours}
                                 .join(u'\n'));
    main.setEntryInProgress(true);
    const QDateTime now = platform::now();
    // Keeping the time is offered only when the task starts in the current hour, e.g. today with
    // slot index 14 at 14:xx.
    const bool current =
        dtpDate->date() == now.date() && cbGSddm->currentIndex() == now.time().hour();
    main.ckbGKeepTime->setChecked(current);
    main.ckbGKeepTime->setEnabled(current);
    main.bbtnGFindClick();
    main.dtpGDate->setDate(dtpDate->date());
    main.cbGSddm->setCurrentIndex(cbGSddm->currentIndex());
    main.setWindowTitle(QStringLiteral("Sevrinta 数据库所在路径：") + main.DataPath);
    // The route-number field and its grid column are shown for every type except coastal.
    main.showRouteNumber(cbHldmmc->currentIndex() != observation::kCoastalType);
    // The main window gets the focus back on the first code box: the first ship is keyed at once.
    if (main.edtGRGhx->isEnabled())
        main.edtGRGhx->setFocus();
}

void TFrmSetup::bbtnCancelClick() {
    reject();
}

void TFrmSetup::InitNewDataBase(const QString& name) {
    // Builds the section's database file through the registry connection.
    observation::createSectionDatabase(m_main->AdoConnDatadll, m_main->DataPath, name);
}

bool TFrmSetup::CheckSDst(const QString& startSlot, const QString& startDate,
                          const QString& hours) {
    // A length that is not a whole number, such as 24.5 or an empty field, fails with no message
    // here.
    const std::optional<int> h = observation::wholeNumber(hours);
    if (!h)
        return false;
    // The slot code comes back as text and is turned into a number again for the overlap check.
    return observation::checkTaskOverlap(m_main->ADOConn, startSlot.toInt(), startDate, *h,
                                         observation::kSetupOverlapMessage);
}
