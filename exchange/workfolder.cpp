/*
 * Holds the working folder in a function-local static, so an installed folder overrides the home
 * default until it is set back to empty. Preparing a folder runs its steps in order: close the
 * connection, create the folder, delete its plain files except the chosen archive, then check that
 * the folder can be written. Each failing step throws an ExchangeError built from the folder and
 * an errno-style code.
 */
#include "exchange/workfolder.h"

#include "exchange/exchangecontext.h"
#include "platform/filefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {

namespace {
QString& installedFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString workFolder() {
    if (!installedFolder().isEmpty())
        return installedFolder();
    return QDir::homePath() + QStringLiteral("/QvTemp/");
}

void setWorkFolder(const QString& folder) {
    // Adds the '/' that callers need when they append file names, so "/tmp/x" becomes "/tmp/x/".
    // An empty folder stays empty, which sends workFolder back to the home default.
    installedFolder() = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

void prepareWorkFolder(const QString& folder, platform::DbConnection& exchange,
                       const QString& chosenArchive) {
    // This runs before anything else, so the connection is closed even when a later step throws.
    exchange.disconnect();
    const auto cannot = [&](int error) {
        throw ExchangeError(
            platform::fileFailureText(QStringLiteral("无法准备数据交换文件夹"), folder, error));
    };
    const QString path = QDir::cleanPath(folder);
    // A plain mkdir creates only the last level, so a missing parent folder fails here with its
    // errno.
    if (!QFileInfo::exists(path) && ::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        cannot(errno);
    if (!QFileInfo(path).isDir())
        cannot(ENOTDIR);
    const QDir dir(folder);
    // Both sides are compared as canonical paths, so a relative or linked name of the archive
    // still matches. An archive that does not exist gives an empty keep, and then no file is
    // spared.
    const QString keep = QFileInfo(chosenArchive).canonicalFilePath();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.filePath(name);
        if (!keep.isEmpty() && QFileInfo(file).canonicalFilePath() == keep)
            continue;
        // ENOENT is tolerated, so a file that vanishes between the listing and the unlink is not
        // an error.
        if (::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT)
            cannot(errno);
    }
    int error = 0;
    if (!platform::folderIsWritable(folder, error))
        cannot(error);
}

} // namespace exchange
