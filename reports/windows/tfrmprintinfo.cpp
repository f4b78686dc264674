/*
 * Builds the reporting-unit header editor and moves its five texts between the fields and the row
 * that database() reaches for the Tag. FormShow empties the fields on each showing the program
 * asks for, then loads the stored row if there is one. Saving checks the values first and puts
 * focus on the faulty field; only values that pass are written, and the dialog accepts even after
 * a failed write has been reported.
 */
#include "reports/windows/tfrmprintinfo.h"

#include "observation/windows/eventhook.h"
#include "observation/windows/tfrmmain.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "reports/printinfo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmPrintINFO::TFrmPrintINFO(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrintINFO"));
    setWindowTitle(QStringLiteral("设置报送单位信息"));
    resize(385, 299);
    auto* form = new QFormLayout(this);
    // Each call creates, names and adds one labelled row, so the form shows the fields in the
    // order of the calls below.
    const auto edit = [this, form](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        return e;
    };
    edtLrdw = edit("edtLrdw", QStringLiteral("填报单位："));
    edtdwfzr = edit("edtdwfzr", QStringLiteral("单位负责人："));
    edtTjfzr = edit("edtTjfzr", QStringLiteral("统计负责人："));
    edtLrr = edit("edtLrr", QStringLiteral("填 报 人："));
    edtLxdh = edit("edtLxdh", QStringLiteral("联系电话："));
    bbtnSave = new QPushButton(QStringLiteral("保存"), this);
    bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtnSave);
    buttons->addWidget(bbtnCancel);
    buttons->addStretch();
    form->addRow(buttons);

    // Enter hands focus from each field to the next in form order; the last field leads to the
    // save button and is also given platform::isTelephoneKey.
    observation::keyChain(edtLrdw, [this] { return edtdwfzr; });
    observation::keyChain(edtdwfzr, [this] { return edtTjfzr; });
    observation::keyChain(edtTjfzr, [this] { return edtLrr; });
    observation::keyChain(edtLrr, [this] { return edtLxdh; });
    observation::keyChain(
        edtLxdh, [this] { return bbtnSave; }, platform::isTelephoneKey);
    connect(bbtnSave, &QPushButton::clicked, this, &TFrmPrintINFO::bbtnSaveClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmPrintINFO::bbtnCancelClick);
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

// A spontaneous show, such as one from the window system, does not reload, so text the user has
// typed is kept.
void TFrmPrintINFO::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

platform::DbConnection* TFrmPrintINFO::database() {
    if (Tag == 1)
        return &FrmMain->AdoConnDatadll;
    if (Tag == 2) {
        // The editor's own connection is pointed at zhtj.mdb in the main window's data folder on
        // every call, before each load and each save.
        adoConnZHTJ.pointAt(FrmMain->DataPath + QStringLiteral("zhtj.mdb"));
        return &adoConnZHTJ;
    }
    return nullptr;
}

// The fields are cleared before the read, so a missing row, a failed read or a Tag without a
// database leaves them empty, not stale.
void TFrmPrintINFO::FormShow() {
    for (QLineEdit* e : {edtLrdw, edtdwfzr, edtTjfzr, edtLrr, edtLxdh})
        e->clear();
    edtLrdw->setFocus();
    platform::DbConnection* db = database();
    if (!db)
        return;
    try {
        if (const std::optional<reports::PrintInfo> row = reports::readPrintInfo(*db)) {
            edtLrdw->setText(row->Lrdw);
            edtdwfzr->setText(row->dwfzr);
            edtTjfzr->setText(row->tjfzr);
            edtLrr->setText(row->lrr);
            edtLxdh->setText(row->lxdh);
        }
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("读取报送单位信息失败"), e.text());
    }
}

void TFrmPrintINFO::bbtnSaveClick() {
    const reports::PrintInfo values{edtLrdw->text(), edtdwfzr->text(), edtTjfzr->text(),
                                    edtLrr->text(), edtLxdh->text()};
    if (const std::optional<reports::PrintInfoFault> fault = reports::checkPrintInfo(values)) {
        platform::prompt().information(fault->message);
        // fault->field indexes this array, which follows the order of the values above: 0 for the
        // unit through 4 for the telephone.
        QLineEdit* const edits[] = {edtLrdw, edtdwfzr, edtTjfzr, edtLrr, edtLxdh};
        edits[fault->field]->setFocus();
        return;
    }
    if (platform::DbConnection* db = database()) {
        try {
            reports::storePrintInfo(*db, values);
        } catch (const platform::DbError& e) {
            platform::reportFailure(QStringLiteral("保存报送单位信息失败"), e.text());
        }
    }
    // Reached also after a reported write failure and when the Tag has no database.
    accept();
}

void TFrmPrintINFO::bbtnCancelClick() {
    reject();
}
