/*
 * Keeps a query result in memory as value rows plus a map from lower-cased column name to
 * position. read() takes the field names and the remaining rows, and value() returns an invalid
 * QVariant for an unknown column or a row out of range.
 */
#include "statistics/chartrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace statistics {

TableChartRows::TableChartRows(const QStringList& columns, QList<QVariantList> rows)
    : m_rows(std::move(rows)) {
    // QHash::insert replaces an existing key, so the last of several columns with names that
    // differ only in case wins.
    for (int i = 0; i < columns.size(); ++i)
        m_positions.insert(columns.at(i).toLower(), i);
}

TableChartRows TableChartRows::read(QSqlQuery& query) {
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
    }
    return TableChartRows(columns, std::move(rows));
}

QVariant TableChartRows::value(int row, const QString& column) const {
    const auto position = m_positions.constFind(column.toLower());
    if (position == m_positions.cend() || row < 0 || row >= count())
        return {};
    // QList::value gives a default QVariant when the row is shorter than the position.
    return m_rows.at(row).value(*position);
}

} // namespace statistics
