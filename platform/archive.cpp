// The ZIP layer. Before libarchive extracts anything, the central directory is walked here on
// its own: it must be whole, and every member must carry the AES extra field (method 99,
// strength 3) that only an archive made with the shared password has. libarchive then checks
// the password verifier and the authentication code of each member while it reads.
#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <memory>

namespace platform {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint16 kAesExtra = 0x9901;
constexpr quint16 kAesMethod = 99;
constexpr int kAes256 = 3;
constexpr qint64 kMaxDirectoryBytes = 16 << 20;

quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}
quint32 le32(const char* p) {
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}

// libarchive converts names through the C library's character set; in the plain "C" locale
// it cannot carry Chinese names.
void ensureUtf8Names() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

QString faulty(const QString& why) {
    return QStringLiteral("压缩包无法读取：%1").arg(why);
}

struct DirectoryEntry {
    QByteArray name;
    qint64 size = 0;
};

// The members as the central directory lists them; throws unless every one is AES-256.
QList<DirectoryEntry> protectedDirectory(const QString& path, const ExtractLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArchiveError(faulty(QStringLiteral("无法打开文件")));
    const qint64 fileSize = file.size();
    const qint64 tailSize = std::min<qint64>(fileSize, 22 + 0xffff);
    file.seek(fileSize - tailSize);
    const QByteArray tail = file.read(tailSize);
    qint64 at = -1;
    for (qint64 i = tail.size() - 22; i >= 0; --i) {
        const char* p = tail.constData() + i;
        if (le32(p) == kEndOfDirectory && i + 22 + le16(p + 20) == tail.size()) {
            at = i;
            break;
        }
    }
    if (at < 0)
        throw ArchiveError(faulty(QStringLiteral("不是完整的ZIP压缩包")));
    const char* end = tail.constData() + at;
    const int count = le16(end + 10);
    const qint64 dirSize = le32(end + 12);
    const qint64 dirOffset = le32(end + 16);
    const qint64 endOffset = fileSize - tailSize + at;
    if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != count)
        throw ArchiveError(faulty(QStringLiteral("不支持分卷压缩包")));
    if (count > limits.maxMembers)
        throw ArchiveError(faulty(QStringLiteral("文件个数过多")));
    if (dirSize > kMaxDirectoryBytes || dirOffset + dirSize > endOffset)
        throw ArchiveError(faulty(QStringLiteral("目录已损坏")));
    file.seek(dirOffset);
    const QByteArray dir = file.read(dirSize);
    if (dir.size() != dirSize)
        throw ArchiveError(faulty(QStringLiteral("目录已损坏")));

    QList<DirectoryEntry> entries;
    qint64 pos = 0;
    for (int n = 0; n < count; ++n) {
        if (pos + 46 > dir.size() || le32(dir.constData() + pos) != kDirectoryEntry)
            throw ArchiveError(faulty(QStringLiteral("目录已损坏")));
        const char* e = dir.constData() + pos;
        const int nameLen = le16(e + 28), extraLen = le16(e + 30), commentLen = le16(e + 32);
        if (pos + 46 + nameLen + extraLen + commentLen > dir.size())
            throw ArchiveError(faulty(QStringLiteral("目录已损坏")));
        bool aes256 = false;
        const char* extra = e + 46 + nameLen;
        for (int x = 0; x + 4 <= extraLen;) {
            const quint16 id = le16(extra + x), len = le16(extra + x + 2);
            if (id == kAesExtra && len >= 7 && x + 4 + len <= extraLen)
                aes256 = quint8(extra[x + 4 + 4]) == kAes256;
            x += 4 + len;
        }
        if (!(le16(e + 8) & 1) || le16(e + 10) != kAesMethod || !aes256)
            throw ArchiveError(faulty(QStringLiteral("压缩包中有未加密的文件")));
        entries.append({QByteArray(e + 46, nameLen), qint64(le32(e + 24))});
        pos += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

QString libarchiveText(archive* a) {
    const char* s = archive_error_string(a);
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

ArchiveError::ArchiveError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString safeMemberName(const QString& storedName) {
    QString name = storedName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || (name.size() > 1 && name[1] == u':'))
        return {};
    const QStringList parts = name.split(u'/');
    for (const QString& part : parts)
        if (part == QStringLiteral(".."))
            return {};
    const QString last = parts.last();
    if (last.isEmpty() || last == QStringLiteral(".") || last.contains(u':'))
        return {};
    for (QChar c : last)
        if (c.unicode() < 0x20)
            return {};
    return last;
}

void writeProtectedZip(const QString& path, const QList<ArchiveMember>& members,
                       const QString& password) {
    ensureUtf8Names();
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    WriteArchive a(archive_write_new(), archive_write_free);
    const QByteArray pass = password.toUtf8();
    const QByteArray target = QFile::encodeName(temporary);
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_set_options(
            a.get(), "zip:encryption=aes256,zip:hdrcharset=UTF-8,zip:compression-level=1") !=
            ARCHIVE_OK ||
        archive_write_set_passphrase(a.get(), pass.constData()) != ARCHIVE_OK ||
        archive_write_open_filename(a.get(), target.constData()) != ARCHIVE_OK)
        throw ArchiveError(QStringLiteral("无法创建压缩包：%1").arg(libarchiveText(a.get())));
    const auto fail = [&](const QString& why) {
        a.reset();
        QFile::remove(temporary);
        throw ArchiveError(QStringLiteral("无法创建压缩包：%1").arg(why));
    };
    for (const ArchiveMember& member : members) {
        QFile source(member.sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            fail(QStringLiteral("无法读取文件“%1”").arg(member.sourcePath));
        Entry entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), member.storedName.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), source.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(source).lastModified().toSecsSinceEpoch(),
                                0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            fail(libarchiveText(a.get()));
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (qint64 got; (got = source.read(block.data(), block.size())) > 0;)
            if (archive_write_data(a.get(), block.constData(), size_t(got)) != got)
                fail(libarchiveText(a.get()));
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            fail(libarchiveText(a.get()));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        fail(libarchiveText(a.get()));
    a.reset();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(target.toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec) {
        QFile::remove(temporary);
        throw ArchiveError(
            QStringLiteral("无法创建压缩包：%1").arg(QString::fromStdString(ec.message())));
    }
}

