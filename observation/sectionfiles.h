// The files of sections in the program folder while they are renamed or deleted. A kill at any
// point of either leaves, after the next start, exactly one registered section holding the
// records. The registry's transaction is the point of no return:
// - a rename builds the renamed copy as "<new>.mdb" + kRenamedCopySuffix, which the start-up
//   scan never registers, and writes the new name into it; it then sets the old file aside as
//   "<old file>" + kSetAsideSuffix, renames the registry row, and only then gives the copy its
//   final name;
// - a deletion sets the file aside before the registry row goes, and removes it afterwards.
// Every temporary file of the program carries a marker that only the program writes, so a
// user's own "X.mdb-old" or "X.mdb-new" is never taken for one. At start-up,
// settleSectionFiles finishes or undoes what a kill interrupted, from the registry and the
// files alone: a leftover that the registry says is a section's file takes that name again; a
// leftover of a step that went past (a deletion, a rename away) or never reached (a rename to
// the name) its point of no return is removed; where it cannot be told which file holds a
// section's records (both leftovers of one name, registered or not), nothing is removed and the
// user is told which files hold what. While a section's records sit in a leftover, nothing opens
// or makes a file in its place, and the section is neither deleted nor renamed.
#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace observation {

inline const QString kRenamedCopySuffix = QStringLiteral(".sevrinta-renamed");
inline const QString kSetAsideSuffix = QStringLiteral(".sevrinta-aside");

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

struct SettledFiles {
    // What was left and where, in Chinese, one text per section or file: moves and removals
    // that failed, and files kept because it cannot be told which one is the section's.
    QStringList notices;
    // Sections registered without their file whose records sit in a file left aside: never
    // offered to be dropped.
    QStringList kept;
};

// Finishes or undoes the renames and deletions that a kill interrupted (see above). Runs
// before the start-up scan registers files. A registry that cannot be read raises DbError
// before any file is touched.
SettledFiles settleSectionFiles(platform::DbConnection& registry, const QString& dataPath);

// Files that two names differing only in letter case give the same section: the start-up names
// them and which one the registry means, removes neither and takes neither for the other.
// Sections whose own file is missing are in `kept`: never offered to be dropped.
SettledFiles sectionFileConflicts(platform::DbConnection& registry, const QString& dataPath);

// The files that an interrupted rename or deletion left under a section's name (its file set
// aside, a rename's copy), full paths; the name's letter case ignored.
QStringList sectionLeftovers(const QString& dataPath, const QString& name);

// A line for each of `files` (leftovers of the section `name`; empty entries skipped): the
// file and what an interrupted run left it as.
QString leftoverLines(const QString& name, const QStringList& files);

// Empty when the section's file may be opened or made. When the file is missing and the
// section's records sit in leftovers, says so, naming them: nothing may then open or make a
// file in its place.
QString recordsLeftAside(const QString& dataPath, const QString& name);

// DbError with recordsLeftAside's text when the section's records sit in leftovers.
void refuseOverRecordsLeftAside(const QString& dataPath, const QString& name);

// Points a connection at a section's file. DbError with recordsLeftAside's text when the
// section's records sit in leftovers.
void pointAtSection(platform::DbConnection& connection, const QString& dataPath,
                    const QString& name);

// The file of a section named in any letter case: the registry's spelling's; for a name the
// registry does not hold, an existing file of the name in any letter case, else the name's. DbError
// with recordsLeftAside's text when the section's records sit in leftovers.
QString sectionFileOf(platform::DbConnection& registry, const QString& dataPath,
                      const QString& name);

// Moves a file to a name that must not exist; DbError naming the user's file and the cause
// on failure.
void moveSectionFile(const QString& from, const QString& to, const QString& whatFailed,
                     const QString& userPath);

// Moves a file of a section back from where it was set aside, or into place from the rename's
// copy. Empty when it moved; otherwise says that the section's records are in `from`, that it
// must not be removed, and why it did not move.
QString moveIntoPlace(const QString& section, const QString& from, const QString& to);

} // namespace observation
