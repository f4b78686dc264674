// Copying rows of a section database's table (attached as "src") into the same table of a new
// file ("main"), with their rowids, as a compaction keeps them.
#pragma once

#include "exchange/copyconnection.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace exchange {

// A condition on the record columns gcrq and sddm with its values (:0, :1 ...); an empty
// condition takes every record.
struct RecordStretch {
    QString condition;
    QVariantList values;
};

// Copies the rows of `table` that lie in `stretches`. The table's indexes, if any exist in "main"
// already, are kept up to date row by row.
void copyRows(const CopyConnection& db, const QString& table,
              const QList<RecordStretch>& stretches = {RecordStretch{}});

// The same for a big table whose indexes exist in "main", empty: the rows go into the table's
// b-tree alone, then each index's entries into its own b-tree in the index's order, read
// in that order from the section's same index where the index leads with `stretchColumn`
// (the one column every stretch bounds), sorted otherwise. That writes each index the way a
// compaction does, without the sort of a CREATE INDEX. A table or SQLite library it cannot
// do this for gets its rows through copyRows.
void copyRowsInIndexOrder(const CopyConnection& db, const QString& table,
                          const QString& stretchColumn, const QList<RecordStretch>& stretches);

} // namespace exchange
