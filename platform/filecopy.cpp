#include "platform/filecopy.h"

#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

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

QStringList databaseSideFiles(const QString& file) {
    return {file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
            file + QStringLiteral("-shm")};
}

bool clearStaleSideFiles(const QString& file) {
    if (QFileInfo::exists(file))
        return true; // the files beside an existing database are its own
    bool cleared = true;
    for (const QString& f : databaseSideFiles(file))
        if (QFileInfo::exists(f) && !QFile::remove(f))
            cleared = false;
    return cleared;
}

bool removeDatabaseFile(const QString& file) {
    // A journal beside a database that is still there is its own: it stays with it.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return false;
    return clearStaleSideFiles(file);
}

bool moveFileNoReplace(const QString& from, const QString& to, int& errorNumber) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    errorNumber = errno;
    if (errorNumber != EINVAL && errorNumber != ENOSYS)
        return false;
    // A file system without the flag: a hard link never replaces a target either.
    if (link(a.constData(), b.constData()) != 0) {
        errorNumber = errno;
        return false;
    }
    unlink(a.constData());
    return true;
}

namespace {

// Plain system calls, so that a failure keeps its reason (a full disk, say).
bool writeCopy(const QString& source, const QString& target, int& errorNumber) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        errorNumber = errno;
        return false;
    }
    const int out = ::open(QFile::encodeName(target).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        errorNumber = errno;
        ::close(in);
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    bool written = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            errorNumber = errno;
            written = false;
            break;
        }
        for (ssize_t done = 0; written && done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                errorNumber = errno;
                written = false;
            } else {
                done += w;
            }
        }
        if (!written)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && written) {
        errorNumber = errno;
        written = false;
    }
    return written;
}

} // namespace

bool copyWholeFile(const QString& source, const QString& target, int* errorNumber) {
    int error = 0;
    const auto failed = [&](int why) {
        if (errorNumber)
            *errorNumber = why;
        return false;
    };
    if (QFileInfo::exists(target))
        return failed(EEXIST);
    if (!QFileInfo(source).isFile())
        return failed(ENOENT);
    if (!settleDatabaseFile(source) || !clearStaleSideFiles(target))
        return failed(0);
    const QString part = target + kCopyInProgressSuffix;
    QFile::remove(part); // a leftover of an earlier copy that was stopped
    if (writeCopy(source, part, error) && moveFileNoReplace(part, target, error))
        return true;
    QFile::remove(part);
    return failed(error);
}

bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source,
                      const QString& target) {
    sourceConnection.disconnect();
    return copyWholeFile(source, target);
}

} // namespace platform
