// The task setup window: names the section and its people, the start and the length of an
// observation task; registers the section, stores the task and starts the entry.
#pragma once

#include "observation/sectioninfo.h"
#include "observation/tasksetup.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TFrmMain;

class TFrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetup(TFrmMain* main);
    ~TFrmSetup() override;

    // The answer of the same-start dialog: 0 none yet, 1 change the duration, 2 keep it,
    // 3 clear the task's records, 4 go back.
    int Tag = 0;

    // Fills the lists and defaults and preselects the last used section; runs once, on the
    // first showing (tests may call it directly).
    void FormShow();
    void cbDmmcExit();
    void InitEdit();
    void cbHldmmcChange();
    void bbtnSaveClick();
    void bbtnCancelClick();
    void InitNewDataBase(const QString& name);
    // The overlap check over the section connection; shows its own refusal.
    bool CheckSDst(const QString& startSlot, const QString& startDate, const QString& hours);
    // The code of the chosen start slot in the section database (known from the save on).
    int chosenSlotCode() const { return m_slotCode; }
    QString lastSection() const { return LastSection; }

    QComboBox* cbDmmc = nullptr;
    QComboBox* cbHldmmc = nullptr;
    QLineEdit* edtDmkd = nullptr;
    QLineEdit* edtDmhdlc = nullptr;
    QLineEdit* edtLrdw = nullptr;
    QLineEdit* edtdwfzr = nullptr;
    QLineEdit* edtTjfzr = nullptr;
    QLineEdit* edtLrr = nullptr;
    QLineEdit* edtLxdh = nullptr;
    QDateEdit* dtpDate = nullptr;
    QComboBox* cbGSddm = nullptr;
    QLineEdit* edtTotalHour = nullptr;
    QPushButton* bbtnSave = nullptr;
    QPushButton* bbtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createFields();
    void connectFields();
    observation::SetupForm form() const;
    QWidget* fieldOf(observation::SetupField field) const;
    void showSection(const observation::SectionInfo& info);
    observation::SectionInfo enteredSection() const;
    // Steps D to F: the section information, the task row and the start of the entry, in one
    // transaction. True when the entry started.
    bool storeTask(int slotCode);
    void publishTask(const observation::TaskWindow& window, const QString& hours);

    TFrmMain* m_main;
    QString LastSection;
    int m_slotCode = 0;
    bool m_formShown = false;
    bool m_loading = false;
};

// The setup window while one exists; the same-start dialog reaches it through here.
extern TFrmSetup* FrmSetup;
