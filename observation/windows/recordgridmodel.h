// The record grid's model over the task's record numbers: rows are read from the section
// database when the view shows them. Opened when a task starts, told about each save and
// deletion, empty and closed once the entry ends.
#pragma once

#include "observation/recordgrid.h"

#include <QAbstractTableModel>

class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordGridModel(QObject* parent = nullptr);

    // Reads the task's records again (DbError leaves the grid as it was).
    void open(platform::DbConnection& section, const observation::TaskWindow& task, int cdlx,
              int cxlx);
    // The records of a save, newest first, go on top.
    void prepend(const QList<int>& numbers);
    void removeRecord(int sn);
    // No query open: the grid is empty and deletion does nothing.
    void close();
    bool isOpen() const { return m_grid.isOpen(); }
    const observation::RecordGrid& grid() const { return m_grid; }
    QVariant cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    observation::RecordGrid m_grid;
};
