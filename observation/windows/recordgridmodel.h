// The rows of the record grid: a snapshot of the grid query, reloaded after each save and
// deletion, empty and closed once the entry ends.
#pragma once

#include <QAbstractTableModel>
#include <QVariantList>

class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordGridModel(QObject* parent = nullptr);

    void setRows(QList<QVariantList> rows);
    // No query open: the grid is empty and deletion does nothing.
    void close();
    bool isOpen() const { return m_open; }
    QVariant cell(int row, int column) const { return m_rows.value(row).value(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QVariantList> m_rows;
    bool m_open = false;
};
