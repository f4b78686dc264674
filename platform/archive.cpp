// The ZIP layer. Before libarchive extracts anything, the central directory is walked here on
// its own: it must be whole, every file member must carry the WinZip AES extra field (method
// 99, any key strength) that only an archive made with the shared password has, and the sizes
// it declares must keep within the limits and the free disk space. libarchive then checks the
// password verifier and the authentication code of each member while it reads, and a member
// that grows past its declared size is stopped at once.
#include "platform/archive.h"

#include "platform/filecopy.h"
#include "platform/filefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace platform {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint16 kZip64Extra = 0x0001;
constexpr quint16 kAesExtra = 0x9901;
constexpr quint16 kAesMethod = 99;
constexpr quint32 kSizeInZip64 = 0xffffffff;
constexpr qint64 kMaxDirectoryBytes = 16 << 20;

quint16 le16(const char* p) {
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}
quint32 le32(const char* p) {
    return quint32(le16(p)) | quint32(le16(p + 2)) << 16;
}
quint64 le64(const char* p) {
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

// libarchive converts names through the C library's character set; in the plain "C" locale
// it cannot carry Chinese names.
void ensureUtf8Names() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

ArchiveError unreadable(const QString& path, const QString& why) {
    return ArchiveError(
        QStringLiteral("压缩包“%1”无法读取：%2").arg(QDir::toNativeSeparators(path), why));
}

ExtractFolderError folderRefuses(const QString& path, const QString& folder, const QString& why) {
    return ExtractFolderError(
        QStringLiteral("无法解压压缩包“%1”：数据交换文件夹“%2”%3")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder), why));
}

// libarchive reports a wrong content with its own codes (-1, and EILSEQ and EINVAL on Linux);
// other values are the system's reason why a file could not be read or written.
int systemError(archive* a) {
    const int e = archive_errno(a);
    return e == -1 || e == EILSEQ || e == EINVAL ? 0 : e;
}

QString readCause(archive* a) {
    const int e = systemError(a);
    return e > 0 ? fileFailureCause(e) : QStringLiteral("内容已损坏，或者密码不对");
}

struct DirectoryEntry {
    QByteArray name;
    qint64 size = 0; // uncompressed, as declared
};

// The data of the last extra field `id` of a directory entry that holds at least `minLength`
// bytes, or null.
const char* extraField(const char* extra, int extraLength, quint16 id, int minLength) {
    const char* found = nullptr;
    for (int x = 0; x + 4 <= extraLength;) {
        const quint16 fieldId = le16(extra + x), length = le16(extra + x + 2);
        if (fieldId == id && length >= minLength && x + 4 + length <= extraLength)
            found = extra + x + 4;
        x += 4 + length;
    }
    return found;
}

// The declared uncompressed size of a directory entry; a ZIP64 size stands in its extra field.
qint64 declaredSize(const char* entry, const char* extra, int extraLength) {
    const quint32 size = le32(entry + 24);
    const char* zip64 = extraField(extra, extraLength, kZip64Extra, 8);
    if (size != kSizeInZip64 || !zip64)
        return size;
    return qint64(std::min<quint64>(le64(zip64), std::numeric_limits<qint64>::max()));
}

// Whether a directory entry carries the WinZip AES extra field with a known key strength
// (1, 2, 3: 128, 192, 256 bits).
bool hasAesField(const char* extra, int extraLength) {
    const char* aes = extraField(extra, extraLength, kAesExtra, 7);
    return aes && quint8(aes[4]) >= 1 && quint8(aes[4]) <= 3;
}

const QString kLinkOrDevice = QStringLiteral("压缩包中有链接或设备文件");

// Whether a directory entry made on Unix carries the mode of anything but a plain file or a
// folder. Other systems record no file type.
bool isLinkOrDevice(const char* entry) {
    constexpr quint8 kUnix = 3;
    constexpr quint32 kTypeBits = 0170000, kFile = 0100000, kFolder = 0040000;
    const quint32 type = (le32(entry + 38) >> 16) & kTypeBits;
    return quint8(entry[5]) == kUnix && type != 0 && type != kFile && type != kFolder;
}

