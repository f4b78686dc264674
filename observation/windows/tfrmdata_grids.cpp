/*
 * Implements the data browser's two table models and the read-only grid factory they share. The
 * task model answers each cell from a list that setTasks moves in. The record model wraps a
 * RecordGrid that open fills from the section connection and close empties. Every reload is
 * bracketed by beginResetModel and endResetModel, so attached views drop their old rows and
 * indexes. Cells are answered only for the display role, and horizontal headers come from fixed
 * title lists.
 */
#include "observation/windows/tfrmdata_grids.h"

#include <QTableView>

namespace {
// One title per column of data(); columnCount is taken from this list, so a new column needs a
// title here and a case in data() together.
const QStringList kTaskTitles = {QStringLiteral("观测起始日期"), QStringLiteral("起始时段"),
                                 QStringLiteral("延续时长"),     QStringLiteral("StartTime"),
                                 QStringLiteral("EndDate"),      QStringLiteral("Endtime")};
} // namespace

QTableView* readOnlyGrid(QWidget* parent, const QString& name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

BrowserTaskModel::BrowserTaskModel(QObject* parent) : QAbstractTableModel(parent) {}

// The list is taken by value and moved in; the reset tells views that every row may have changed.
void BrowserTaskModel::setTasks(QList<observation::BrowserTask> tasks) {
    beginResetModel();
    m_tasks = std::move(tasks);
    endResetModel();
}

int BrowserTaskModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tasks.size());
}

int BrowserTaskModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kTaskTitles.size());
}

QVariant BrowserTaskModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const observation::BrowserTask& t = m_tasks[index.row()];
    switch (index.column()) {
    case 0:
        return t.startDate;
    case 1:
        return t.sdfw;
    case 2:
        return t.tjHour;
    case 3:
        return t.startTime;
    case 4:
        return t.endDate;
    case 5:
        return t.endTime;
    default:
        return {};
    }
}

QVariant BrowserTaskModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value() gives an empty string for a section outside the six titles instead of failing.
    return kTaskTitles.value(section);
}

BrowserRecordModel::BrowserRecordModel(QObject* parent) : QAbstractTableModel(parent) {}

void BrowserRecordModel::open(platform::DbConnection& section, const observation::TaskWindow& task,
                              const observation::SectionSets& sets) {
    // The grid is opened into a local and moved in only after open returns, so a DbError from open
    // leaves m_grid and the view as they were; no reset has begun at that point.
    observation::RecordGrid grid;
    grid.open(section, task, sets.cdlx, sets.cxlx);
    beginResetModel();
    m_grid = std::move(grid);
    endResetModel();
}

void BrowserRecordModel::close() {
    beginResetModel();
    m_grid.close();
    endResetModel();
}

int BrowserRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.count();
}

int BrowserRecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : observation::kBrowserRecordColumns;
}

QVariant BrowserRecordModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    try {
        // The shown column is mapped to the grid's own column index before the cell is read and
        // turned into text.
        return platform::DbQuery::asText(
            m_grid.cell(index.row(), observation::recordGridColumn(index.column())));
    } catch (const platform::DbError&) {
        // Painting cannot report; the row shows empty until it can be read.
        return {};
    }
}

QVariant BrowserRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return observation::kBrowserRecordTitles.value(section);
}
