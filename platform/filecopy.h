// Whole-file copies of database files, byte for byte.
#pragma once

#include <QString>

namespace platform {

// Copies source to target; never replaces an existing target. Returns false on failure
// and leaves no partial target behind.
bool copyWholeFile(const QString& source, const QString& target);

class DbConnection;
// The same for a database file: the connection that has the source open is disconnected
// first, so the copy holds the file as its last transaction left it.
bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source, const QString& target);

} // namespace platform
