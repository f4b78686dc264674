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

} // namespace platform
