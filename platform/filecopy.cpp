#include "platform/filecopy.h"

#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace platform {

bool settleDatabaseFile(const QString& file) {
    if (!QFileInfo::exists(file + QStringLiteral("-journal")) &&
        !QFileInfo::exists(file + QStringLiteral("-wal")))
        return true;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // Another connection may still be finishing; a live writer is waited for, not copied.
        sqlite3_busy_timeout(db, 5000);
        // The first read of a file with a hot journal rolls the journal back.
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc == SQLITE_OK && !QFileInfo::exists(file + QStringLiteral("-journal"));
}

bool copyWholeFile(const QString& source, const QString& target) {
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
        return false;
    if (!settleDatabaseFile(source))
        return false;
    if (QFile::copy(source, target))
        return true;
    QFile::remove(target);
    return false;
}

bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source,
                      const QString& target) {
    sourceConnection.disconnect();
    return copyWholeFile(source, target);
}

} // namespace platform