// The members as the central directory lists them; throws unless every file member is
// protected by WinZip AES. Folder entries (a name ending in '/', nothing declared) carry no
// data and need no protection.
QList<DirectoryEntry> protectedDirectory(const QString& path, const ExtractLimits& limits) {
    const auto faulty = [&](const QString& why) { return unreadable(path, why); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw faulty(fileFailureCause(errno));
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
    if (at < 0) {
        // Every ZIP file starts with a member's local header or, when empty, its end record.
        file.seek(0);
        const QByteArray start = file.read(4);
        const bool zip =
            start == QByteArrayView("PK\x03\x04", 4) || start == QByteArrayView("PK\x05\x06", 4);
        throw faulty(zip ? QStringLiteral("不是完整的压缩包") : QStringLiteral("不是ZIP压缩包"));
    }
    const char* end = tail.constData() + at;
    const int count = le16(end + 10);
    const qint64 dirSize = le32(end + 12);
    const qint64 dirOffset = le32(end + 16);
    const qint64 endOffset = fileSize - tailSize + at;
    if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != count)
        throw faulty(QStringLiteral("不支持分卷压缩包"));
    if (count > limits.maxMembers)
        throw faulty(QStringLiteral("文件个数过多"));
    if (dirSize > kMaxDirectoryBytes || dirOffset + dirSize > endOffset)
        throw faulty(QStringLiteral("目录已损坏"));
    file.seek(dirOffset);
    const QByteArray dir = file.read(dirSize);
    if (dir.size() != dirSize)
        throw faulty(QStringLiteral("目录已损坏"));

    QList<DirectoryEntry> entries;
    qint64 pos = 0;
    for (int n = 0; n < count; ++n) {
        if (pos + 46 > dir.size() || le32(dir.constData() + pos) != kDirectoryEntry)
            throw faulty(QStringLiteral("目录已损坏"));
        const char* e = dir.constData() + pos;
        const int nameLen = le16(e + 28), extraLen = le16(e + 30), commentLen = le16(e + 32);
        if (pos + 46 + nameLen + extraLen + commentLen > dir.size())
            throw faulty(QStringLiteral("目录已损坏"));
        const char* extra = e + 46 + nameLen;
        DirectoryEntry entry{QByteArray(e + 46, nameLen), declaredSize(e, extra, extraLen)};
        const bool folder = entry.name.endsWith('/') && entry.size == 0 && le32(e + 20) == 0;
        // An encrypted link fails in the reader as a wrong password would; its type is known
        // from the directory.
        if (isLinkOrDevice(e))
            throw faulty(kLinkOrDevice);
        if (!folder && !(le16(e + 8) & 1))
            throw faulty(QStringLiteral("压缩包中有未加密的文件"));
        if (!folder && (le16(e + 10) != kAesMethod || !hasAesField(extra, extraLen)))
            throw faulty(QStringLiteral("压缩包用的是不安全的旧式加密"));
        entries.append(entry);
        pos += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Refuses sizes over the limits, or more than the folder's disk can take, before anything is
// written; returns the declared total.
qint64 checkDeclaredSizes(const QString& path, const QList<DirectoryEntry>& directory,
                          const QString& folder, const ExtractLimits& limits) {
    qint64 total = 0;
    for (const DirectoryEntry& entry : directory) {
        if (entry.size > limits.maxMemberBytes)
            throw unreadable(path,
                             QStringLiteral("文件“%1”过大").arg(QString::fromUtf8(entry.name)));
        total += entry.size;
        if (total > limits.maxTotalBytes)
            throw unreadable(path, QStringLiteral("文件总量过大"));
    }
    if (total > limits.expansionFloorBytes && total / limits.maxExpansion > QFileInfo(path).size())
        throw unreadable(path, QStringLiteral("解压后的大小与压缩包不相称"));
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && total > disk.bytesAvailable())
        throw folderRefuses(path, folder, QStringLiteral("所在的磁盘空间不足"));
    return total;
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
                       const QString& password, const std::function<void()>& step) {
    ensureUtf8Names();
    // The user hears of the archive they chose, never of the temporary file beside it.
    const auto failure = [&](int error) {
        return fileFailureText(QStringLiteral("无法创建压缩包"), path, error);
    };
    const QString temporary = path + kCopyInProgressSuffix;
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
        throw ArchiveError(failure(systemError(a.get())));
    const auto abandon = [&](const QString& text) {
        a.reset();
        QFile::remove(temporary);
        throw ArchiveError(text);
    };
    for (const ArchiveMember& member : members) {
        QFile source(member.sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            abandon(QStringLiteral("无法创建压缩包“%1”：要打包的文件“%2”读不出来（%3）")
                        .arg(QDir::toNativeSeparators(path),
                             QFileInfo(member.sourcePath).fileName(), fileFailureCause(errno)));
        Entry entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), member.storedName.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), source.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(source).lastModified().toSecsSinceEpoch(),
                                0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            abandon(failure(systemError(a.get())));
        QByteArray block(1 << 16, Qt::Uninitialized);
        int blocks = 0;
        for (qint64 got; (got = source.read(block.data(), block.size())) > 0;) {
            if (archive_write_data(a.get(), block.constData(), size_t(got)) != got)
                abandon(failure(systemError(a.get())));
            if (step && ++blocks % 16 == 0)
                step();
        }
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            abandon(failure(systemError(a.get())));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        abandon(failure(systemError(a.get())));
    a.reset();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(target.toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec) {
        QFile::remove(temporary);
        throw ArchiveError(failure(ec.value()));
    }
}

QStringList extractProtectedZip(const QString& path, const QString& password, const QString& folder,
                                const ExtractLimits& limits) {
    ensureUtf8Names();
    const QList<DirectoryEntry> directory = protectedDirectory(path, limits);
    const qint64 declaredTotal = checkDeclaredSizes(path, directory, folder, limits);
    QHash<QByteArray, qint64> declared;
    for (const DirectoryEntry& entry : directory) {
        if (declared.contains(entry.name))
            throw unreadable(path, QStringLiteral("压缩包中有重名的文件"));
        declared.insert(entry.name, entry.size);
    }

    QStringList written;
    const auto clearAndThrow = [&](const auto& error) {
        for (const QString& name : written)
            QFile::remove(QDir(folder).filePath(name));
        throw error;
    };
    const auto refuse = [&](const QString& why) { clearAndThrow(unreadable(path, why)); };
    const auto cannotWrite = [&](int error) {
        clearAndThrow(folderRefuses(path, folder,
                                    QStringLiteral("写不进去（%1）").arg(fileFailureCause(error))));
    };

    ReadArchive a(archive_read_new(), archive_read_free);
    const QByteArray pass = password.toUtf8();
    const QByteArray source = QFile::encodeName(path);
    if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
        archive_read_add_passphrase(a.get(), pass.constData()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), source.constData(), 1 << 16) != ARCHIVE_OK)
        refuse(readCause(a.get()));

    QSet<QString> seen;
    qint64 total = 0;
    int members = 0;
    archive_entry* entry = nullptr;
    for (int r; (r = archive_read_next_header(a.get(), &entry)) != ARCHIVE_EOF;) {
        if (r != ARCHIVE_OK)
            refuse(readCause(a.get()));
        if (++members > directory.size())
            refuse(QStringLiteral("目录已损坏"));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QByteArray storedName(utf8 ? utf8 : "");
        QString stored = QString::fromUtf8(storedName);
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            // A folder added whole brings its own entry; nothing is made for it, but its name
            // must be as harmless as a file's.
            while (stored.endsWith(u'/'))
                stored.chop(1);
            if (safeMemberName(stored).isEmpty())
                refuse(QStringLiteral("压缩包中有不可用的文件名"));
            continue;
        }
        if (archive_entry_filetype(entry) != AE_IFREG)
            refuse(kLinkOrDevice);
        if (!archive_entry_is_data_encrypted(entry))
            refuse(QStringLiteral("压缩包中有未加密的文件"));
        const QString name = safeMemberName(stored);
        if (name.isEmpty())
            refuse(QStringLiteral("压缩包中有不可用的文件名"));
        if (seen.contains(name.toLower()))
            refuse(QStringLiteral("压缩包中有重名的文件"));
        seen.insert(name.toLower());
        // The size the directory declares for this member; one it does not declare is bounded
        // by the limit alone.
        qint64 bound = limits.maxMemberBytes;
        if (declared.contains(storedName))
            bound = std::min(bound, declared.value(storedName));
        else if (archive_entry_size_is_set(entry))
            bound = std::min<qint64>(bound, archive_entry_size(entry));

        QFile out(QDir(folder).filePath(name));
        // NewOnly never follows a link or overwrites a file that is there already.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            cannotWrite(errno);
        written.append(name);
        qint64 size = 0;
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (la_ssize_t got; (got = archive_read_data(a.get(), block.data(), block.size())) != 0;) {
            if (got < 0)
                refuse(readCause(a.get()));
            size += got;
            total += got;
            if (size > bound || total > declaredTotal)
                refuse(size > limits.maxMemberBytes
                           ? QStringLiteral("文件“%1”过大").arg(name)
                           : QStringLiteral("文件“%1”的大小与压缩包目录所记不符").arg(name));
            if (out.write(block.constData(), got) != got)
                cannotWrite(errno);
        }
        if (!out.flush())
            cannotWrite(errno);
    }
    if (members != directory.size())
        refuse(QStringLiteral("目录已损坏"));
    return written;
}

} // namespace platform
