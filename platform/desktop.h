// The desktop opener: hands a file or address to the desktop (the old shell "open").
#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// True when the desktop accepted the request.
bool openWithDesktop(const QUrl& url);
// Installs an opener for tests; an empty function restores QDesktopServices.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

} // namespace platform
