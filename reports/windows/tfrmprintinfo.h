// The reporting-unit header editor: edits the single t_PrintInfo row of the registry database
// (Tag 1) or of the summary database zhtj.mdb (Tag 2). A fresh editor is made for each opening.
#pragma once

#include "platform/database.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrmPrintINFO : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrintINFO(QWidget* parent = nullptr);

    int Tag = 0;

    void FormShow();
    void bbtnSaveClick();
    void bbtnCancelClick();

    QLineEdit* edtLrdw = nullptr;
    QLineEdit* edtdwfzr = nullptr;
    QLineEdit* edtTjfzr = nullptr;
    QLineEdit* edtLrr = nullptr;
    QLineEdit* edtLxdh = nullptr;
    QPushButton* bbtnSave = nullptr;
    QPushButton* bbtnCancel = nullptr;

    // The editor's own connection to the summary database (Tag 2).
    platform::DbConnection adoConnZHTJ{QStringLiteral("FrmPrintINFO.adoConnZHTJ")};

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The database of the Tag; null for any other Tag.
    platform::DbConnection* database();
};
