// The yearly survey entry window: keys, changes and deletes the `jtzhtj` rows of one kind of
// administration in the summary database (Tag 1 local transport administrations, Tag 2 the
// ministry's maritime administrations). It owns its connection to the summary database; the
// checks and the statements live in reports/surveyrow and reports/surveystore.
#pragma once

#include "platform/database.h"
#include "reports/surveyrow.h"

#include <QDialog>
#include <QList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmLuru : public QDialog {
    Q_OBJECT
public:
    // `dataPath` is the program folder, holding zhtj.mdb, with a trailing separator.
    explicit TFrmLuru(const QString& dataPath, QWidget* parent = nullptr);
    ~TFrmLuru() override;

    // 1 local transport administrations, 2 ministry maritime administrations; 0 for the
    // hidden instance whose connection the report dialog uses.
    int Tag = 0;
    platform::DbConnection ADOConnZHTJ{QStringLiteral("ADOConnZHTJ")};

    // Points the connection at zhtj.mdb, sets the caption and code label of the Tag and loads
    // the grid; runs once, on the first showing.
    void FormShow();
    void bbtnSaveClick();
    void bbtnDeleteClick();
    // Copies the grid's current row into the fields, or empties them when the grid is empty.
    void dbgjtzhtjCellClick();

    QWidget* field(reports::SurveyField f) const { return m_fields[reports::indexOf(f)]; }
    QString fieldText(reports::SurveyField f) const;
    void setFieldText(reports::SurveyField f, const QString& text);

    QTableWidget* dbgjtzhtj = nullptr;
    QComboBox* edtnf = nullptr;
    QLineEdit* edttbdw = nullptr;
    QLineEdit* edtjgdm = nullptr;
    QLineEdit* edtlxsyh = nullptr;
    QLineEdit* edtlxsnh = nullptr;
    QLineEdit* edtlxsnhsjys = nullptr;
    QLineEdit* edtjxsyh = nullptr;
    QLineEdit* edtjxsnh = nullptr;
    QLineEdit* edtjxsnhsjys = nullptr;
    QLineEdit* edtgcrysl = nullptr;
    QLineEdit* edtgcjlsbsl = nullptr;
    QLineEdit* edtnjftrje = nullptr;
    QLineEdit* edtdwfzr = nullptr;
    QLineEdit* edttjfzr = nullptr;
    QLineEdit* edttbr = nullptr;
    QLineEdit* edtlxdh = nullptr;
    QLabel* lbjgdm = nullptr;
    QPushButton* bbtnSave = nullptr;
    QPushButton* bbtnDelete = nullptr;
    QPushButton* bbtnclose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createFields();
    void connectFields();
    reports::SurveyKind kind() const;
    // Reloads the rows of the window's kind; the grid's current row is the first.
    void loadGrid();

    QString m_dataPath;
    std::array<QWidget*, reports::kSurveyFieldCount> m_fields{};
    QList<reports::SurveyRow> m_rows;
    bool m_formShown = false;
    bool m_loading = false;
};

// The survey entry window while one exists: the export closes its summary connection before it
// copies the file.
extern TFrmLuru* FrmLuru;
