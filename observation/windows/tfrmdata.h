// The data browser: the tasks of the section that ADOConn points at, by year or by month, the
// records of the current task, the deletion of a task or a record, and the export of the record
// grid into a new workbook. It never re-points the connection.
#pragma once

#include "observation/databrowser.h"

#include <QDialog>

class BrowserRecordModel;
class BrowserTaskModel;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

class TFrmData : public QDialog {
    Q_OBJECT
public:
    explicit TFrmData(QWidget* parent = nullptr);

    // The section's sets, read from t_yhxx when the window opens.
    int SectionCdlx = 0;
    int SectionCxlx = 0;

    // Fills the year boxes, reads the sets, preselects the month and searches; runs on the
    // first showing.
    void FormShow();
    void bbtnFindClick();
    void rbYearClick();
    void rbYearMonthClick();
    // Makes the task of the row current and loads its records.
    void dbgt_gcdatetimeCellClick(int row);
    void btnDeleteAllClick();
    void btnDeleteClick();
    void btnExportClick();
    void SaveExcel(QTableView* grid, QProgressBar* bar);

    QRadioButton* rbYear = nullptr;
    QRadioButton* rbYearMonth = nullptr;
    QComboBox* edtYear = nullptr;
    QComboBox* edtYear1 = nullptr;
    QComboBox* cbMonth = nullptr;
    QPushButton* bbtnFind = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* bbtnCancel = nullptr;
    QTableView* dbgt_t_gcdatetime = nullptr;
    QTableView* dbgt_qvclgcb = nullptr;
    QProgressBar* pgb = nullptr;

    BrowserTaskModel* taskModel() const { return m_tasks; }
    BrowserRecordModel* recordModel() const { return m_records; }
    bool exporting() const { return m_exporting; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void createSearchBar();
    void createGrids();
    void setMode(bool byMonth);
    // Runs the last search again and makes its first task current.
    void showTasks();
    void loadRecords(int taskRow);
    int currentRow(QTableView* grid) const;
    // A new file in the temporary folder named after the section and the shown task's dates.
    QString exportPath() const;

    BrowserTaskModel* m_tasks = nullptr;
    BrowserRecordModel* m_records = nullptr;
    QString m_pattern; // the last search that ran
    int m_currentTask = -1;
    bool m_shown = false;
    bool m_exporting = false;
};
