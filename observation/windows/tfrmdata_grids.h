// The two grids of the data browser: the tasks found by the search and the records of the
// current task. The task grid is a snapshot of its query; the record grid holds the task's
// record numbers and reads the rows it shows a page at a time. Both are reloaded after every
// change; a closed grid shows nothing.
#pragma once

#include "observation/databrowser.h"

#include <QAbstractTableModel>

class QTableView;

// A read-only grid that selects whole rows, one at a time: the grids of the browser, the
// section list and the length-class editor.
QTableView* readOnlyGrid(QWidget* parent, const QString& name, QAbstractItemModel* model);

class BrowserTaskModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Shown: start date, start slot text, hours; loaded but hidden: start slot, end date and
    // end slot.
    static constexpr int kShownColumns = 3;

    explicit BrowserTaskModel(QObject* parent = nullptr);
    void setTasks(QList<observation::BrowserTask> tasks);
    const QList<observation::BrowserTask>& tasks() const { return m_tasks; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<observation::BrowserTask> m_tasks;
};

class BrowserRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BrowserRecordModel(QObject* parent = nullptr);
    // Reads the task's record numbers (DbError leaves the grid as it was).
    void open(platform::DbConnection& section, const observation::TaskWindow& task,
              const observation::SectionSets& sets);
    void close();
    bool isOpen() const { return m_grid.isOpen(); }
    const observation::RecordGrid& grid() const { return m_grid; }
    int recordNumber(int row) const { return m_grid.recordNumber(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    observation::RecordGrid m_grid;
};
