// A result grid of the statistics window, fed by its view query.
#pragma once

#include <QTableView>

namespace statistics {
class ResultTableModel;
}

// A result grid: whole rows, resizable columns, no row indicator, no editing. Its Tag holds
// the view code of the view that filled it (0 until one does). The columns keep their design
// widths at the design font and grow in step with a larger one.
class ResultGrid : public QTableView {
    Q_OBJECT
public:
    ResultGrid(statistics::ResultTableModel* model, QWidget* parent);
    int Tag = 0;
    statistics::ResultTableModel* query() const { return m_model; }
    // The row the grid's query stands on (-1 when it holds none).
    int currentRow() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Column widths and row height follow the font, which grows with the screen.
    void fitToFont();
    statistics::ResultTableModel* m_model;
    qreal m_designFontHeight = 0;
};
