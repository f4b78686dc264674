// The record grid of the current task: the record numbers of its rows, newest first, and the
// cells of the rows read on demand, a page at a time. A month-long task holds some hundred
// thousand records; only their numbers are kept, so a save adds its records at the top instead
// of reading the task again, and memory stays small. Records are never edited, so a row read
// once stays valid until it is deleted.
#pragma once

#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <functional>

namespace observation {

class RecordGrid {
public:
    // Reads the record numbers of the task's records of the section's sets.
    void open(platform::DbConnection& section, const TaskWindow& task, int cdlx, int cxlx);
    void close();
    bool isOpen() const { return m_section != nullptr; }
    int count() const { return int(m_numbers.size()); }
    int recordNumber(int row) const { return m_numbers.value(row); }

    // The grid's records numbered above `after`, newest first: the records of a save, read
    // inside its transaction before they are added.
    QList<int> newerThan(int after) const;
    void prepend(const QList<int>& numbers);
    // The rows that show a record (one, unless its codes are listed twice in the sets).
    QList<int> rowsOf(int sn) const;
    void removeRow(int row);

    // A cell in the column order of the grid titles; reads the row's page when needed.
    QVariant cell(int row, int column) const;
    // The cells of the rows from `first` on, at most `count` of them, in grid order, read
    // afresh in one query and kept nowhere: for walking through every row once. A row whose
    // record can no longer be read comes back empty.
    QList<QVariantList> rows(int first, int count) const;

private:
    void readPage(int row) const;
    // Reads the given records and hands each row over by its record number.
    void readRecords(const QStringList& numbers,
                     const std::function<void(int sn, QVariantList values)>& take) const;

    platform::DbConnection* m_section = nullptr;
    TaskWindow m_task;
    int m_cdlx = 0;
    int m_cxlx = 0;
    QList<int> m_numbers;
    mutable QHash<int, QVariantList> m_rows;
};

// The largest record number of the section, 0 when it has no record.
int lastRecordNumber(platform::DbConnection& section);

} // namespace observation
