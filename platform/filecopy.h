// Whole-file copies of database files, byte for byte. A process that died inside a write
// transaction leaves a hot rollback journal beside the file, and the file itself may hold pages
// of that transaction; every copy first lets SQLite roll the journal back, so a copy never
// carries rows that were never committed.
#pragma once

#include <QString>

namespace platform {

// Copies source to target; never replaces an existing target. Returns false on failure (a
// journal that cannot be rolled back included) and leaves no partial target behind.
bool copyWholeFile(const QString& source, const QString& target);

class DbConnection;
// The same for a database file: the connection that has the source open is disconnected
// first, so the copy holds the file as its last transaction left it.
bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source, const QString& target);

// Rolls back a hot journal left beside a database file by opening the file and reading from
// it; true when the file stands as its last committed transaction left it.
bool settleDatabaseFile(const QString& file);

} // namespace platform
