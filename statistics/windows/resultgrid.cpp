// The result grid: whole rows selected, the columns of its view with their design widths,
// grown in step with the font when the screen adaptation enlarges it.
#include "statistics/windows/resultgrid.h"

#include "statistics/resulttablemodel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <algorithm>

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
    // The design height is measured once, from the font the grid has when it is built. fitToFont
    // compares every later font with it, so a font set before construction counts as the design
    // font.
    m_designFontHeight = QFontMetricsF(font()).height();
    fitToFont();
}

void ResultGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

void ResultGrid::fitToFont() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The scale never falls below 1, so a smaller font keeps the design widths. Example: a design
    // height of 13 and a font height of 19.5 give 1.5, and a column designed at 100 becomes 150.
    const qreal scale = std::max<qreal>(1, QFontMetricsF(font()).height() / m_designFontHeight);
    const auto& columns = m_model->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(int(i), qRound(columns[i].width * scale));
}

int ResultGrid::currentRow() const {
    // An empty query gives -1. A query with rows but no current index gives row 0, so the click
    // handlers always get a row when there is one.
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}
