// The length-class editor: adds, changes and deletes the classes of one set of tc_cbcd in
// the section database that ADOConn points at; Tag 1 edits the main-stream set, Tag 2 the
// tributary set. Every change goes to the database at once.
#pragma once

#include "observation/lengthclasses.h"

#include <QDialog>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

class TFrmSetupGLCD : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetupGLCD(QWidget* parent = nullptr);

    // 1 main stream, 2 tributary; set by the opener before showing.
    int Tag = 0;

    // Loads the set of Tag and sets the caption; runs on the first showing.
    void FormShow();
    void OpenTable(int set);
    int Getcddm(int set);
    void AddSave(int set);
    void ModifySave(int set);
    void DeleteData(int set);
    // Makes the row current and copies its range text and factor into the edits.
    void dbgtc_glcbcdCellClick(int row);

    QTableView* dbgtc_glcbcd = nullptr;
    QLineEdit* edtcdfw = nullptr;
    QLineEdit* edtcdstd = nullptr;
    QToolButton* tbtnAdd = nullptr;
    QToolButton* tbtnModify = nullptr;
    QToolButton* tbtnDelete = nullptr;
    QToolButton* tbtnClose = nullptr;

    const QList<observation::LengthClassRow>& classes() const { return m_classes; }
    // The grid's current class; the first when none was chosen. -1 for an empty grid.
    int currentRow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reloads the grid and makes the class of the code current (the first when absent).
    void reload(int set, int code);
    // Shows the refusal of the typed range text or factor; true when they may be stored as the
    // class `ownCode` of the set (-1 for a new class).
    bool inputAccepted(int set, int ownCode);

    QStandardItemModel* m_model = nullptr;
    QList<observation::LengthClassRow> m_classes;
    bool m_shown = false;
};
