/*
 * Builds the same-start dialog as a modal child of the setup window. Each of its four buttons ends
 * in answer, which writes 1 to 4 into the setup window's Tag and closes the dialog as Accepted.
 * Button1 first checks the new hours through planTask and the setup window's CheckSDst. The close
 * box and Escape pass through reject and FormCloseQuery, which refuse while the setup window's Tag
 * is 0. The refusal therefore relies on that Tag being 0 when the dialog opens.
 */
#include "observation/windows/tfrmsetupsel.h"

#include "observation/tasksetup.h"
#include "observation/windows/eventhook.h"
#include "observation/windows/tfrmsetup.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmSetupSel::TFrmSetupSel(TFrmSetup* setup) : QDialog(setup), m_setup(setup) {
    setObjectName(QStringLiteral("FrmSetupSel"));
    setWindowTitle(QStringLiteral("选择下部操作"));
    setModal(true);
    auto* layout = new QGridLayout(this);

    // This is the stored task's hours, shown in blue on the tooltip colour. It takes no focus, so
    // Tab passes over it.
    edtTotalHour = new QLineEdit(this);
    edtTotalHour->setObjectName(QStringLiteral("edtTotalHour"));
    edtTotalHour->setReadOnly(true);
    edtTotalHour->setFocusPolicy(Qt::NoFocus);
    QPalette p = edtTotalHour->palette();
    p.setColor(QPalette::Text, Qt::blue);
    p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    edtTotalHour->setPalette(p);
    auto* stored = new QHBoxLayout;
    stored->addWidget(new QLabel(QStringLiteral("已有该起始时段的观测数据记录"), this));
    stored->addWidget(new QLabel(QStringLiteral("其观测延续时间为"), this));
    stored->addWidget(edtTotalHour);
    stored->addWidget(new QLabel(QStringLiteral("小时"), this));
    layout->addLayout(stored, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("请选择："), this), 1, 0);

    // Every button gets an object name so it can be found by name.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The numbering does not follow the screen: the choices from top to bottom are Button1,
    // Button4, Button2, Button3, giving answers 1, 2, 3 and 4.
    Button1 = button("Button1", QStringLiteral("更改观测延续时间为"));
    edtNewHour = new QLineEdit(this);
    edtNewHour->setObjectName(QStringLiteral("edtNewHour"));
    Button4 = button("Button4", QStringLiteral("不改观测延续时间\n继续录入该时段观测数据"));
    Button2 = button("Button2", QStringLiteral("将该时段观测数据清除，重新录入"));
    Button3 = button("Button3", QStringLiteral("返回重新填写观测时段"));

    layout->addWidget(new QLabel(QStringLiteral("第一："), this), 2, 0);
    layout->addWidget(Button1, 2, 1);
    layout->addWidget(edtNewHour, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("小时"), this), 2, 3);
    layout->addWidget(new QLabel(QStringLiteral("继续录入该时段观测数据"), this), 3, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("第二："), this), 4, 0);
    layout->addWidget(Button4, 4, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("第三："), this), 5, 0);
    layout->addWidget(Button2, 5, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("第四："), this), 6, 0);
    layout->addWidget(Button3, 6, 1, 1, 3);
    // Tab follows the rows as they appear on screen, with the new-hours edit right after the
    // button it belongs to.
    setTabOrder(Button1, edtNewHour);
    setTabOrder(edtNewHour, Button4);
    setTabOrder(Button4, Button2);
    setTabOrder(Button2, Button3);

    // Only digits and Backspace reach the new hours; Enter is dropped too.
    observation::keyChain(
        edtNewHour, [] { return nullptr; }, platform::isDigitKey);
    connect(Button1, &QPushButton::clicked, this, &TFrmSetupSel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmSetupSel::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmSetupSel::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmSetupSel::Button4Click);
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

// Tag is written before the dialog closes, so the setup window finds the answer once this dialog
// is gone. done() does not pass through reject, so no close check runs here.
void TFrmSetupSel::answer(int tag) {
    m_setup->Tag = tag;
    done(QDialog::Accepted);
}

// An empty entry is refused first. Then planTask judges the hours against the setup window's date
// and its chosen start slot. Whole days are checked before the month bound, so 30 hours is refused
// as not a multiple of 24 even near the month's end.
void TFrmSetupSel::Button1Click() {
    const QString hours = edtNewHour->text().trimmed();
    const auto refuse = [this](const QString& message) {
        platform::prompt().information(message);
        edtNewHour->setFocus();
    };
    if (hours.isEmpty())
        return refuse(QStringLiteral("您没有填写延续时间"));
    // A pasted text that is no whole number is refused like a wrong multiple.
    const observation::PlannedTask plan =
        observation::planTask(m_setup->dtpDate->date(), m_setup->chosenSlotCode(), hours);
    if (plan.verdict == observation::PlannedTask::NotWholeDays)
        return refuse(QStringLiteral("延续时间应该是24小时的整数倍"));
    if (plan.verdict == observation::PlannedTask::IntoNextMonth)
        return refuse(QStringLiteral("观测任务不能延续到下个月，请重新填写延续时间"));
    // CheckSDst shows its own refusal, so a failure just returns and leaves the dialog open. The
    // start date comes from planTask's window.
    if (!m_setup->CheckSDst(QString::number(m_setup->chosenSlotCode()), plan.window.startDate,
                            hours))
        return;
    // The new hours go into the setup window's hours field, not into this dialog's, so the setup
    // window carries on with them.
    m_setup->edtTotalHour->setText(hours);
    answer(1);
}

void TFrmSetupSel::Button4Click() {
    answer(2);
}

// A No leaves Tag at 0 and keeps the dialog open.
void TFrmSetupSel::Button2Click() {
    if (platform::prompt().question(QStringLiteral("确定要删除该观测任务已录入的全部观测数据吗？")))
        answer(3);
}

void TFrmSetupSel::Button3Click() {
    answer(4);
}

// Any non-zero Tag counts as an answer.
bool TFrmSetupSel::FormCloseQuery() {
    if (m_setup->Tag != 0)
        return true;
    platform::prompt().information(QStringLiteral("请进行选择"));
    return false;
}

void TFrmSetupSel::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}
