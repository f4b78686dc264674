// The files of sections in the program folder while they are renamed or deleted. A kill at any
// point of either leaves, after the next start, exactly one registered section holding the
// records. The registry's transaction is the point of no return:
// - a rename builds the renamed copy as "<new>.mdb-new", which the start-up scan never
//   registers, and writes the new name into it; it then moves the old file aside as
//   "<old file>-old", renames the registry row, and only then gives the copy its final name;
// - a deletion moves the file aside before the registry row goes, and removes it afterwards.
// At start-up, settleSectionFiles finishes or undoes what a kill interrupted: a copy or a file
// set aside whose section is registered without its file takes that name again, any other is
// removed, a copy that was still being written is removed, and a journal whose database is gone
// is removed before it can reach a new file.
#pragma once

#include "platform/database.h"

#include <QString>
#include <functional>

namespace observation {

inline const QString kRenamedCopySuffix = QStringLiteral("-new");
inline const QString kSetAsideSuffix = QStringLiteral("-old");

// The points of a rename and of a deletion, in order, told to an observer that may stop the
// process there (the kill tests do).
enum class SectionFileStep {
    CopyMade,
    NamesWritten, // inside the copy's transaction, before it commits
    OldSetAside,
    RegistryWritten, // inside the registry's transaction, before it commits
    RegistryCommitted,
    NewInPlace,
};
using SectionFileSteps = std::function<void(SectionFileStep)>;

// Finishes or undoes the renames and deletions that a kill interrupted (see above). Runs
// before the start-up scan registers files.
void settleSectionFiles(platform::DbConnection& registry, const QString& dataPath);

// Moves a file to a name that must not exist; DbError naming the user's file and the cause
// on failure.
void moveSectionFile(const QString& from, const QString& to, const QString& whatFailed,
                     const QString& userPath);

} // namespace observation
