#include "exchange/manifest.h"

#include "exchange/exchangecontext.h"
#include "observation/sectionname.h"
#include "platform/clock.h"
#include "platform/inifile.h"

#include <QRegularExpression>
#include <QSet>

namespace exchange {

namespace {
const QString kAll = QStringLiteral("all");
const QString kNameKey = QStringLiteral("文件名");
const QString kCountKey = QStringLiteral("count");
const QString kTimeKey = QStringLiteral("生成时间 ");
const QString kDateKey = QStringLiteral("date");

[[noreturn]] void refuse(const QString& why) {
    throw ExchangeError(why);
}
} // namespace

namespace {
platform::IniFile entriesOf(const Manifest& manifest) {
    platform::IniFile ini;
    for (int i = 0; i < manifest.names.size(); ++i)
        ini.setValue(QString::number(i + 1), kNameKey, manifest.names[i]);
    return ini;
}

void save(const platform::IniFile& ini, const QString& path) {
    if (!ini.save(path))
        throw ExchangeError(QStringLiteral("无法写入清单文件“%1”").arg(path));
}
} // namespace

void writeManifest(const QString& path, const Manifest& manifest, const QDateTime& writtenAt) {
    platform::IniFile ini = entriesOf(manifest);
    ini.setValue(kAll, kCountKey, QString::number(manifest.names.size()));
    ini.setValue(kAll, kTimeKey, platform::timestampText(writtenAt));
    ini.setValue(kAll, kDateKey, manifest.date);
    save(ini, path);
}

void writeManifestEntries(const QString& path, const Manifest& manifest) {
    save(entriesOf(manifest), path);
}

QString memberFile(const QStringList& members, const QString& fileName) {
    for (const QString& m : members)
        if (m.compare(fileName, Qt::CaseInsensitive) == 0)
            return m;
    return {};
}

Manifest readManifest(const QString& folder, const QStringList& members) {
    const QString file = memberFile(members, kManifestFile);
    platform::IniFile ini;
    if (file.isEmpty() || !ini.load(folder + file))
        refuse(QStringLiteral("压缩包中没有清单文件"));
    const QStringList databases = [&] {
        QStringList out;
        for (const QString& m : members)
            if (m != file)
                out.append(m);
        return out;
    }();

    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
    const QString countText = ini.value(kAll, kCountKey);
    const auto wrongCount = [&] {
        refuse(QStringLiteral("清单中的文件个数“%1”有误").arg(countText));
    };
    if (!wholeNumber.match(countText).hasMatch())
        wrongCount();
    static const QRegularExpression month(QStringLiteral("^[0-9]{4}-(0[1-9]|1[0-2])$"));
    Manifest manifest;
    manifest.date = ini.value(kAll, kDateKey);
    if (!month.match(manifest.date).hasMatch())
        refuse(QStringLiteral("清单中的月份“%1”有误").arg(manifest.date));

    QSet<QString> named;
    const int count = countText.toInt();
    for (int i = 1; i <= count; ++i) {
        // The count is wrong when it passes the entries; a named member that is missing is
        // said to be so, whatever the count.
        if (!ini.contains(QString::number(i), kNameKey))
            wrongCount();
        const QString name = ini.value(QString::number(i), kNameKey);
        // A received section keeps to the rule of the setup and the rename; the summary
        // database is listed under its own stem.
        if (name != kSummaryStem)
            if (const QString fault = observation::sectionNameFault(name); !fault.isEmpty())
                refuse(QStringLiteral("清单中的文件名“%1”不能使用：%2").arg(name, fault));
        const QString fileName = name + QStringLiteral(".mdb");
        if (named.contains(fileName.toLower()))
            refuse(QStringLiteral("清单中的文件名“%1”重复").arg(name));
        if (memberFile(databases, fileName).isEmpty())
            refuse(QStringLiteral("压缩包中缺少文件“%1”").arg(fileName));
        named.insert(fileName.toLower());
        manifest.names.append(name);
    }
    // Members the manifest does not name (an archive of the whole working folder holds the
    // export's intermediate copies) passed the archive's name and size rules and stay unmerged.
    return manifest;
}

} // namespace exchange
