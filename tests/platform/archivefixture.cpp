/*
 * Builds ZIP archives through libarchive member by member as a test lists them, then edits fields
 * of a finished archive in place so that it declares something other than its data. writeRawZip
 * makes the archive; declareSize and setUnixMode run on that finished file afterwards, and both go
 * through one helper that walks the central directory and hands each entry with the matching
 * stored name to an edit. filesBelow lists what an extraction left behind.
 */
#include "archivefixture.h"

#include <QDirIterator>
#include <QFile>
#include <QtEndian>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <functional>

namespace testing {

void writeRawZip(const QString& path, const QList<RawMember>& members, const QString& password,
                 const QString& encryption) {
    // Pathnames are passed as UTF-8; the C.UTF-8 character locale lets libarchive convert them,
    // and hdrcharset marks them as UTF-8 in the headers.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:hdrcharset=UTF-8");
    // An empty encryption value sets neither an encryption option nor a passphrase, so the members
    // are stored without encryption.
    if (!encryption.isEmpty()) {
        archive_write_set_options(a, ("zip:encryption=" + encryption.toUtf8()).constData());
        archive_write_set_passphrase(a, password.toUtf8().constData());
    }
    if (archive_write_open_filename(a, path.toUtf8().constData()) != ARCHIVE_OK)
        qFatal("cannot write %s", qPrintable(path));
    for (const RawMember& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, m.name.toUtf8().constData());
        archive_entry_set_perm(e, 0755);
        // A link keeps its target in the member's data bytes and declares size 0; folders also
        // declare 0, and only regular files get data after their header.
        if (m.kind == RawMember::Link) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.data.constData());
            archive_entry_set_size(e, 0);
        } else if (m.kind == RawMember::Folder) {
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_size(e, 0);
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, m.data.size());
        }
        if (archive_write_header(a, e) != ARCHIVE_OK)
            qFatal("cannot write a member header: %s", archive_error_string(a));
        // Data is written only for files, and a short write counts as failure, which ends the test
        // run through qFatal.
        if (m.kind == RawMember::File &&
            archive_write_data(a, m.data.constData(), size_t(m.data.size())) != m.data.size())
            qFatal("cannot write a member: %s", archive_error_string(a));
        archive_entry_free(e);
    }
    if (archive_write_close(a) != ARCHIVE_OK)
        qFatal("cannot close the archive: %s", archive_error_string(a));
    archive_write_free(a);
}

namespace {
// Hands the central directory entry of `storedName` and the whole archive to `change`, then
// writes the archive back.
void changeDirectoryEntry(const QString& path, const QString& storedName,
                          const std::function<void(QByteArray&, qsizetype)>& change) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        qFatal("cannot open %s", qPrintable(path));
    QByteArray zip = f.readAll();
    const auto at = [&](qsizetype offset) { return zip.data() + offset; };
    // The last end-of-central-directory signature is used; from it, the 2-byte entry count sits at
    // offset 10 and the 4-byte offset of the central directory at offset 16.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    const int count = qFromLittleEndian<quint16>(at(end + 10));
    qsizetype entry = qFromLittleEndian<quint32>(at(end + 16));
    bool found = false;
    for (int i = 0; i < count; ++i) {
        // A central directory entry is 46 fixed bytes followed by its name, extra field and
        // comment, whose lengths sit at offsets 28, 30 and 32; their sum steps to the next entry.
        const int nameLength = qFromLittleEndian<quint16>(at(entry + 28));
        const int rest = nameLength + qFromLittleEndian<quint16>(at(entry + 30)) +
                         qFromLittleEndian<quint16>(at(entry + 32));
        // Every entry with a matching name is changed, not only the first.
        if (QByteArray(at(entry + 46), nameLength) == storedName.toUtf8()) {
            change(zip, entry);
            found = true;
        }
        entry += 46 + rest;
    }
    if (!found)
        qFatal("no member %s in %s", qPrintable(storedName), qPrintable(path));
    // The edits never change the archive's length, so writing the bytes back from the start
    // replaces the whole file content.
    f.seek(0);
    f.write(zip);
}
} // namespace

void declareSize(const QString& path, const QString& storedName, quint32 size) {
    changeDirectoryEntry(path, storedName, [&](QByteArray& zip, qsizetype entry) {
        const auto at = [&](qsizetype offset) { return zip.data() + offset; };
        // Offset 24 of the directory entry holds the uncompressed size; offset 42 holds where the
        // member's local header starts, and that header keeps its own uncompressed size at offset
        // 22.
        qToLittleEndian<quint32>(size, at(entry + 24));
        qToLittleEndian<quint32>(size, at(qFromLittleEndian<quint32>(at(entry + 42)) + 22));
    });
}

void setUnixMode(const QString& path, const QString& storedName, quint32 mode) {
    changeDirectoryEntry(path, storedName, [&](QByteArray& zip, qsizetype entry) {
        constexpr char kUnix = 3;
        // The high byte of the version-made-by field names the host system; 3 means Unix, which
        // makes readers take the upper 16 bits of the external attributes at offset 38 as the Unix
        // mode, hence the shift by 16.
        zip[entry + 5] = kUnix; // the system that made the entry
        qToLittleEndian<quint32>(mode << 16, zip.data() + entry + 38);
    });
}

QStringList filesBelow(const QString& folder) {
    QStringList out;
    // System and Hidden widen the listing beyond plain visible files, so a link or special file
    // that lands below is counted too; folders themselves are not listed, and sorting makes the
    // result comparable with a fixed list.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

} // namespace testing
