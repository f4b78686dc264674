/*
 * Manages sections: it lists the registry's sections, deletes the selected one, or renames it to
 * the name typed under the list. FormShow rereads the list from the registry connection into
 * m_rows and into a two-column item model whose hidden second column carries the section number.
 * Each action reruns FormShow afterwards, whether it succeeded or failed, so the grid follows the
 * registry. Deletion and rename go through observation functions that take the main connection,
 * the registry connection and the data folder. Files left behind come back either as a returned
 * path or as a SectionFilesLeft exception.
 */
#include "observation/windows/tfrmdeletedlldm.h"

#include "observation/sectionmanagement.h"
#include "observation/windows/tfrmdata_grids.h"
#include "observation/windows/tfrmmain.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 578;
constexpr int kHeight = 337;
// Column 0 shows the section name; column 1 holds dmdm and is hidden.
constexpr int kNameColumn = 0;
constexpr int kNumberColumn = 1;
} // namespace

TFrmDeleteDllDM::TFrmDeleteDllDM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmDeleteDllDM"));
    setWindowTitle(QStringLiteral("断面管理"));
    auto* layout = new QVBoxLayout(this);

    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("观测断面"), QStringLiteral("序号")});
    DBGrid1 = readOnlyGrid(this, QStringLiteral("DBGrid1"), m_model);
    DBGrid1->setColumnWidth(kNameColumn, 350);
    DBGrid1->setColumnHidden(kNumberColumn, true);
    layout->addWidget(DBGrid1, 1);

    auto* nameRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("新断面名称："), this);
    edtNewName = new QLineEdit(this);
    edtNewName->setObjectName(QStringLiteral("edtNewName"));
    label->setBuddy(edtNewName);
    nameRow->addWidget(label);
    nameRow->addWidget(edtNewName, 1);
    layout->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    bbtnRename = new QPushButton(QStringLiteral("更改断面名"), this);
    bbtnRename->setObjectName(QStringLiteral("bbtnRename"));
    BitBtn1 = new QPushButton(QStringLiteral("删除该断面"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    for (QPushButton* b : {bbtnRename, BitBtn1, BitBtn2}) {
        b->setAutoDefault(true); // Enter on the focused button presses it
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(bbtnRename, &QPushButton::clicked, this, &TFrmDeleteDllDM::bbtnRenameClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmDeleteDllDM::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmDeleteDllDM::BitBtn2Click);

    edtNewName->setFocus(); // the window is there to take a new name

    // A small fixed window, centred on the desktop and not adapted to the screen.
    resize(kWidth, kHeight);
    // resize comes first so that rect() already has the final size when the centring offset is
    // computed; with no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    platform::enterPressesFocusedButton(this);
}

// The list is reread on every showing, after the base class has handled the event.
void TFrmDeleteDllDM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmDeleteDllDM::FormShow(const QString& select) {
    try {
        // A failed read empties the list rather than keeping stale rows, then reports the error.
        m_rows = observation::managedSections(FrmMain->AdoConnDatadll);
    } catch (const platform::DbError& e) {
        m_rows.clear();
        platform::reportFailure(QStringLiteral("读取断面列表失败"), e.text());
    }
    // All rows are removed before appending, which keeps model rows index-aligned with m_rows;
    // selected() depends on that alignment.
    m_model->removeRows(0, m_model->rowCount());
    // The first row is the default; a name match overrides it, and with duplicate names the last
    // match wins.
    int selectRow = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* name = new QStandardItem(m_rows[i].gcdm);
        auto* number = new QStandardItem(QString::number(m_rows[i].dmdm));
        m_model->appendRow({name, number});
        if (!select.isEmpty() && m_rows[i].gcdm == select)
            selectRow = i;
    }
    if (selectRow >= 0)
        DBGrid1->selectRow(selectRow);
}

// Falls back to row 0 when the grid has no current index; value() yields a default row for an
// index past the end.
bool TFrmDeleteDllDM::selected(observation::RegistryRow* row) const {
    if (m_rows.isEmpty())
        return false;
    const QModelIndex current = DBGrid1->currentIndex();
    *row = m_rows.value(current.isValid() ? current.row() : 0);
    return true;
}

void TFrmDeleteDllDM::BitBtn1Click() {
    observation::RegistryRow row;
    // A missing selection or a declined question ends the action with nothing changed.
    if (!selected(&row) || !platform::prompt().question(observation::kDeleteSectionQuestion))
        return;
    // fileLeft stays empty when either exception is caught, so no left-file notice follows a
    // failure.
    QString fileLeft;
    try {
        fileLeft = observation::deleteSection(FrmMain->ADOConn, FrmMain->AdoConnDatadll,
                                              FrmMain->DataPath, row);
    } catch (const observation::SectionFilesLeft& e) {
        platform::prompt().error(QStringLiteral("删除断面失败，断面仍在断面列表中，但其数据文件"
                                                "已不在原处：\n") +
                                 e.text());
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("删除断面失败，断面未作改动"), e.text());
    }
    // The list is reread after either outcome so the grid shows what the registry now holds.
    FormShow();
    if (!fileLeft.isEmpty())
        platform::prompt().information(observation::kDeletedFileLeft +
                                       QDir::toNativeSeparators(fileLeft));
}

void TFrmDeleteDllDM::bbtnRenameClick() {
    observation::RegistryRow row;
    if (!selected(&row) || !platform::prompt().question(observation::kRenameSectionQuestion))
        return;
    // Trimmed, so surrounding spaces are neither checked nor stored as part of the name.
    const QString name = edtNewName->text().trimmed();
    QString refusal;
    try {
        // An empty refusal means the name is accepted; a read error is turned into a refusal text,
        // so no rename is attempted.
        refusal =
            observation::newSectionNameRefusal(FrmMain->AdoConnDatadll, FrmMain->DataPath, name);
    } catch (const platform::DbError& e) {
        refusal = platform::failureText(QStringLiteral("读取断面列表失败"), e.text());
    }
    if (!refusal.isEmpty()) {
        platform::prompt().information(refusal);
        edtNewName->setFocus();
        return;
    }
    QString oldFileLeft;
    try {
        oldFileLeft = observation::renameSection(FrmMain->ADOConn, FrmMain->AdoConnDatadll,
                                                 FrmMain->DataPath, row, name);
    } catch (const observation::SectionFilesLeft& e) {
        platform::prompt().error(QStringLiteral("断面名称修改失败，断面的数据文件已不在原处：\n") +
                                 e.text());
        // On failure the list is reread with the old name still selected; on success the new name
        // is selected instead.
        FormShow(row.gcdm);
        return;
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("断面名称修改失败，原断面未作改动"), e.text());
        FormShow(row.gcdm);
        return;
    }
    FormShow(name);
    platform::prompt().information(observation::kRenameDone);
    if (!oldFileLeft.isEmpty())
        platform::prompt().information(observation::kOldFileLeft +
                                       QDir::toNativeSeparators(oldFileLeft));
}

// Closes through reject, the same path as Esc.
void TFrmDeleteDllDM::BitBtn2Click() {
    reject();
}
