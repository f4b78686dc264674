// The import window: choose an archive, run the import with a progress bar, close after the
// closing message. The import itself lives in the logic library.
#pragma once

#include "exchange/exchangecontext.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFrmReceive : public QDialog {
    Q_OBJECT
public:
    explicit TFrmReceive(QWidget* parent = nullptr);

    void BitBtn1Click();
    void bbtnTransClick();

    QPushButton* BitBtn1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* bbtnTrans = nullptr;
    QPushButton* bbtnCancel = nullptr;
    QProgressBar* pb = nullptr;
    QString opd1FileName; // the chosen archive's full path

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormCreate();
    bool m_busy = false; // an import runs
};
