// The same-start dialog: a task with the same start is stored already; the observer chooses to
// change its length, keep it, clear its records or go back. The answer goes into the setup
// window's Tag.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFrmSetup;

class TFrmSetupSel : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetupSel(TFrmSetup* setup);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // Closing is refused until an answer is given.
    bool FormCloseQuery();

    QLineEdit* edtTotalHour = nullptr; // the stored task's hours, read-only
    QLineEdit* edtNewHour = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

public slots:
    // The close box and Escape come here.
    void reject() override;

private:
    void answer(int tag);
    TFrmSetup* m_setup;
};
