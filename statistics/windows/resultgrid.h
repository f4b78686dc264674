// A result grid of the statistics window, fed by its view query.
#pragma once

#include <QTableView>

namespace statistics {
class ResultTableModel;
}

// A result grid: whole rows, resizable columns, no row indicator, no editing. Its Tag holds
// the view code of the view that filled it (0 until one does).
class ResultGrid : public QTableView {
    Q_OBJECT
public:
    ResultGrid(statistics::ResultTableModel* model, QWidget* parent);
    int Tag = 0;
    statistics::ResultTableModel* query() const { return m_model; }
    // The row the grid's query stands on (-1 when it holds none).
    int currentRow() const;

private:
    statistics::ResultTableModel* m_model;
};