QStringList extractProtectedZip(const QString& path, const QString& password, const QString& folder,
                                const ExtractLimits& limits) {
    ensureUtf8Names();
    const QList<DirectoryEntry> directory = protectedDirectory(path, limits);
    QStringList written;
    const auto refuse = [&](const QString& why) {
        for (const QString& name : written)
            QFile::remove(QDir(folder).filePath(name));
        throw ArchiveError(faulty(why));
    };

    ReadArchive a(archive_read_new(), archive_read_free);
    const QByteArray pass = password.toUtf8();
    const QByteArray source = QFile::encodeName(path);
    if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
        archive_read_add_passphrase(a.get(), pass.constData()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), source.constData(), 1 << 16) != ARCHIVE_OK)
        refuse(libarchiveText(a.get()));

    QSet<QString> seen;
    qint64 total = 0;
    int members = 0;
    archive_entry* entry = nullptr;
    for (int r; (r = archive_read_next_header(a.get(), &entry)) != ARCHIVE_EOF;) {
        if (r != ARCHIVE_OK)
            refuse(libarchiveText(a.get()));
        if (++members > directory.size())
            refuse(QStringLiteral("目录已损坏"));
        if (archive_entry_filetype(entry) != AE_IFREG)
            refuse(QStringLiteral("压缩包中有链接或目录"));
        if (!archive_entry_is_data_encrypted(entry))
            refuse(QStringLiteral("压缩包中有未加密的文件"));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = safeMemberName(utf8 ? QString::fromUtf8(utf8) : QString());
        if (name.isEmpty())
            refuse(QStringLiteral("压缩包中有不可用的文件名"));
        if (seen.contains(name.toLower()))
            refuse(QStringLiteral("压缩包中有重名的文件"));
        seen.insert(name.toLower());

        QFile out(QDir(folder).filePath(name));
        // NewOnly never follows a link or overwrites a file that is there already.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            refuse(QStringLiteral("无法写入文件“%1”").arg(name));
        written.append(name);
        qint64 size = 0;
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (la_ssize_t got; (got = archive_read_data(a.get(), block.data(), block.size())) != 0;) {
            if (got < 0)
                refuse(libarchiveText(a.get()));
            size += got;
            total += got;
            if (size > limits.maxMemberBytes || total > limits.maxTotalBytes)
                refuse(QStringLiteral("文件“%1”过大").arg(name));
            if (out.write(block.constData(), got) != got)
                refuse(QStringLiteral("无法写入文件“%1”").arg(name));
        }
        if (!out.flush())
            refuse(QStringLiteral("无法写入文件“%1”").arg(name));
    }
    if (members != directory.size())
        refuse(QStringLiteral("目录已损坏"));
    return written;
}

} // namespace platform
