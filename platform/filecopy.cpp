#include "platform/filecopy.h"

#include "platform/database.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool copyWholeFile(const QString& source, const QString& target) {
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
        return false;
    if (QFile::copy(source, target))
        return true;
    QFile::remove(target);
    return false;
}

bool copyDatabaseFile(DbConnection& sourceConnection, const QString& source,
                      const QString& target) {
    sourceConnection.disconnect();
    return copyWholeFile(source, target);
}

} // namespace platform
