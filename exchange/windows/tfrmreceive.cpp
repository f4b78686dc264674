/*
 * Runs the import dialog. A button picks a zip archive and shows its name, and the import button
 * hands that path with progress callbacks to runImport. While m_busy is set, every button handler,
 * a close and a reject do nothing, so the dialog stays for the whole import. A finished import
 * shows the closing message and accepts the dialog.
 */
#include "exchange/windows/tfrmreceive.h"

#include "exchange/monthimport.h"
#include "exchange/windows/mainwindowcontext.h"
#include "platform/prompt.h"
#include "platform/windows/busyrepaint.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TFrmReceive::TFrmReceive(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmReceive"));
    setWindowTitle(QStringLiteral("接收压缩包"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    FormCreate();
}

void TFrmReceive::FormCreate() {
    exchange::setOuterSize(this, 365, 173);
    BitBtn1 = new QPushButton(QStringLiteral("选择要导入的数据文件"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(72, 16, 201, 25);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(72, 56, 280, 17);
    bbtnTrans = new QPushButton(QStringLiteral("导入数据"), this);
    bbtnTrans->setObjectName(QStringLiteral("bbtnTrans"));
    bbtnTrans->setGeometry(72, 88, 97, 25);
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnCancel->setGeometry(175, 88, 97, 25);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(12, 56, 337, 24);
    pb->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmReceive::BitBtn1Click);
    connect(bbtnTrans, &QPushButton::clicked, this, &TFrmReceive::bbtnTransClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmReceive::close);
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
}

void TFrmReceive::BitBtn1Click() {
    // A click that arrives during the import's repaints is dropped here.
    if (m_busy)
        return;
    const QString path = platform::prompt().openFileName(
        QStringLiteral("选择要导入的数据文件"), QString(), QStringLiteral("ZIP压缩文件 (*.zip)"));
    if (path.isEmpty())
        return;
    opd1FileName = path;
    Label1->setText(QFileInfo(path).fileName());
}

void TFrmReceive::bbtnTransClick() {
    // Label1 gets its text only together with opd1FileName, so an empty label means no archive has
    // been chosen yet.
    if (m_busy || Label1->text().isEmpty())
        return;
    exchange::ExchangeContext c = exchange::mainWindowContext();
    // The import takes no input while it runs, but lets the window repaint between its steps.
    // The bar shows that it is busy from the start, without a range until the manifest is read.
    c.step = platform::repaintWhileBusy;
    // Set once started has given the bar its range; a failed import then leaves the counted bar
    // shown, while a bar that never got a range is hidden.
    bool counted = false;
    exchange::ImportProgress progress;
    progress.started = [&](int maximum) {
        counted = true;
        pb->setRange(0, maximum);
        pb->setValue(0);
    };
    progress.advanced = [this](int position) { pb->setValue(position); };
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a value.
    pb->setRange(0, 0);
    pb->show();
    // Set before stepDone, so a close or Escape handled during that first repaint is already
    // refused.
    m_busy = true;
    c.stepDone();
    const exchange::ImportEnd end = exchange::runImport(c, opd1FileName, progress);
    m_busy = false;
    if (end != exchange::ImportEnd::Finished) {
        if (!counted)
            pb->hide();
        return;
    }
    pb->hide();
    platform::prompt().information(exchange::kImportDoneMessage);
    accept();
}

void TFrmReceive::closeEvent(QCloseEvent* event) {
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFrmReceive::reject() {
    // Escape ends a QDialog through reject; while an import runs it does nothing, so the dialog
    // cannot close midway.
    if (!m_busy)
        QDialog::reject();
}
