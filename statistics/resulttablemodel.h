// The view query of one result grid: the rows of the last opened view statement, all their
// fields kept for the charts, the grid's columns shown with their titles and numbers in the
// display format "0.###". Closed (no rows) until a view opens it and after a kind choice.
#pragma once

#include "statistics/resultview.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform {
class DbConnection;
}

namespace statistics {

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTableModel(Grid grid, QObject* parent = nullptr);

    Grid grid() const { return m_grid; }
    const std::vector<GridColumn>& columns() const { return m_columns; }

    // Closes, then runs the statement and keeps its rows; a database error leaves it closed.
    void open(platform::DbConnection& db, const Statement& statement);
    void close();
    bool isOpen() const { return m_open; }

    // Every field of a row by name (the grid shows only some); invalid when absent.
    QVariant value(int row, const QString& field) const;
    int fieldIndex(const QString& field) const;
    QStringList fieldNames() const { return m_fields; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Grid m_grid;
    std::vector<GridColumn> m_columns;
    QStringList m_fields;
    std::vector<int> m_shown; // field position of each grid column, -1 when missing
    std::vector<QVariantList> m_rows;
    bool m_open = false;
};

} // namespace statistics
