// Archives built straight through libarchive, for the tests of what the reader refuses:
// members without encryption, links, folders and names the program never writes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing {

struct RawMember {
    QString name;
    QByteArray data;
    enum Kind { File, Link, Folder } kind = File;
};

// `encryption` is a libarchive zip option value ("aes256", "zipcrypt") or empty for none.
void writeRawZip(const QString& path, const QList<RawMember>& members, const QString& password,
                 const QString& encryption = QStringLiteral("aes256"));

// Rewrites the uncompressed size that the archive declares for `storedName`, in its local
// header and in the central directory, and leaves the data as it is: an archive that lies
// about its sizes.
void declareSize(const QString& path, const QString& storedName, quint32 size);

// Marks the member `storedName` in the central directory as made on Unix with the file mode
// `mode` (type bits included) and leaves its data as it is: a link or a device file that is
// encrypted like every other member.
void setUnixMode(const QString& path, const QString& storedName, quint32 mode);

// Every regular file below `folder` (relative paths), to show that nothing landed elsewhere.
QStringList filesBelow(const QString& folder);

} // namespace testing
