#include "archivefixture.h"

#include <QDirIterator>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>

namespace testing {

void writeRawZip(const QString& path, const QList<RawMember>& members, const QString& password,
                 const QString& encryption) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:hdrcharset=UTF-8");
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
        if (m.kind == RawMember::File &&
            archive_write_data(a, m.data.constData(), size_t(m.data.size())) != m.data.size())
            qFatal("cannot write a member: %s", archive_error_string(a));
        archive_entry_free(e);
    }
    if (archive_write_close(a) != ARCHIVE_OK)
        qFatal("cannot close the archive: %s", archive_error_string(a));
    archive_write_free(a);
}

QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

} // namespace testing
