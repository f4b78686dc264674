#include "exchange/workfolder.h"

#include "exchange/exchangecontext.h"

#include <QDir>
#include <QFile>

namespace exchange {

namespace {
QString& installedFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString workFolder() {
    if (!installedFolder().isEmpty())
        return installedFolder();
    return QDir::homePath() + QStringLiteral("/QvTemp/");
}

void setWorkFolder(const QString& folder) {
    installedFolder() = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

void prepareWorkFolder(const QString& folder, platform::DbConnection& exchange) {
    exchange.disconnect();
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkdir(folder))
        throw ExchangeError(QStringLiteral("无法建立数据交换文件夹“%1”").arg(folder));
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        QFile::remove(dir.filePath(name));
}

} // namespace exchange
