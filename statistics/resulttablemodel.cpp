// Result grid rows read once into memory: a grid holds at most a year of slots by pairs.
#include "statistics/resulttablemodel.h"

#include "platform/database.h"
#include "statistics/displayformat.h"

#include <QSqlRecord>

namespace statistics {

// The column list is fixed by the grid at construction; only the rows and field names change when
// a view opens it.
ResultTableModel::ResultTableModel(Grid grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_columns(gridColumns(grid)) {
    setObjectName(queryName(grid));
}

void ResultTableModel::open(platform::DbConnection& db, const Statement& statement) {
    // Closing first means any failure in the steps below leaves the model empty and closed, never
    // showing the rows of the previous view.
    close();
    platform::DbQuery q(db);
    // The rows are read once, in order, into memory, so the query need not scroll back.
    q.raw().setForwardOnly(true);
    q.open(statement.sql, statement.params);
    QStringList fields;
    // The field names come from the result record, so each stored row keeps every column the
    // statement returned, not only the shown ones.
    const QSqlRecord record = q.raw().record();
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    // The reset brackets only the swap of the already prepared data, so attached views never see a
    // half-filled model.
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    m_shown.clear();
    // Each grid column is resolved once by case-insensitive field name. A column the statement did
    // not return maps to -1.
    for (const GridColumn& c : m_columns)
        m_shown.push_back(fieldIndex(c.field));
    m_open = true;
    endResetModel();
}

void ResultTableModel::close() {
    beginResetModel();
    m_rows.clear();
    m_fields.clear();
    m_shown.clear();
    m_open = false;
    endResetModel();
}

// A linear case-insensitive search where the first match wins; it returns -1 when no field
// matches.
int ResultTableModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultTableModel::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (row < 0 || row >= int(m_rows.size()) || f < 0)
        return {};
    return m_rows[size_t(row)].at(f);
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()) ||
        index.column() >= int(m_shown.size()))
        return {};
    const int f = m_shown[size_t(index.column())];
    // A grid column without a field reads as null, so it shows empty text and is aligned left.
    const QVariant v = f < 0 ? QVariant() : m_rows[size_t(index.row())].at(f);
    switch (role) {
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        // Numbers show at most three decimals with trailing zeros dropped, so 12.3456 shows as
        // "12.346" and 4.5 as "4.5".
        return isNumeric(v) ? gridText(v.toDouble()) : v.toString();
    case Qt::TextAlignmentRole:
        return isNumeric(v) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].title;
    return {};
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but are never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace statistics
