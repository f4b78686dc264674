// The desktop opener: hands a file or address to the desktop's own opener program (`gio open`,
// else `xdg-open`) and learns from its exit status whether something really opened it. Both
// exit non-zero when no program takes the file, which a plain request to the desktop never
// tells.
#pragma once

#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>

namespace platform {

// True when the desktop opened it.
bool openWithDesktop(const QUrl& url);
// Installs an opener for tests; an empty function restores the desktop's opener program.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

// The desktop's opener program found on PATH, with its leading arguments: gio with "open", or
// xdg-open; empty when there is neither.
QStringList desktopOpenerCommand();

// Runs `command` with the file's path (or the address) added and waits for its verdict: true
// when it ends with status 0, or is still running after `patience` (xdg-open without a known
// desktop runs the program itself and waits for it; it is left running). False when it cannot
// start or ends otherwise.
bool openWithCommand(const QStringList& command, const QUrl& url,
                     std::chrono::milliseconds patience = std::chrono::seconds(4));

// Opens a file the program has just saved. Empty when the desktop showed it; otherwise the
// notice telling the user where the file is, e.g. what = "报表":
// 报表已保存为“/home/li/2024-03综合报表1—3.xlsx”，但无法用电子表格程序打开。
QString openSavedFile(const QString& what, const QString& path);

} // namespace platform
