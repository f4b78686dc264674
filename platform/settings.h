// Settings kept in the user's configuration. Each has a default, so a fresh installation
// works, and the archive password must be the same on every installation that exchanges data.
#pragma once

#include <QString>

namespace platform {

QString archivePassword();
void setArchivePassword(const QString& password);

QString makerHomePage();
void setMakerHomePage(const QString& address);

} // namespace platform
