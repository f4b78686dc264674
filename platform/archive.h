// Password-protected ZIP archives through libarchive: every member AES-256 encrypted, names in
// UTF-8. Reading goes through the central directory only, extracts plain files by their last
// name component into one folder, and refuses anything it was not made to carry: an
// unprotected or cut-off archive, a link or folder member, a path that climbs out, more or
// larger members than the limits allow. A refused archive leaves nothing extracted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace platform {

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// A sound archive that the target folder cannot take: its disk is too small, or a member could
// not be written into it.
class ExtractFolderError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

struct ArchiveMember {
    QString storedName; // name inside the archive, '/' separated
    QString sourcePath; // file whose bytes it holds
};

// Writes the members in the given order. The archive is made beside `path` under a name only
// this program gives a file (`path` + kCopyInProgressSuffix), which a killed run may leave and
// the next archive of that path removes, and replaces an existing file only once it is
// complete. `step`, when given, is called after every megabyte packed.
void writeProtectedZip(const QString& path, const QList<ArchiveMember>& members,
                       const QString& password, const std::function<void()>& step = {});

struct ExtractLimits {
    int maxMembers = 1000;
    // A busy section's month is under 20 MB unpacked; the bounds leave ample room above it.
    qint64 maxMemberBytes = qint64(256) << 20;
    qint64 maxTotalBytes = qint64(1) << 30;
    // Section databases pack about sixfold; an archive that unpacks to more than this many
    // times its own size is a bomb, once what it unpacks passes the floor.
    qint64 maxExpansion = 100;
    qint64 expansionFloorBytes = qint64(64) << 20;
};

// Extracts every member into `folder` under its last name component and returns those names.
// Names that differ only in letter case count as the same file. Throws ArchiveError when the
// archive is refused, ExtractFolderError when `folder` cannot take it; files written by the
// call are removed again.
QStringList extractProtectedZip(const QString& path, const QString& password, const QString& folder,
                                const ExtractLimits& limits = {});

// The last component of a stored name when it is a usable file name: empty for names that are
// absolute, hold a ".." component or end in a separator.
QString safeMemberName(const QString& storedName);

} // namespace platform
