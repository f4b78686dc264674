// Facts about the running system: processes, the computer's name, the program folder.
#pragma once

#include <QString>

namespace platform {

// True when a running process's upper-cased executable name contains `name`
// (a substring test, so MYEXCEL.EXE matches EXCEL.EXE). `name` is not upper-cased.
bool isProcessRunning(const QString& name);
// Same test over a /proc-like folder; for tests.
bool isProcessRunningIn(const QString& procRoot, const QString& name);

// The computer's name, upper-cased in its ASCII letters, at most 15 characters.
QString computerName();
QString upperAscii(const QString& text);

// The folder of the executable with a trailing '/'.
QString programFolder();

} // namespace platform
