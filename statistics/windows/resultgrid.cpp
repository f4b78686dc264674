// The result grid: whole rows selected, the columns of its view with their design widths.
#include "statistics/windows/resultgrid.h"

#include "statistics/resulttablemodel.h"

#include <QHeaderView>

ResultGrid::ResultGrid(statistics::ResultTableModel* model, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setObjectName(statistics::gridName(model->grid()));
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const auto& columns = model->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(int(i), columns[i].width);
}

int ResultGrid::currentRow() const {
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}
