// The section registry tc_gcdm of Data.dll: numbering, the last-used mark and the start-up
// scan of the program folder.
#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace observation {

struct RegistryRow {
    int dmdm = 0;
    QString gcdm;
    bool iflast = false;
    bool ifinit = false;
};

// A change of the registry that could not be made: what it was, in Chinese, and the error.
using FailedChange = std::function<void(const QString& what, const platform::DbError& error)>;

// max(dmdm) + 1; 1 for an empty registry.
int nextSectionNumber(platform::DbConnection& registry);
// When no row carries iflast, marks the row with the highest dmdm; an empty registry stays.
// Writes nothing when no row needs it.
void repairLastUsed(platform::DbConnection& registry);
// Looks a section up by name, ignoring letter case.
bool isRegistered(platform::DbConnection& registry, const QString& name);
QList<RegistryRow> registryRows(platform::DbConnection& registry);

// Registers every "*.mdb" file of the folder (not zhtj.mdb, not a directory) whose stem is
// not yet registered, with ifinit set and iflast cleared. A file that cannot be registered is
// told to `failed` and the scan goes on. Returns the stems it added.
QStringList registerSectionFiles(platform::DbConnection& registry, const QString& dataPath,
                                 const FailedChange& failed);

// Gives every row whose marks are NULL (a row written by a setup killed between its statements)
// marks again: iflast false, and ifinit true when the section's file exists, false otherwise.
// Writes only the rows that need it.
void repairRegistryMarks(platform::DbConnection& registry, const QString& dataPath);

// Asks, for every row whose file is missing and whose name is not in `kept`, whether to drop
// it; drops it on yes, together with the journals left under its file's name. A row that
// cannot be dropped is told to `failed`.
void dropMissingSections(platform::DbConnection& registry, const QString& dataPath,
                         const std::function<bool(const QString& question)>& ask,
                         const FailedChange& failed, const QStringList& kept = {});

inline const QString kMissingFileQuestion = QStringLiteral("数据文件丢失，是否从断面列表中删除？");

// The file of a section: DataPath + name + ".mdb", the name spelt as given. A file whose name
// differs from it only in letter case is another file, never taken for the section's.
QString sectionFile(const QString& dataPath, const QString& name);
// The existing files whose names differ from the section's file name in letter case at most,
// full paths, in name order: one name for section names, several files for the file system.
QStringList sectionFileVariants(const QString& dataPath, const QString& name);
// The registry's spelling of a section name (letter case ignored), empty when no row has it.
QString registeredName(platform::DbConnection& registry, const QString& name);

} // namespace observation
