// The entry panel of the main window: the code lists, the keyboard protocol and the save.
#include "observation/tfrmmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

void TFrmMain::createEntryPanel(QWidget* parent)
{
    // The box is kept in GXPanel. Each widget below is given an object name equal to its member
    // name.
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("GXPanel"));
    GXPanel = panel;
    auto* layout = new QHBoxLayout(panel);
    // Shows the same yyyy-MM-dd form that task windows store as text.
    dtpGDate = new QDateEdit(panel);
    dtpGDate->setObjectName(QStringLiteral("dtpGDate"));
    dtpGDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbGSddm = new QComboBox(panel);
    cbGSddm->setObjectName(QStringLiteral("cbGSddm"));
    ckbGKeepTime = new QCheckBox(QStringLiteral("日期时段随系统自动更新      （每分钟更新）"), panel);
    ckbGKeepTime->setObjectName(QStringLiteral("ckbGKeepTime"));
    layout->addWidget(dtpGDate);
    layout->addWidget(cbGSddm);
    layout->addWidget(ckbGKeepTime);
}

void TFrmMain::createRecordArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* layout = new QHBoxLayout(area);
    auto* side = new QVBoxLayout;
    memGLTJ = new QPlainTextEdit(area);
    memGLTJ->setObjectName(QStringLiteral("memGLTJ"));
    memGLTJ->setReadOnly(true);
    memSE = new QPlainTextEdit(area);
    memSE->setObjectName(QStringLiteral("memSE"));
    memSE->setReadOnly(true);
    side->addWidget(memGLTJ);
    side->addWidget(memSE);
    // With stretch 1 the grid takes the spare width, beside the two read-only text boxes stacked
    // on the left.
    dbgt_qvclgcb = new QTableView(area);
    dbgt_qvclgcb->setObjectName(QStringLiteral("dbgt_qvclgcb"));
    layout->addLayout(side);
    layout->addWidget(dbgt_qvclgcb, 1);
    // Precondition: parent must already have a layout, as parent->layout() is used without a
    // check.
    parent->layout()->addWidget(area);
}

void TFrmMain::InitGL() {}

void TFrmMain::bbtnGSaveClick() {}

void TFrmMain::OpenTaskSetup() {}

void TFrmMain::EndEntry() {}

bool TFrmMain::pendingRecordComplete() const { return false; }
