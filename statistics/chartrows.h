// The rows of a result grid as the charts read them: in grid order, each value found by its
// column name whatever its case (the tables say avgStdThrough where the charts say avgstdThrough).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

namespace statistics {

class ChartRows {
public:
    virtual ~ChartRows() = default;
    virtual int count() const = 0;
    // An absent column or row reads as an invalid value (0, empty text).
    virtual QVariant value(int row, const QString& column) const = 0;

    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    double number(int row, const QString& column) const { return value(row, column).toDouble(); }
};

// Rows held in memory: a snapshot of a query, column names first.
class TableChartRows : public ChartRows {
public:
    TableChartRows() = default;
    TableChartRows(const QStringList& columns, QList<QVariantList> rows);
    // Reads every remaining row of an active select.
    static TableChartRows read(QSqlQuery& query);

    int count() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, const QString& column) const override;

private:
    QHash<QString, int> m_positions; // lower-cased column name -> position
    QList<QVariantList> m_rows;
};

} // namespace statistics
