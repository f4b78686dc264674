// The record side of the main window: the save of the keyed ship, the record grid of the task
// with its count, the deletion of a record, the observer update and the end of an entry.
#include "observation/recordstore.h"
#include "observation/sectioninfo.h"
#include "observation/windows/radiogroup.h"
#include "observation/windows/recordgridmodel.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetup.h"
#include "observation/windows/windowdispatch.h"
#include "platform/prompt.h"
#include "platform/textencoding.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kSaveFailed = QStringLiteral("记录保存失败，本次未保存任何记录");

// Makes the row (or the last one, when fewer remain) current and selected and scrolls it into
// view, so that the record 删除 takes is always the one the user sees highlighted.
void showChosenRow(QTableView* grid, int row) {
    const int rows = grid->model()->rowCount();
    if (rows == 0)
        return;
    const QModelIndex index = grid->model()->index(std::clamp(row, 0, rows - 1), 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    grid->scrollTo(index);
}
} // namespace

void TFrmMain::createRecordArea(QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* layout = new QHBoxLayout(area);
    auto* side = new QVBoxLayout;
    bbtnGDelete = new QPushButton(QStringLiteral("删除"), area);
    bbtnGDelete->setObjectName(QStringLiteral("bbtnGDelete"));
    bbtnGFind = new QPushButton(area);
    bbtnGFind->setObjectName(QStringLiteral("bbtnGFind"));
    bbtnGFind->setVisible(false);
    memGLTJ = new QPlainTextEdit(area);
    memGLTJ->setObjectName(QStringLiteral("memGLTJ"));
    memGLTJ->setReadOnly(true);
    memSE = new QPlainTextEdit(area);
    memSE->setObjectName(QStringLiteral("memSE"));
    memSE->setReadOnly(true);
    side->addWidget(bbtnGDelete);
    side->addWidget(memGLTJ);
    side->addWidget(memSE);

    dbgt_qvclgcb = new QTableView(area);
    dbgt_qvclgcb->setObjectName(QStringLiteral("dbgt_qvclgcb"));
    m_gridModel = new RecordGridModel(this);
    dbgt_qvclgcb->setModel(m_gridModel);
    dbgt_qvclgcb->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgt_qvclgcb->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgt_qvclgcb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgt_qvclgcb->setToolTip(QStringLiteral("选中某条数据进行删除"));
    for (int i = 0; i < observation::kRecordGridWidths.size(); ++i)
        dbgt_qvclgcb->setColumnWidth(i, observation::kRecordGridWidths[i]);
    dbgt_qvclgcb->setColumnHidden(observation::kGridSnColumn, true);

    layout->addLayout(side);
    layout->addWidget(dbgt_qvclgcb, 1);
    parent->layout()->addWidget(area);

    connect(bbtnGDelete, &QPushButton::clicked, this, &TFrmMain::bbtnGDeleteClick);
    connect(bbtnGFind, &QPushButton::clicked, this, [this] {
        try {
            bbtnGFindClick();
        } catch (const platform::DbError& e) {
            platform::reportFailure(QStringLiteral("观测记录读取失败"), e.text());
        }
    });
    showIdle();
}

void TFrmMain::bbtnGSaveClick() {
    const QString slotText = cbGSddm->currentText().trimmed();
    observation::EntryChoice choice;
    choice.slotCode = observation::slotCodeOf(m_codes.timeSlots, slotText);
    choice.date = observation::dateText(dtpGDate->date());
    choice.direction = rgGhx->itemIndex() >= 0;
    choice.shipType = rgG1->itemIndex() >= 0 || rgG2->itemIndex() >= 0 || rgG3->itemIndex() >= 0;
    choice.lengthClass = rgGcbDX->itemIndex() >= 0;
    if (const auto refusal = observation::checkEntry(choice, taskWindow())) {
        platform::prompt().information(refusal->message);
        QWidget* focus = nullptr;
        switch (refusal->focus) {
        case observation::EntryField::Slot:
            focus = cbGSddm;
            break;
        case observation::EntryField::Direction:
            focus = edtGRGhx;
            break;
        case observation::EntryField::ShipType:
            focus = edtGrg1;
            break;
        case observation::EntryField::LengthClass:
            focus = edtGrgcbDX;
            break;
        case observation::EntryField::Unchanged:
            break;
        }
        if (focus && focus->isEnabled())
            focus->setFocus();
        return;
    }
    // A failed store keeps the count and the focus too: once the cause is corrected, saving
    // again stores the same ships.
    if (!GLDataSave(sameTimeCount()))
        return;
    rbST[0]->setChecked(true);
    if (edtGRGhx->isEnabled())
        edtGRGhx->setFocus();
}

