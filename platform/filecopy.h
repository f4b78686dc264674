// Whole-file copies of database files, byte for byte. A process that died inside a write
// transaction leaves a hot rollback journal beside the file, and the file itself may hold pages
// of that transaction; every copy first lets SQLite roll the journal back, so a copy never
// carries rows that were never committed. A journal left beside a file that is gone would be
// rolled into the next file of that name, so a copy clears such a journal at its target first,
// and removing a database file removes its journals with it.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The copy is written as target + this suffix and takes the target's name only once complete,
// so a kill never leaves a partial file under the target's name. The marker is the program's
// own: no other program names a file so, and the start-up removes such a file.
inline const QString kCopyInProgressSuffix = QStringLiteral(".sevrinta-part");

// Copies source to target; never replaces an existing target. Returns false on failure (a
// journal that cannot be rolled back, or a stale journal at the target that cannot be removed,
// included) and leaves no partial target behind; `errorNumber`, when given, then holds the
// system's reason, or 0 where there is none.
bool copyWholeFile(const QString& source, const QString& target, int* errorNumber = nullptr);

class DbConnection;
// The same for a database file: the connection that has the source open is disconnected
// first, so the copy holds the file as its last transaction left it.
bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source, const QString& target);

// Rolls back a hot journal left beside a database file by opening the file and reading from
// it; true when the file stands as its last committed transaction left it.
bool settleDatabaseFile(const QString& file);

// The files SQLite keeps beside a database file: its rollback journal and its write-ahead log
// with the log's index.
QStringList databaseSideFiles(const QString& file);

// Removes the files beside a database file that does not exist: a journal of a removed file,
// which SQLite would roll into the next file of that name. True when none is left.
bool clearStaleSideFiles(const QString& file);

// Removes a database file, then the files beside it; true when none of them is left. A file
// that cannot be removed keeps its journal.
bool removeDatabaseFile(const QString& file);

// Renames a file atomically, never replacing an existing target; on false, errorNumber says
// why.
bool moveFileNoReplace(const QString& from, const QString& to, int& errorNumber);

} // namespace platform
