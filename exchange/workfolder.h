// The exchange working folder ($HOME/QvTemp): member files are built in it and unpacked into
// it. Preparing it empties it of files; subfolders are left alone.
#pragma once

#include "platform/database.h"

#include <QString>

namespace exchange {

// The folder with a trailing '/'; tests install their own.
QString workFolder();
void setWorkFolder(const QString& folder);

// Closes the exchange connection, creates the folder (one level) or deletes every file
// directly in it, except the archive the user chose when it lies there. Throws ExchangeError,
// naming the folder and the cause, when the folder cannot be made, a file in it cannot be
// deleted or nothing can be written into it.
void prepareWorkFolder(const QString& folder, platform::DbConnection& exchange,
                       const QString& chosenArchive = {});

} // namespace exchange
