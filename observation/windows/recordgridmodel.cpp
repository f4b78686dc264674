#include "observation/windows/recordgridmodel.h"

#include "observation/recordstore.h"

RecordGridModel::RecordGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordGridModel::setRows(QList<QVariantList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_open = true;
    endResetModel();
}

void RecordGridModel::close() {
    beginResetModel();
    m_rows.clear();
    m_open = false;
    endResetModel();
}

int RecordGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(observation::kRecordGridTitles.size());
}

QVariant RecordGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return observation::kRecordGridTitles.value(section);
}
