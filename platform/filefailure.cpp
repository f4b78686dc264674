/*
 * Turns system error numbers into the Chinese causes shown to the user, and builds the full
 * failure sentence around the user's path. It also has small checks made before saving: whether a
 * folder really accepts a new file, and whether a folder sits where a file is to be saved. The
 * last function gives the temporary folder the user configured. The errno values that
 * `folderIsWritable` and `folderInTheWay` produce are meant to go to `fileFailureCause`.
 */
#include "platform/filefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

// Codes with the same remedy share one text; for example EACCES and EPERM both read as missing
// permission.
QString fileFailureCause(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读写权限");
    case EROFS:
        return QStringLiteral("所在位置只读，不能写入");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("同名的文件夹已存在");
    case EEXIST:
        return QStringLiteral("同名的文件已存在");
    case EXDEV:
        return QStringLiteral("不能跨磁盘移动文件");
    case ELOOP:
        return QStringLiteral("路径中的链接太多");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EFBIG:
        return QStringLiteral("文件太大");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    // Zero is the value that callers without a system reason pass.
    case 0:
        return QStringLiteral("原因不明");
    default:
        // The C library's own text is English on most systems.
        return QStringLiteral("系统错误（错误号%1）").arg(errorNumber);
    }
}

// The path is shown with the platform's separators, and the cause comes from fileFailureCause.
QString fileFailureText(const QString& whatFailed, const QString& userPath, int errorNumber) {
    return QStringLiteral("%1“%2”：%3")
        .arg(whatFailed, QDir::toNativeSeparators(userPath), fileFailureCause(errorNumber));
}

// A missing folder and a non-folder are reported as ENOENT and ENOTDIR before any real write is
// tried.
bool folderIsWritable(const QString& folder, int& errorNumber) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        errorNumber = ENOENT;
        return false;
    }
    if (!info.isDir()) {
        errorNumber = ENOTDIR;
        return false;
    }
    // Try for real: permission bits alone miss read-only mounts and ACLs.
    const QByteArray probe =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".~probe.%1").arg(::getpid())));
    // O_EXCL means the probe can never open or truncate an existing file. The process id in the
    // name keeps two running copies of the program from probing with the same file.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    // This is reset on success so that a stale number from an earlier call is never read.
    errorNumber = 0;
    return true;
}

int folderInTheWay(const QString& path) {
    return QFileInfo(path).isDir() ? EISDIR : 0;
}

// A relative TMPDIR is resolved against the working folder, and cleanPath drops "." and ".."
// parts. For example, TMPDIR=tmp/../t in /home/u gives /home/u/t.
QString temporaryFolder() {
    const QString set = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(
        QDir::current().absoluteFilePath(set.isEmpty() ? QStringLiteral("/tmp") : set));
}

} // namespace platform
