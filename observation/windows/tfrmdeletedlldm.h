// Section management: the list of every registered section, its deletion and its rename.
// Works on the registry connection and on ADOConn, which it leaves on the renamed file.
#pragma once

#include "observation/sectionregistry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TFrmDeleteDllDM : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDeleteDllDM(QWidget* parent = nullptr);

    // Reopens the list; selects the row named `select` when given.
    void FormShow(const QString& select = QString());
    void BitBtn1Click();
    void bbtnRenameClick();
    void BitBtn2Click();

    QTableView* DBGrid1 = nullptr;
    QLineEdit* edtNewName = nullptr;
    QPushButton* bbtnRename = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    // The rows the list shows, in its order.
    const QList<observation::RegistryRow>& rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The selected row; the first when none is selected. False for an empty list.
    bool selected(observation::RegistryRow* row) const;

    QStandardItemModel* m_model = nullptr;
    QList<observation::RegistryRow> m_rows;
};
