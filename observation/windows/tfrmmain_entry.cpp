// The entry panel of the main window: its fields, the loading of the section's code lists and
// the keyboard protocol that lets an observer key a ship with digits and Enter alone.
#include "observation/sectioninfo.h"
#include "observation/windows/eventhook.h"
#include "observation/windows/radiogroup.h"
#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using observation::keyChain;
using observation::onEvents;

namespace {

// Builds an editable combo box with the NoInsert policy, so typed text never becomes a new list
// item. The edit text is set after the items, so the box shows `text` even when it matches no
// item, and shows nothing when both the list and `text` are empty.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items,
                    const QString& text) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setEditText(text);
    return box;
}

// A narrow code box for typed digits. Its base colour comes from the application palette's button
// colour.
QLineEdit* codeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(40);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    box->setPalette(p);
    return box;
}

// Creates a RadioGroup and gives it an object name.
RadioGroup* radioGroup(QWidget* parent, const char* name, const QString& title) {
    auto* group = new RadioGroup(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The items of the groups are made anew for each section; Tab walks the panel top to bottom.
void setEntryTabOrder(TFrmMain& m) {
    // The chain starts with the row-one fields; the keep-time check box is left out of it. Each
    // group contributes its current buttons, then its code box.
    QList<QWidget*> order{m.dtpGDate, m.cbGSddm, m.cbWeather, m.cbWind, m.cbgcff, m.cbhlbh};
    const auto add = [&order](RadioGroup* group, QWidget* box) {
        for (int i = 0; i < group->count(); ++i)
            order.append(group->button(i));
        if (box)
            order.append(box);
    };
    // rgG1 and rgG2 add no box of their own. Tab therefore passes through all three ship-type
    // groups before reaching the one shared code box, edtGrg1.
    add(m.rgGhx, m.edtGRGhx);
    add(m.rgG1, nullptr);
    add(m.rgG2, nullptr);
    add(m.rgG3, m.edtGrg1);
    add(m.rgGcbDX, m.edtGrgcbDX);
    for (QRadioButton* button : m.rbST)
        order.append(button);
    order << m.bbtnGSave << m.cbLrr << m.btnUpdateLrr;
    // Each neighbouring pair is linked, so n widgets take n − 1 setTabOrder calls.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace

// Lays the panel out on a grid. Row 0 holds the keep-time box, row 1 the date, slot, weather,
// wind, method and route fields, and rows 2–4 the heading, ship-type and size groups, each with
// its code box in column 3. Row 5 holds the same-time buttons, Save and the observer. Nothing is
// wired until every field exists.
void TFrmMain::createEntryPanel(QWidget* parent) {
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("GXPanel"));
    GXPanel = panel;
    auto* grid = new QGridLayout(panel);

    ckbGKeepTime =
        new QCheckBox(QStringLiteral("日期时段随系统自动更新      （每分钟更新）"), panel);
    ckbGKeepTime->setObjectName(QStringLiteral("ckbGKeepTime"));
    grid->addWidget(ckbGKeepTime, 0, 0, 1, 4);

    auto* row1 = new QHBoxLayout;
    dtpGDate = new QDateEdit(panel);
    dtpGDate->setObjectName(QStringLiteral("dtpGDate"));
    dtpGDate->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    dtpGDate->setMinimumWidth(140);
    // Until a task sets it, the greyed panel shows today rather than the widget's own default.
    dtpGDate->setDate(platform::now().date());
    // The slot box starts empty; InitGL fills it from the section's time slots.
    cbGSddm = comboBox(panel, "cbGSddm", {}, {});
    cbWeather = comboBox(panel, "cbWeather",
                         {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("阴"),
                          QStringLiteral("雨"), QStringLiteral("雾"), QStringLiteral("雪")},
                         QStringLiteral("晴"));
    // The wind list ends with an empty string, so a blank wind can be chosen from the list.
    cbWind = comboBox(panel, "cbWind",
                      {QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级"),
                       QStringLiteral("四级"), QStringLiteral("五级"), QStringLiteral("六级"),
                       QStringLiteral("七级"), QStringLiteral("八级"), QStringLiteral("九级"),
                       QStringLiteral("十级"), QStringLiteral("十一级"), QStringLiteral("十二级"),
                       QString()},
                      QStringLiteral("一级"));
    cbgcff = comboBox(panel, "cbgcff",
                      {QStringLiteral("目测"), QStringLiteral("借助VTS（观测范围≥300总吨）"),
                       QStringLiteral("借助VTS（观测范围≥500总吨）"), QStringLiteral("其它")},
                      QStringLiteral("目测"));
    cbhlbh =
        comboBox(panel, "cbhlbh", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                 QStringLiteral("1"));
    Label11 = new QLabel(QStringLiteral("航路编号："), panel);
    Label11->setObjectName(QStringLiteral("Label11"));
    row1->addWidget(new QLabel(QStringLiteral("观测日期："), panel));
    row1->addWidget(dtpGDate);
    row1->addWidget(new QLabel(QStringLiteral("观测时段："), panel));
    row1->addWidget(cbGSddm);
    row1->addWidget(new QLabel(QStringLiteral("观测天气："), panel));
    row1->addWidget(cbWeather);
    row1->addWidget(new QLabel(QStringLiteral("观测风力："), panel));
    row1->addWidget(cbWind);
    row1->addWidget(new QLabel(QStringLiteral("观测方法："), panel));
    // The method box asks for a dozen characters, not for its longest item (the list shows it
    // whole), so that the row fits a 1024-pixel screen.
    cbgcff->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbgcff->setMinimumContentsLength(12);
    row1->addWidget(cbgcff);
    row1->addWidget(Label11);
    row1->addWidget(cbhlbh);
    // The boxes share the row's width in proportion to their own, as the whole panel grows
    // with the screen; the labels keep the width of their text, the one-digit route box its
    // own, at the row's end.
    for (QWidget* box : QList<QWidget*>{dtpGDate, cbGSddm, cbWeather, cbWind, cbgcff})
        row1->setStretchFactor(box, box->sizeHint().width());
    grid->addLayout(row1, 1, 0, 1, 4);

    rgGhx = radioGroup(panel, "rgGhx", QStringLiteral("航向："));
    // Two columns place the two heading items side by side.
    rgGhx->setColumns(2);
    rgGhx->setItems({QStringLiteral("上水(0)"), QStringLiteral("下水(1)")});
    edtGRGhx = codeBox(panel, "edtGRGhx");
    grid->addWidget(rgGhx, 2, 0, 1, 3);
    grid->addWidget(edtGRGhx, 2, 3);

    // The three ship-type groups stack inside one box and share the single code box edtGrg1 beside
    // it.
    auto* kinds = new QGroupBox(QStringLiteral("船舶种类："), panel);
    auto* kindsLayout = new QVBoxLayout(kinds);
    kindsLayout->setContentsMargins(4, 2, 4, 2);
    kindsLayout->setSpacing(2);
    rgG1 = radioGroup(kinds, "rgG1", QStringLiteral("营运船舶："));
    rgG2 = radioGroup(kinds, "rgG2", QStringLiteral("非营运船舶："));
    rgG3 = radioGroup(kinds, "rgG3", QStringLiteral("其他船舶："));
    kindsLayout->addWidget(rgG1);
    kindsLayout->addWidget(rgG2);
    kindsLayout->addWidget(rgG3);
    edtGrg1 = codeBox(panel, "edtGrg1");
    grid->addWidget(kinds, 3, 0, 1, 3);
    grid->addWidget(edtGrg1, 3, 3);

    // The size group's items and column count are set per section by InitGL.
    rgGcbDX = radioGroup(panel, "rgGcbDX", QStringLiteral("船舶大小："));
    edtGrgcbDX = codeBox(panel, "edtGrgcbDX");
    grid->addWidget(rgGcbDX, 4, 0, 1, 3);
    grid->addWidget(edtGrgcbDX, 4, 3);

    auto* row5 = new QHBoxLayout;
    row5->addWidget(new QLabel(QStringLiteral("同时通过条数："), panel));
    // Nine buttons go into rbST in order, so rbST[i] stands for i + 1 ships passing at the same
    // time; sameTimeCount reads it back this way.
    for (int i = 1; i <= 9; ++i) {
        auto* button = new QRadioButton(QStringLiteral("%1条").arg(i), panel);
        button->setObjectName(QStringLiteral("rbST%1").arg(i));
        row5->addWidget(button);
        rbST.append(button);
    }
    // One ship is the starting count.
    rbST[0]->setChecked(true);
    bbtnGSave = new QPushButton(QStringLiteral("保存"), panel);
    bbtnGSave->setObjectName(QStringLiteral("bbtnGSave"));
    row5->addWidget(bbtnGSave);
    row5->addStretch();
    cbLrr = comboBox(panel, "cbLrr", {}, {});
    btnUpdateLrr = new QPushButton(QStringLiteral("更新观测人"), panel);
    btnUpdateLrr->setObjectName(QStringLiteral("btnUpdateLrr"));
    row5->addWidget(cbLrr);
    row5->addWidget(btnUpdateLrr);
    grid->addLayout(row5, 5, 0, 1, 4);
    // The groups take the width the window gains; the code boxes stay right beside them, at
    // the panel's right edge like the ends of the other rows.
    grid->setColumnStretch(2, 1);

    // Runs last, because the wiring refers to the fields created above.
    connectEntryPanel();
}

// Enter chains run date → slot → weather → wind → heading code → type code → size code → Save. The
// weather, method and route boxes all lead to wind, and every same-time button leads to Save.
void TFrmMain::connectEntryPanel() {
    keyChain(dtpGDate, [this] { return cbGSddm; });
    keyChain(cbGSddm, [this] { return cbWeather; });
    for (QWidget* box : {cbWeather, cbgcff, cbhlbh})
        keyChain(box, [this] { return cbWind; });
    keyChain(cbWind, [this] { return edtGRGhx; });
    keyChain(
        edtGRGhx, [this] { return edtGrg1; }, platform::isDigitKey);
    keyChain(
        edtGrg1, [this] { return edtGrgcbDX; }, platform::isDigitKey);
    keyChain(
        edtGrgcbDX, [this] { return bbtnGSave; }, platform::isDigitKey);
    for (QRadioButton* button : rbST)
        keyChain(button, [this] { return bbtnGSave; });

    // Each code box's events go to its own KeyUp method on key release. Because that is after the
    // key press has put the digit into the box, the method parses the box's full text. Focus in
    // and out go to codeBoxEntered.
    const auto codeBoxEvents = [this](QLineEdit* box, void (TFrmMain::*keyUp)()) {
        onEvents(box, [this, box, keyUp](QEvent* e) {
            if (e->type() == QEvent::KeyRelease)
                (this->*keyUp)();
            else if (e->type() == QEvent::FocusIn)
                codeBoxEntered(box, true);
            else if (e->type() == QEvent::FocusOut)
                codeBoxEntered(box, false);
            return false;
        });
    };
    codeBoxEvents(edtGRGhx, &TFrmMain::edtGRGhxKeyUp);
    codeBoxEvents(edtGrg1, &TFrmMain::edtGrg1KeyUp);
    codeBoxEvents(edtGrgcbDX, &TFrmMain::edtGrgcbDXKeyUp);

    // Entering a group with the mouse or Tab clears its choice; the item then clicked is chosen.
    for (RadioGroup* group : {rgGhx, rgG1, rgG2, rgG3, rgGcbDX})
        connect(group, &RadioGroup::entered, this, [group] { group->setItemIndex(-1); });
    // A heading choice sends focus to its code box. The index check skips a cleared choice, and
    // the enabled check skips a greyed panel.
    connect(rgGhx, &RadioGroup::chosen, this, [this] {
        if (rgGhx->itemIndex() >= 0 && edtGRGhx->isEnabled())
            edtGRGhx->setFocus();
    });
    connect(rgGcbDX, &RadioGroup::chosen, this, [this] {
        if (rgGcbDX->itemIndex() >= 0 && edtGrgcbDX->isEnabled())
            edtGrgcbDX->setFocus();
    });
    // Choosing in any one of the three type groups clears the other two, through shipTypeChosen.
    for (RadioGroup* group : {rgG1, rgG2, rgG3})
        connect(group, &RadioGroup::chosen, this, [this, group] { shipTypeChosen(group); });

    connect(bbtnGSave, &QPushButton::clicked, this, &TFrmMain::bbtnGSaveClick);
    connect(btnUpdateLrr, &QPushButton::clicked, this, &TFrmMain::btnUpdateLrrClick);
}

// Entering a box clears its text, so digits left from an earlier visit cannot join the new ones.
// The group or groups the box codes for stay highlighted only while the box has focus. Any box
// other than the first two is treated as the size box.
void TFrmMain::codeBoxEntered(QLineEdit* box, bool entered) {
    if (entered)
        box->clear();
    if (box == edtGRGhx) {
        rgGhx->setHighlighted(entered);
    } else if (box == edtGrg1) {
        for (RadioGroup* group : {rgG1, rgG2, rgG3})
            group->setHighlighted(entered);
    } else {
        rgGcbDX->setHighlighted(entered);
    }
}

// Keeps at most one of the three type groups chosen. A cleared choice (index below 0) returns at
// once, so clearing the other groups does not start another round. Focus then goes to the shared
// type code box.
void TFrmMain::shipTypeChosen(RadioGroup* group) {
    if (group->itemIndex() < 0)
        return;
    for (RadioGroup* other : {rgG1, rgG2, rgG3})
        if (other != group)
            other->setItemIndex(-1);
    if (edtGrg1->isEnabled())
        edtGrg1->setFocus();
}

// Runs on each key release. While the text yields no number, or the group has no items, the box
// keeps its text and nothing is chosen. Otherwise the number picks the heading item, and the box
// is cleared for the next code.
void TFrmMain::edtGRGhxKeyUp() {
    const std::optional<int> n = observation::codeBoxNumber(edtGRGhx->text());
    if (!n || rgGhx->count() == 0)
        return;
    rgGhx->setItemIndex(observation::singleGroupItem(*n, rgGhx->count()));
    edtGRGhx->clear();
}

// Maps the typed number across the three groups' item counts to one group and an index in it.
// Because out-of-range digits stay in the box, a further key press appends to them.
void TFrmMain::edtGrg1KeyUp() {
    const std::optional<int> n = observation::codeBoxNumber(edtGrg1->text());
    if (!n)
        return;
    const std::optional<observation::GroupItem> item =
        observation::threeGroupItem(*n, rgG1->count(), rgG2->count(), rgG3->count());
    if (!item)
        return; // out of range: the digits stay in the box
    // item->group indexes this three-entry list, so it must be 0, 1 or 2.
    RadioGroup* group = QList<RadioGroup*>{rgG1, rgG2, rgG3}[item->group];
    group->setItemIndex(item->index);
    shipTypeChosen(group);
    edtGrg1->clear();
}

// Follows the same steps as the heading box, applied to the size group.
void TFrmMain::edtGrgcbDXKeyUp() {
    const std::optional<int> n = observation::codeBoxNumber(edtGrgcbDX->text());
    if (!n || rgGcbDX->count() == 0)
        return;
    rgGcbDX->setItemIndex(observation::singleGroupItem(*n, rgGcbDX->count()));
    edtGrgcbDX->clear();
}

// Loads the section open in ADOConn into the panel. When no section information is read, the
// Section fields keep their earlier values. Then come the status panel, the observer list, the
// type and size groups, and the slot list. Last, the date and slot are set to now and the tab
// order is rebuilt.
void TFrmMain::InitGL() {
    if (const std::optional<observation::SectionInfo> info =
            observation::readSectionInfo(ADOConn)) {
        SectionDmmc = info->Dmmc;
        SectionLrdw = info->Lrdw;
        SectionLrr = info->Lrr;
        SectionLxdh = info->Lxdh;
        SectionCdlx = info->cdlx;
        SectionCxlx = info->cxlx;
    }
    showSectionInfo();
    cbLrr->clear();
    cbLrr->addItems(observation::observerNames(ADOConn));
    // The section's observer is shown as edit text even when the name list lacks it.
    cbLrr->setEditText(SectionLrr);

    // All three type groups get the column count of the largest one, so their columns line up.
    // More than 10 columns brings a warning.
    const int columns = observation::largestShipTypeGroup(ADOConn, SectionCxlx);
    for (RadioGroup* group : {rgG1, rgG2, rgG3})
        group->setColumns(columns);
    if (columns > 10)
        platform::prompt().information(
            QStringLiteral("船型过多,名称可能显示不全,请联系Merovane修改软件"));

    // m_codes keeps the loaded code lists. Each item is built from its name and its position in
    // m_codes.shipTypes.
    m_codes = observation::loadEntryCodes(ADOConn, SectionCxlx, SectionCdlx);
    QStringList groups[3];
    for (int key = 0; key < m_codes.shipTypes.size(); ++key) {
        const observation::ShipType& type = m_codes.shipTypes[key];
        // Only a one-character leftcxdm of 1, 2 or 3 places a type in a group. For example, "2"
        // gives group 1 (rgG2); "12" fails the size check; "0" or a non-numeric code gives −1 and
        // is skipped.
        const int group = type.leftcxdm.toInt() - 1;
        if (group >= 0 && group < 3 && type.leftcxdm.size() == 1)
            groups[group].append(observation::keyedItem(type.cxmc, key));
    }
    rgG1->setItems(groups[0]);
    rgG2->setItems(groups[1]);
    rgG3->setItems(groups[2]);

    // One column per length class puts every class on a single row. More than 10 classes brings a
    // warning.
    const int classes = int(m_codes.lengthClasses.size());
    rgGcbDX->setColumns(classes);
    if (classes > 10)
        platform::prompt().information(
            QStringLiteral("船舶范围过多,名称可能显示不全,请联系Merovane修改软件"));
    QStringList classItems;
    for (int key = 0; key < classes; ++key)
        classItems.append(observation::keyedItem(m_codes.lengthClasses[key].cdfw, key));
    rgGcbDX->setItems(classItems);

    cbGSddm->clear();
    for (const observation::SlotCode& slot : m_codes.timeSlots)
        cbGSddm->addItem(slot.sdfw);

    const QDateTime now = platform::now();
    ckbGKeepTime->setChecked(true);
    dtpGDate->setDate(now.date());
    // The slot index is set to the current hour. At 14:xx, for example, the 15th slot is selected.
    cbGSddm->setCurrentIndex(now.time().hour());
    TimeTimer();
    // Runs after the setItems calls above, because the tab chain is built from the groups' current
    // buttons.
    setEntryTabOrder(*this);
}

// Whitespace-only slot text counts as empty. Any of the three type groups satisfies the type
// check.
bool TFrmMain::pendingRecordComplete() const {
    return !cbGSddm->currentText().trimmed().isEmpty() && rgGhx->itemIndex() >= 0 &&
           (rgG1->itemIndex() >= 0 || rgG2->itemIndex() >= 0 || rgG3->itemIndex() >= 0) &&
           rgGcbDX->itemIndex() >= 0;
}

// Returns the checked button's position plus one; rbST[3] checked gives 4. When no button is
// checked, the count is 1.
int TFrmMain::sameTimeCount() const {
    for (int i = 0; i < rbST.size(); ++i)
        if (rbST[i]->isChecked())
            return i + 1;
    return 1;
}
