// The section picker: asks for one initialised section, points ADOConn at its database and
// opens the window of its mode (Tag), then closes once that window has closed. A section whose
// database cannot be read opens nothing; the picker says why and stays.
#pragma once

#include "observation/sectionchoices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TFrmTjSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTjSelect(QWidget* parent = nullptr);

    // The mode, observation::PickerMode; set by the opener before showing.
    int Tag = 0;

    void FormShow();
    void bbtnconfirmClick();
    void bbtnCancelClick();

    QLabel* Label1 = nullptr;
    QComboBox* cbDmmc = nullptr;
    QPushButton* bbtnconfirm = nullptr;
    QPushButton* bbtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void openModeWindow(const QString& section);

    observation::SectionChoices m_choices;
};
