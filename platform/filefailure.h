// Says in Chinese why a file could not be written or read, naming the file the user chose.
// Callers that write through a hidden temporary file pass the user's own path here, never the
// temporary one.
#pragma once

#include <QString>

namespace platform {

// The cause of an errno value in Chinese ("没有读写权限", "文件或文件夹不存在", "磁盘已满",
// ...); an unknown value gives its number in brackets.
QString fileFailureCause(int errorNumber);

// "<what failed>“<path>”：<cause>", e.g. 无法保存文件“/home/a/报表.xlsx”：磁盘已满.
QString fileFailureText(const QString& whatFailed, const QString& userPath, int errorNumber);

// Whether a file can be created in the folder; on false, errorNumber says why.
bool folderIsWritable(const QString& folder, int& errorNumber);

// EISDIR when a folder has the name of a file about to be saved, else 0. A folder is never
// replaced, so the caller asks no replace question and tells this cause at once.
int folderInTheWay(const QString& path);

// The temporary folder as the user set it (TMPDIR, else /tmp), also when it does not exist:
// QDir::tempPath() is empty then, and files would land in the working or the root folder.
// Failures there name this folder.
QString temporaryFolder();

} // namespace platform
