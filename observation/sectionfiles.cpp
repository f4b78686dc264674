#include "observation/sectionfiles.h"

#include "observation/sectionregistry.h"
#include "platform/filecopy.h"
#include "platform/filefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace observation {

namespace {

const QString kMdb = QStringLiteral(".mdb");

// The section name of a leftover "<name>.mdb<suffix>", empty when the file is none.
QString leftoverSection(const QString& fileName, const QString& suffix) {
    const QString tail = kMdb + suffix;
    if (fileName.size() <= tail.size() || !fileName.endsWith(tail, Qt::CaseInsensitive))
        return {};
    return fileName.left(fileName.size() - tail.size());
}

// A leftover copy or set-aside file: it becomes the section's file again when the registry
// names the section and its file is missing, and is removed otherwise.
void settleLeftover(platform::DbConnection& registry, const QString& dataPath,
                    const QString& fileName, const QString& suffix) {
    const QString name = leftoverSection(fileName, suffix);
    if (name.isEmpty())
        return;
    const QString leftover = dataPath + fileName;
    const QString file = leftover.left(leftover.size() - suffix.size());
    // A file set aside keeps the journal beside its name, which may still have to be rolled
    // back; the renamed copy is complete, and a journal beside its new name is a stale one.
    const bool renamedCopy = suffix == kRenamedCopySuffix;
    if (isRegistered(registry, name) && !QFileInfo::exists(sectionFile(dataPath, name))) {
        // It holds the section's records: it is never removed, even when it cannot be moved.
        int error = 0;
        if (!renamedCopy || platform::clearStaleSideFiles(file))
            platform::moveFileNoReplace(leftover, file, error);
        return;
    }
    platform::removeDatabaseFile(leftover);
}

// A section file ("<name>.mdb" or the rename's copy) that a whole-file copy was still writing.
bool isUnfinishedCopy(const QString& fileName) {
    if (!fileName.endsWith(platform::kCopyInProgressSuffix, Qt::CaseInsensitive))
        return false;
    const QString copied = fileName.chopped(platform::kCopyInProgressSuffix.size());
    return copied.endsWith(kMdb, Qt::CaseInsensitive) ||
           !leftoverSection(copied, kRenamedCopySuffix).isEmpty();
}

// A journal, log or log index whose database file is gone.
bool isOrphanSideFile(const QString& dataPath, const QString& fileName) {
    for (const QString& side : platform::databaseSideFiles(QString())) {
        if (!fileName.endsWith(side, Qt::CaseInsensitive))
            continue;
        const QString database = fileName.left(fileName.size() - side.size());
        const bool sectionFileName = database.endsWith(kMdb, Qt::CaseInsensitive) ||
                                     !leftoverSection(database, kRenamedCopySuffix).isEmpty() ||
                                     !leftoverSection(database, kSetAsideSuffix).isEmpty();
        return sectionFileName && !QFileInfo::exists(dataPath + database);
    }
    return false;
}

QStringList filesOf(const QString& dataPath) {
    return QDir(dataPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void settleSectionFiles(platform::DbConnection& registry, const QString& dataPath) {
    for (const QString& fileName : filesOf(dataPath)) {
        settleLeftover(registry, dataPath, fileName, kSetAsideSuffix);
        settleLeftover(registry, dataPath, fileName, kRenamedCopySuffix);
    }
    for (const QString& fileName : filesOf(dataPath))
        if (isUnfinishedCopy(fileName) || isOrphanSideFile(dataPath, fileName))
            QFile::remove(dataPath + fileName);
}

void moveSectionFile(const QString& from, const QString& to, const QString& whatFailed,
                     const QString& userPath) {
    int error = 0;
    if (!platform::moveFileNoReplace(from, to, error))
        throw platform::DbError(platform::fileFailureText(whatFailed, userPath, error));
}

} // namespace observation
