// Section management: deleting a section (its registry row and its file) and giving it a new
// name. A rename never writes over a file and never loses a section: the old file goes only
// once the new one carries the new name and the registry points at it. Both keep to the file
// moves of sectionfiles.h, so a kill at any point leaves one section holding the records.
#pragma once

#include "observation/sectionfiles.h"
#include "observation/sectionregistry.h"
#include "platform/database.h"

#include <QString>

namespace observation {

inline const QString kDeleteSectionQuestion =
    QStringLiteral("您确定要删除该断面吗？删除后，该断面数据将无法恢复");
inline const QString kRenameSectionQuestion = QStringLiteral("您确定要更改该断面名称吗？");
inline const QString kRenameDone = QStringLiteral("断面名称修改成功！");

inline const QString kNewNameEmpty = QStringLiteral("请输入新断面名称");
inline const QString kNewNameRegistered = QStringLiteral("该断面名称已经存在，请换一个名称");
inline const QString kNewNameFileExists =
    QStringLiteral("程序目录中已有同名的数据文件，请换一个名称");
inline const QString kNewNameLeftovers =
    QStringLiteral("程序目录中有上次中断的改名或删除以该名称留下的文件，请换一个名称");
inline const QString kOldFileLeft = QStringLiteral("原断面数据文件无法删除，请手工删除：");
inline const QString kDeletedFileLeft =
    QStringLiteral("该断面已从断面列表中删除，但其数据文件无法删除，请手工删除：");

// A failure after which a file of the section is not where it was: the text says what was left
// and where. Any other DbError of the deletion or the rename leaves everything as it was.
class SectionFilesLeft : public platform::DbError {
public:
    using DbError::DbError;
};

// Every registry row, initialised or not, ordered by name: the list of the window.
QList<RegistryRow> managedSections(platform::DbConnection& registry);

// Why the (trimmed) name cannot become a section name, empty when it can: it breaks the one
// rule for section names, names a registered section, an existing file or files an interrupted
// rename or deletion left (letter case ignored, as section names are).
QString newSectionNameRefusal(platform::DbConnection& registry, const QString& dataPath,
                              const QString& name);

// All or nothing: disconnects the section connection, sets the file aside, then drops the
// registry row and repairs the last-used mark in one transaction; only then is the file removed
// with its journals. A file that cannot be set aside (a kept leftover of an interrupted run
// under the set-aside name included) or a registry error is raised as DbError
// with nothing changed, or as SectionFilesLeft when the file cannot be moved back. Refused
// (DbError) while files an interrupted run left under the section's name are there. Returns the
// file of the deleted section that could not be removed (the set-aside file or a journal's database
// name), empty when none is left.
QString deleteSection(platform::DbConnection& section, platform::DbConnection& registry,
                      const QString& dataPath, const RegistryRow& row,
                      const SectionFileSteps& step = {});

// Renames the section of `row` to `name` (checked by newSectionNameRefusal):
// 1. a whole-file copy "<name>.mdb" + kRenamedCopySuffix (the section connection disconnected
//    first);
// 2. in the copy, the records' gcdm and t_yhxx.Dmmc set to the name, in one transaction;
// 3. the old file set aside as "<old file>" + kSetAsideSuffix, which must not exist yet;
// 4. the registry row renamed and the last-used mark repaired, in one transaction;
// 5. the copy moved to "<name>.mdb";
// 6. the old file removed.
// A failure in steps 1 to 5 removes the copy, leaves the old section as it was and is raised
// as DbError; as SectionFilesLeft when a file could not be put back, saying where it is. The
// section connection is left on the new file. Returns the set-aside old file when it could not be
// removed (the section is renamed all the same), else empty.
QString renameSection(platform::DbConnection& section, platform::DbConnection& registry,
                      const QString& dataPath, const RegistryRow& row, const QString& name,
                      const SectionFileSteps& step = {});

} // namespace observation
