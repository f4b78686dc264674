/*
 * Table model over observation::RecordGrid. open and close reset the whole view, while prepend and
 * removeRecord report row inserts and removals so the view keeps its place. data reads each cell
 * through the grid when the view asks. Column count and titles come from kRecordGridTitles.
 */
#include "observation/windows/recordgridmodel.h"

#include "observation/recordstore.h"

RecordGridModel::RecordGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordGridModel::open(platform::DbConnection& section, const observation::TaskWindow& task,
                           int cdlx, int cxlx) {
    observation::RecordGrid grid;
    // Opened into a local first, so a DbError thrown here leaves m_grid and the view untouched;
    // only a successful grid is moved in under a reset.
    grid.open(section, task, cdlx, cxlx);
    beginResetModel();
    m_grid = std::move(grid);
    endResetModel();
}

void RecordGridModel::prepend(const QList<int>& numbers) {
    if (numbers.isEmpty())
        return;
    // Rows 0..n-1 are announced before the grid changes and confirmed after it; three numbers are
    // announced as rows 0 to 2.
    beginInsertRows({}, 0, int(numbers.size()) - 1);
    m_grid.prepend(numbers);
    endInsertRows();
}

void RecordGridModel::removeRecord(int sn) {
    const QList<int> rows = m_grid.rowsOf(sn);
    // Removes from the last row to the first so earlier indices stay valid: for rows 2 and 5,
    // removing 2 first would shift 5 to 4.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        beginRemoveRows({}, *row, *row);
        m_grid.removeRow(*row);
        endRemoveRows();
    }
}

void RecordGridModel::close() {
    beginResetModel();
    m_grid.close();
    endResetModel();
}

QVariant RecordGridModel::cell(int row, int column) const {
    return m_grid.cell(row, column);
}

int RecordGridModel::rowCount(const QModelIndex& parent) const {
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_grid.count();
}

int RecordGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(observation::kRecordGridTitles.size());
}

QVariant RecordGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    try {
        return cell(index.row(), index.column());
    } catch (const platform::DbError&) {
        // Painting cannot report; the row shows empty until it can be read.
        return {};
    }
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return observation::kRecordGridTitles.value(section);
}
