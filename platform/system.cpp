/*
 * Reads facts about the running machine: whether a named process runs, found by scanning a
 * /proc-like folder, the host name cut down to a short upper-case name, and the executable's
 * folder.
 */
#include "platform/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace platform {

namespace {
bool nameMatches(const QString& executable, const QString& name) {
    // Only the executable's name is upper-cased, so letters in `name` match only if `name` is
    // already upper case; an empty name read from a process never matches.
    return !executable.isEmpty() && executable.toUpper().contains(name);
}
} // namespace

bool isProcessRunningIn(const QString& procRoot, const QString& name) {
    const QDir proc(procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        bool numeric = false;
        // Entries whose names are not numbers are not process folders and are skipped.
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString dir = proc.filePath(entry);
        // The executable's file name, or, when it is hidden from us, the command name.
        const QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        if (nameMatches(QFileInfo(exe).fileName(), name))
            return true;
        QFile comm(dir + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) &&
            nameMatches(QString::fromLocal8Bit(comm.readAll()).trimmed(), name))
            return true;
    }
    return false;
}

bool isProcessRunning(const QString& name) {
    return isProcessRunningIn(QStringLiteral("/proc"), name);
}

QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QString computerName() {
    char buffer[256] = {};
    // The buffer starts zeroed and one byte is held back, so the name stays terminated even when
    // it is cut short.
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    // A NetBIOS name, as log rows always carried, has at most 15 characters.
    return upperAscii(QString::fromLocal8Bit(buffer).section(u'.', 0, 0).left(15));
}

QString programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

} // namespace platform
