#include "observation/recordgrid.h"

#include "observation/recordstore.h"

#include <algorithm>
#include <functional>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

namespace {
// Rows read around a missing one: a screen of the grid above and below it.
constexpr int kPageBefore = 64;
constexpr int kPageAfter = 192;
// Rows kept at most; scrolling far through a long task reads pages again.
constexpr int kRowsKept = 8192;

// The grid's records of a task, as numbers: the newer ones newest first, the whole task in
// no particular order. The joins go from the records to the code tables (cross join keeps
// that order), so SQLite walks the task's date range on a record index once instead of once
// per ship type; the plain date range lets it use that index. The whole task is read in index
// order and sorted by the caller: asked to sort, SQLite would walk the whole table backwards
// by record number to spare the sort, and its own sort of a materialised step takes longer
// than sorting the numbers in memory.
QString numbersSql(const TaskWindow& task, bool newerOnly) {
    const QString select =
        QStringLiteral("select q.sn from t_qvclgcb q cross join tc_cx c cross join tc_cbcd d "
                       "where c.cxdm = q.cxdm and d.cddm = q.cddm and d.cdlx = :0 and "
                       "c.cxlx = :1 and %1");
    if (newerOnly) {
        // Newer records are few and found by their number: unary plus keeps the date off the
        // indexes so SQLite takes the record-number range.
        return select.arg(taskWindowCondition(task, QStringLiteral("+q.gcrq"),
                                              QStringLiteral("+q.sddm"))) +
               QStringLiteral(" and q.sn > :2 order by q.sn desc");
    }
    const QString condition =
        QStringLiteral("q.gcrq >= '%1' and q.gcrq <= '%2' and %3")
            .arg(task.startDate, task.endDate,
                 taskWindowCondition(task, QStringLiteral("q.gcrq"), QStringLiteral("q.sddm")));
    return select.arg(condition);
}

QList<int> readNumbers(DbConnection& section, const QString& sql, const QVariantList& params) {
    QList<int> numbers;
    DbQuery q(section);
    // Read once, front to back: the driver need not keep the rows it has handed over.
    q.raw().setForwardOnly(true);
    q.open(sql, params);
    while (q.next())
        numbers.append(q.integer(0));
    return numbers;
}
} // namespace

int lastRecordNumber(DbConnection& section) {
    DbQuery q(section, QStringLiteral("select max(sn) from t_qvclgcb"));
    return q.next() ? q.integer(0) : 0;
}

void RecordGrid::open(DbConnection& section, const TaskWindow& task, int cdlx, int cxlx) {
    QList<int> numbers = readNumbers(section, numbersSql(task, false), {cdlx, cxlx});
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    m_section = &section;
    m_task = task;
    m_cdlx = cdlx;
    m_cxlx = cxlx;
    m_numbers = std::move(numbers);
    m_rows.clear();
}

void RecordGrid::close() {
    m_section = nullptr;
    m_numbers.clear();
    m_rows.clear();
}

QList<int> RecordGrid::newerThan(int after) const {
    if (!m_section)
        return {};
    return readNumbers(*m_section, numbersSql(m_task, true), {m_cdlx, m_cxlx, after});
}

void RecordGrid::prepend(const QList<int>& numbers) {
    m_numbers = numbers + m_numbers;
}

QList<int> RecordGrid::rowsOf(int sn) const {
    QList<int> rows;
    for (int row = 0; row < m_numbers.size(); ++row)
        if (m_numbers[row] == sn)
            rows.append(row);
    return rows;
}

void RecordGrid::removeRow(int row) {
    if (row >= 0 && row < m_numbers.size())
        m_numbers.removeAt(row);
}

QVariant RecordGrid::cell(int row, int column) const {
    if (row < 0 || row >= m_numbers.size())
        return {};
    if (column == kGridSnColumn)
        return m_numbers[row];
    auto found = m_rows.constFind(m_numbers[row]);
    if (found == m_rows.cend()) {
        readPage(row);
        found = m_rows.constFind(m_numbers[row]);
        if (found == m_rows.cend())
            return {};
    }
    return found->value(column);
}

void RecordGrid::readPage(int row) const {
    if (!m_section)
        return;
    if (m_rows.size() > kRowsKept)
        m_rows.clear();
    QStringList numbers;
    const int last = std::min(int(m_numbers.size()), row + kPageAfter);
    for (int r = std::max(0, row - kPageBefore); r < last; ++r)
        if (!m_rows.contains(m_numbers[r]))
            numbers.append(QString::number(m_numbers[r]));
    readRecords(numbers, [this](int sn, QVariantList values) { m_rows.insert(sn, values); });
}

QList<QVariantList> RecordGrid::rows(int first, int count) const {
    const int last = std::min(int(m_numbers.size()), first + count);
    if (!m_section || first < 0 || first >= last)
        return {};
    QStringList numbers;
    for (int r = first; r < last; ++r)
        numbers.append(QString::number(m_numbers[r]));
    QHash<int, QVariantList> read;
    read.reserve(last - first);
    readRecords(numbers, [&read](int sn, QVariantList values) { read.insert(sn, values); });
    QList<QVariantList> out;
    out.reserve(last - first);
    for (int r = first; r < last; ++r)
        out.append(read.value(m_numbers[r]));
    return out;
}

void RecordGrid::readRecords(const QStringList& numbers,
                             const std::function<void(int, QVariantList)>& take) const {
    // The numbers come from the database itself, never from typed text.
    DbQuery q(*m_section);
    q.raw().setForwardOnly(true);
    q.open(recordGridSql(numbers.join(u',')), {m_cdlx, m_cxlx});
    const int columns = int(kRecordGridTitles.size());
    while (q.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values.append(q.value(i));
        const int sn = values[kGridSnColumn].toInt();
        take(sn, std::move(values));
    }
}

} // namespace observation
