// Whole-file copies of database files, byte for byte.
#pragma once

#include <QString>

namespace platform {

// Copies source to target; never replaces an existing target. Returns false on failure
// and leaves no partial target behind.
bool copyWholeFile(const QString& source, const QString& target);

} // namespace platform
