// The share step: each value of the rows just inserted for a (period, sddm) as a fraction of
// its column total, rounded like every statistics value.
#include "platform/database.h"
#include "statistics/statisticsengine.h"
#include "statistics/statisticsrounding.h"

#include <QStringList>

namespace statistics {

void StatisticsEngine::shares(const Scope& scope, const QString& monthTable,
                              const QString& codeColumn, const std::vector<QString>& valueColumns,
                              const std::vector<QString>& shareColumns) {
    const QString table = scope.table(monthTable);
    const QString group =
        QStringLiteral(" from %1 where sddm = %2 and YearMonth = :0").arg(table).arg(scope.sddm);

    // Totals are 32-bit; a zero total becomes one so that a zero column gets shares of 0.
    QStringList sums;
    for (const QString& column : valueColumns)
        sums << QStringLiteral("sum(%1)").arg(column);
    std::vector<float> totals(valueColumns.size());
    {
        platform::DbQuery q =
            select(QStringLiteral("select ") + sums.join(u',') + group, {scope.key});
        if (q.next())
            for (size_t i = 0; i < totals.size(); ++i)
                totals[i] = static_cast<float>(q.number(int(i)));
    }
    QStringList ratios{codeColumn};
    for (size_t i = 0; i < totals.size(); ++i) {
        if (totals[i] == 0)
            totals[i] = 1;
        ratios << QStringLiteral("%1 / %2").arg(valueColumns[i], generalText(totals[i]));
    }

    // The ratios are read out before the updates so no select stays open over the table
    // being written.
    struct Row {
        int code;
        QVariantList shares;
    };
    std::vector<Row> rows;
    {
        platform::DbQuery q =
            select(QStringLiteral("select ") + ratios.join(u',') + group, {scope.key});
        while (q.next()) {
            Row row{q.integer(0), {}};
            for (int i = 1; i <= int(valueColumns.size()); ++i)
                row.shares << statisticsRound(q.number(i));
            rows.push_back(std::move(row));
        }
    }

    QStringList assignments;
    for (int i = 0; i < int(shareColumns.size()); ++i)
        assignments << QStringLiteral("%1 = :%2").arg(shareColumns[i]).arg(i);
    const QString update = QStringLiteral("update %1 set %2 where %3 = %4 and sddm = %5 and "
                                          "YearMonth = :%6")
                               .arg(table, assignments.join(QStringLiteral(", ")), codeColumn);
    for (const Row& row : rows) {
        pump();
        QVariantList params = row.shares;
        params << scope.key;
        m_db.exec(update.arg(row.code).arg(scope.sddm).arg(shareColumns.size()), params);
    }
}

} // namespace statistics
