#include "platform/filecopy.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool copyWholeFile(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
        return false;
    if (QFile::copy(source, target))
        return true;
    QFile::remove(target);
    return false;
}

} // namespace platform
