/*
 * Reads and writes program settings in the user's QSettings store. Each getter falls back to a
 * built-in default when the key has never been written.
 */
#include "platform/settings.h"

#include <QSettings>

namespace platform {

namespace {
const QString kArchivePasswordKey = QStringLiteral("exchange/archivePassword");
const QString kHomePageKey = QStringLiteral("help/makerHomePage");
const QString kDefaultArchivePassword = QStringLiteral("qv2007hz");
const QString kDefaultHomePage = QStringLiteral("http://www.halvorsk.com.cn");

// A new QSettings is built for every call under fixed organisation and application names, so all
// functions share the same store.
QSettings store() {
    return QSettings(QStringLiteral("Halvorsk"), QStringLiteral("Sevrinta"));
}
} // namespace

QString archivePassword() {
    return store().value(kArchivePasswordKey, kDefaultArchivePassword).toString();
}

void setArchivePassword(const QString& password) {
    store().setValue(kArchivePasswordKey, password);
}

QString makerHomePage() {
    return store().value(kHomePageKey, kDefaultHomePage).toString();
}

void setMakerHomePage(const QString& address) {
    store().setValue(kHomePageKey, address);
}

} // namespace platform
