#include "observation/sectionfiles.h"

#include "observation/sectionregistry.h"
#include "platform/filecopy.h"
#include "platform/filefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace observation {

namespace {

const QString kMdb = QStringLiteral(".mdb");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The section name of "<name>.mdb<suffix>" (".mdb" in any letter case), empty when the file
// is none.
QString sectionOf(const QString& fileName, const QString& suffix) {
    if (!fileName.endsWith(suffix))
        return {};
    const QString file = fileName.chopped(suffix.size());
    if (file.size() <= kMdb.size() || !file.endsWith(kMdb, Qt::CaseInsensitive))
        return {};
    return file.chopped(kMdb.size());
}

// What an interrupted rename or deletion left under one section name.
struct Leftovers {
    QString name;
    QString aside; // the section's file set aside, full path, or empty
    QString copy;  // a rename's copy under this name, full path, or empty
};

QString kindOf(const QString& name, const QString& file) {
    return file.endsWith(kSetAsideSuffix) ? QStringLiteral("删除或改名时移开的断面数据文件")
                                          : QStringLiteral("改名为“%1”时做成的副本").arg(name);
}

// Both leftovers are kept: which one holds the section's records cannot be told.
QString keptText(const Leftovers& l, const QString& file, bool present) {
    const QString lines = leftoverLines(l.name, {l.aside, l.copy});
    if (present)
        return QStringLiteral("断面“%1”的数据文件“%2”在原处。上次中断的改名或删除另外留下了"
                              "以下文件，可能存有该断面以前的数据，均已保留：\n%3\n"
                              "请核对这些文件与“%2”中的数据：如该断面的数据在其中某个文件里，"
                              "请先将“%2”移出程序目录，再将该文件改名为“%4”。")
            .arg(l.name, shown(file), lines, QFileInfo(file).fileName());
    return QStringLiteral("断面“%1”的数据文件“%2”不存在。上次中断的改名或删除留下了以下文件，"
                          "无法判断哪一个存有该断面的数据，均已保留：\n%3\n"
                          "请核对后将存有该断面数据的文件改名为“%4”。")
        .arg(l.name, shown(file), lines, QFileInfo(file).fileName());
}

// Leftovers of a name the registry does not hold that cannot be told apart: either may hold
// the records of a section whose row went.
QString unregisteredKeptText(const Leftovers& l, const QString& dataPath) {
    return QStringLiteral("断面列表中没有断面“%1”，但上次中断的改名或删除留下了以下文件，"
                          "无法判断其中是否存有该断面的数据，均已保留：\n%2\n"
                          "如其中存有该断面的数据，请将该文件改名为“%3”，程序下次启动时会将其"
                          "登记为断面。")
        .arg(l.name, leftoverLines(l.name, {l.aside, l.copy}),
             QFileInfo(sectionFile(dataPath, l.name)).fileName());
}

QString notRemovedText(const QString& file) {
    return QStringLiteral("程序上次中断时留下的文件“%1”无法删除，请手工删除。").arg(shown(file));
}

void removeLeftover(const QString& file, SettledFiles& out) {
    if (!file.isEmpty() && !platform::removeDatabaseFile(file))
        out.notices.append(notRemovedText(file));
}

void settle(const Leftovers& l, bool registered, const QString& dataPath, SettledFiles& out) {
    if (!registered) {
        // Both: no single interrupted run leaves them, and either may hold records.
        if (!l.aside.isEmpty() && !l.copy.isEmpty()) {
            out.notices.append(unregisteredKeptText(l, dataPath));
            return;
        }
        // A deletion or a rename away went past its registry change: the file set aside is
        // no section's. A rename to this name never reached it: the copy is no section's.
        removeLeftover(l.aside, out);
        removeLeftover(l.copy, out);
        return;
    }
    const QString file = sectionFile(dataPath, l.name);
    const bool present = QFileInfo::exists(file);
    if (present || (!l.aside.isEmpty() && !l.copy.isEmpty())) {
        out.notices.append(keptText(l, file, present));
        if (!present)
            out.kept.append(l.name);
        return;
    }
    // One leftover, and the registry names its section without a file: it is that file.
    const QString& leftover = l.aside.isEmpty() ? l.copy : l.aside;
    const QString target =
        leftover.chopped((l.aside.isEmpty() ? kRenamedCopySuffix : kSetAsideSuffix).size());
    QString failure;
    // A file set aside keeps the journal beside its name, which may still have to be rolled
    // back; the renamed copy is complete, and a journal beside its new name is a stale one.
    if (!l.copy.isEmpty() && !platform::clearStaleSideFiles(target))
        failure = QStringLiteral("断面“%1”的数据文件“%2”旁遗留的日志文件无法删除，该文件未能"
                                 "改名为“%3”。该断面的数据都在“%2”中，请勿删除此文件；程序下次"
                                 "启动时会再试。")
                      .arg(l.name, shown(leftover), shown(target));
    else
        failure = moveIntoPlace(l.name, leftover, target);
    if (!failure.isEmpty()) {
        out.notices.append(failure);
        out.kept.append(l.name);
    }
}

// A journal, log or log index of a temporary file of the program whose file is gone.
bool isOrphanSideFile(const QString& dataPath, const QString& fileName) {
    for (const QString& side : platform::databaseSideFiles(QString())) {
        if (!fileName.endsWith(side))
            continue;
        const QString database = fileName.chopped(side.size());
        const bool temporary = database.endsWith(kRenamedCopySuffix) ||
                               database.endsWith(kSetAsideSuffix) ||
                               database.endsWith(platform::kCopyInProgressSuffix);
        return temporary && !QFileInfo::exists(dataPath + database);
    }
    return false;
}

QStringList filesOf(const QString& dataPath) {
    return QDir(dataPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

QString leftoverLines(const QString& name, const QStringList& files) {
    QStringList lines;
    for (const QString& f : files)
        if (!f.isEmpty())
            lines.append(QStringLiteral("“%1”：%2").arg(shown(f), kindOf(name, f)));
    return lines.join(u'\n');
}

SettledFiles settleSectionFiles(platform::DbConnection& registry, const QString& dataPath) {
    // Read before anything is touched: without the registry nothing can be told.
    QStringList registered;
    for (const RegistryRow& row : registryRows(registry))
        registered.append(row.gcdm);

    SettledFiles out;
    QMap<QString, Leftovers> leftovers; // by section name, letter case ignored
    for (const QString& fileName : filesOf(dataPath)) {
        // A whole-file copy still being written: its source was still there.
        if (fileName.endsWith(platform::kCopyInProgressSuffix)) {
            if (!QFile::remove(dataPath + fileName))
                out.notices.append(notRemovedText(dataPath + fileName));
            continue;
        }
        for (const QString& suffix : {kSetAsideSuffix, kRenamedCopySuffix}) {
            const QString name = sectionOf(fileName, suffix);
            if (name.isEmpty())
                continue;
            Leftovers& l = leftovers[name.toLower()];
            l.name = name;
            (suffix == kSetAsideSuffix ? l.aside : l.copy) = dataPath + fileName;
        }
    }
    for (const Leftovers& l : leftovers) {
        // The registry's spelling of the name, which the messages and the question use.
        const auto it = std::find_if(registered.cbegin(), registered.cend(), [&](const QString& r) {
            return r.compare(l.name, Qt::CaseInsensitive) == 0;
        });
        Leftovers named = l;
        if (it != registered.cend())
            named.name = *it;
        settle(named, it != registered.cend(), dataPath, out);
    }
    for (const QString& fileName : filesOf(dataPath))
        if (isOrphanSideFile(dataPath, fileName) && !QFile::remove(dataPath + fileName))
            out.notices.append(notRemovedText(dataPath + fileName));
    return out;
}

SettledFiles sectionFileConflicts(platform::DbConnection& registry, const QString& dataPath) {
    SettledFiles out;
    for (const RegistryRow& row : registryRows(registry)) {
        const QString file = sectionFile(dataPath, row.gcdm);
        QStringList others = sectionFileVariants(dataPath, row.gcdm);
        const bool present = others.removeAll(file) > 0;
        if (others.isEmpty())
            continue;
        QStringList lines;
        for (const QString& other : others)
            lines.append(QStringLiteral("“%1”").arg(shown(other)));
        const QString kept = QStringLiteral("程序目录中有以下文件，文件名与之只差字母大小写，"
                                            "程序不把它们当作该断面的数据文件，均已保留：\n%1\n")
                                 .arg(lines.join(u'\n'));
        if (present) {
            out.notices.append(QStringLiteral("断面“%1”的数据文件是“%2”。%3请核对后将这些文件"
                                              "改为其他名称，程序下次启动时会将其登记为断面。")
                                   .arg(row.gcdm, shown(file), kept));
        } else {
            out.notices.append(QStringLiteral("断面“%1”的数据文件“%2”不存在。%3如其中存有该断面"
                                              "的数据，请将该文件改名为“%4”。")
                                   .arg(row.gcdm, shown(file), kept, QFileInfo(file).fileName()));
            out.kept.append(row.gcdm);
        }
    }
    return out;
}

QStringList sectionLeftovers(const QString& dataPath, const QString& name) {
    QStringList files;
    if (name.isEmpty())
        return files;
    for (const QString& fileName : filesOf(dataPath))
        for (const QString& suffix : {kSetAsideSuffix, kRenamedCopySuffix})
            if (sectionOf(fileName, suffix).compare(name, Qt::CaseInsensitive) == 0)
                files.append(dataPath + fileName);
    return files;
}

QString recordsLeftAside(const QString& dataPath, const QString& name) {
    const QString file = sectionFile(dataPath, name);
    if (QFileInfo::exists(file))
        return {};
    const QStringList leftovers = sectionLeftovers(dataPath, name);
    if (leftovers.isEmpty())
        return {};
    return QStringLiteral("断面“%1”的数据文件“%2”不存在。上次中断的改名或删除留下了以下文件，"
                          "该断面的数据在其中，均已保留：\n%3\n"
                          "请核对后将存有该断面数据的文件改名为“%4”，再重新启动程序。")
        .arg(name, shown(file), leftoverLines(name, leftovers), QFileInfo(file).fileName());
}

void refuseOverRecordsLeftAside(const QString& dataPath, const QString& name) {
    if (const QString text = recordsLeftAside(dataPath, name); !text.isEmpty())
        throw platform::DbError(text);
}

void pointAtSection(platform::DbConnection& connection, const QString& dataPath,
                    const QString& name) {
    refuseOverRecordsLeftAside(dataPath, name);
    connection.pointAt(sectionFile(dataPath, name));
}

QString sectionFileOf(platform::DbConnection& registry, const QString& dataPath,
                      const QString& name) {
    QString spelling = registeredName(registry, name);
    if (spelling.isEmpty()) {
        // A file the start-up has not registered yet is the section's, whatever its letter
        // case: a second file of the name must not appear beside it.
        const QStringList files = sectionFileVariants(dataPath, name);
        spelling = files.isEmpty() || files.contains(sectionFile(dataPath, name))
                       ? name
                       : QFileInfo(files.first()).completeBaseName();
    }
    refuseOverRecordsLeftAside(dataPath, spelling);
    return sectionFile(dataPath, spelling);
}

void moveSectionFile(const QString& from, const QString& to, const QString& whatFailed,
                     const QString& userPath) {
    int error = 0;
    if (!platform::moveFileNoReplace(from, to, error))
        throw platform::DbError(platform::fileFailureText(whatFailed, userPath, error));
}

QString moveIntoPlace(const QString& section, const QString& from, const QString& to) {
    int error = 0;
    if (platform::moveFileNoReplace(from, to, error))
        return {};
    return QStringLiteral("断面“%1”的数据文件“%2”未能改名为“%3”：%4。该断面的数据都在“%2”中，"
                          "请勿删除此文件；程序下次启动时会再试。")
        .arg(section, shown(from), shown(to), platform::fileFailureCause(error));
}

} // namespace observation
