#include "platform/desktop.h"

#include <QDesktopServices>

namespace platform {

namespace {
std::function<bool(const QUrl&)>& installed() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}
} // namespace

bool openWithDesktop(const QUrl& url) {
    return installed() ? installed()(url) : QDesktopServices::openUrl(url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> opener) {
    installed() = std::move(opener);
}

} // namespace platform