bool TFrmMain::GLDataSave(int count) {
    try {
        const auto code = [](std::optional<int> value, const QString& what) {
            if (!value)
                throw platform::DbError(QStringLiteral("找不到%1的代码").arg(what));
            return *value;
        };
        RadioGroup* type = rgG1->itemIndex() >= 0 ? rgG1 : rgG2->itemIndex() >= 0 ? rgG2 : rgG3;
        observation::ObservationRecord record;
        record.gcdm = SectionDmmc;
        record.gcrq = observation::dateText(dtpGDate->date());
        record.sddm =
            code(observation::slotCodeOf(m_codes.timeSlots, cbGSddm->currentText().trimmed()),
                 QStringLiteral("观测时段"));
        record.hxmc = observation::withoutKey(rgGhx->itemText());
        record.cxdm = code(observation::shipTypeCodeOf(m_codes.shipTypes,
                                                       observation::withoutKey(type->itemText())),
                           QStringLiteral("船舶种类"));
        record.cddm =
            code(observation::lengthClassCodeAt(m_codes.lengthClasses, rgGcbDX->itemIndex()),
                 QStringLiteral("船舶大小"));
        record.lrr = SectionLrr;
        record.weather = cbWeather->currentText().trimmed();
        record.wind = cbWind->currentText().trimmed();
        record.gcff = cbgcff->currentText().trimmed();
        record.hlbh = cbhlbh->currentText().trimmed();

        platform::DbTransaction transaction(ADOConn);
        const int before = observation::lastRecordNumber(ADOConn);
        observation::insertRecords(ADOConn, record, count);
        // The grid shows the task's records as before plus the ones just saved: those are read
        // inside the transaction and shown only once it is committed, so that a failed save
        // leaves the grid as it was.
        if (!m_gridModel->isOpen())
            m_gridModel->open(ADOConn, taskWindow(), SectionCdlx, SectionCxlx);
        const QList<int> saved = m_gridModel->grid().newerThan(before);
        transaction.commit();
        m_gridModel->prepend(saved);
        // As after reading the grid anew: the newest record is chosen and in view, wherever
        // the grid was scrolled.
        showChosenRow(dbgt_qvclgcb, 0);
        writeRecordCount();
        return true;
    } catch (const platform::DbError& e) {
        platform::reportFailure(kSaveFailed, e.text());
        return false;
    }
}

void TFrmMain::bbtnGFindClick() {
    m_gridModel->open(ADOConn, taskWindow(), SectionCdlx, SectionCxlx);
    showChosenRow(dbgt_qvclgcb, 0);
    writeRecordCount();
}

void TFrmMain::writeRecordCount() {
    memGLTJ->setPlainText(QStringLiteral("本次观测共有\n%1条记录").arg(m_gridModel->rowCount()));
}

void TFrmMain::bbtnGDeleteClick() {
    if (!m_gridModel->isOpen() || m_gridModel->rowCount() == 0)
        return;
    // Only the highlighted row is deleted; the user may have scrolled it away, so it is
    // brought back into view before the question.
    const QModelIndexList selected = dbgt_qvclgcb->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    dbgt_qvclgcb->scrollTo(m_gridModel->index(row, 0));
    if (!platform::prompt().question(QStringLiteral("确定要删除吗？")))
        return;
    try {
        const int sn = m_gridModel->grid().recordNumber(row);
        observation::deleteRecord(ADOConn, sn);
        // Nothing else changed: the grid loses that record's row, and the row that takes its
        // place is the one chosen next.
        m_gridModel->removeRecord(sn);
        showChosenRow(dbgt_qvclgcb, row);
        writeRecordCount();
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("观测记录删除失败"), e.text());
    }
}

void TFrmMain::btnUpdateLrrClick() {
    const QString observer = cbLrr->currentText().trimmed();
    if (observer.isEmpty()) {
        platform::prompt().information(observation::kObserverEmptyMessage);
        return;
    }
    if (platform::gbkByteLength(observer) > 20) {
        platform::prompt().notice(observation::kObserverTooLongMessage,
                                  platform::PromptIcon::Question);
        return;
    }
    try {
        observation::updateObserver(ADOConn, observer);
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("观测人更新失败"), e.text());
        return;
    }
    SectionLrr = observer;
    showSectionInfo();
}

void TFrmMain::showRouteNumber(bool visible) {
    Label11->setVisible(visible);
    cbhlbh->setVisible(visible);
    dbgt_qvclgcb->setColumnHidden(observation::kGridRouteColumn, !visible);
}

void TFrmMain::showIdle() {
    m_gridModel->close();
    memGLTJ->setPlainText(QStringLiteral("本次观测共有\n0条记录"));
    memSE->setPlainText(QStringLiteral("本次录入开始日期\n0000-00-00\n本次录入开始时段\n00~00\n"
                                       "本次录入延续时间\n0"));
    if (!m_statusPanels.isEmpty())
        m_statusPanels[1]->clear();
    setWindowTitle(QStringLiteral("Sevrinta"));
}

void TFrmMain::OpenTaskSetup() {
    observation::showModal(new TFrmSetup(this));
    if (!entryInProgress())
        return;
    // The setup, the same-start dialog and its confirmation close one after the other; which
    // window the desktop activates then is not ours to rely on. The first ship is keyed at
    // once, so the main window takes the keyboard back itself.
    activateWindow();
    if (edtGRGhx->isEnabled())
        edtGRGhx->setFocus();
}

void TFrmMain::EndEntry() {
    if (!platform::prompt().question(QStringLiteral("确定结束本次数据录入？")))
        return;
    setEntryInProgress(false);
    ADOConn.disconnect();
    showIdle();
}
