#include "observation/browserexportname.h"

#include <QDir>
#include <QFileInfo>

namespace observation {

namespace {
// The texts come from the database; a separator in them would point into another folder.
QString namePart(QString text) {
    return text.trimmed().replace(u'/', u'-');
}
} // namespace

QString browserExportPath(const QString& folder, const QString& section, const QString& startDate,
                          const QString& endDate) {
    QString stem = namePart(section) + QStringLiteral("观测数据") + namePart(startDate);
    if (!endDate.isEmpty() && endDate != startDate)
        stem += QStringLiteral("至") + namePart(endDate);
    const QString base = QDir(folder).filePath(stem);
    QString path = base + QStringLiteral(".xlsx");
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = base + QStringLiteral("(%1).xlsx").arg(copy);
    return path;
}

} // namespace observation
