#include "observation/sectionregistry.h"

#include <QDir>
#include <QFileInfo>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

int nextSectionNumber(DbConnection& registry) {
    DbQuery q(registry, QStringLiteral("select max(dmdm) from tc_gcdm"));
    return (q.next() ? q.integer(0) : 0) + 1;
}

void repairLastUsed(DbConnection& registry) {
    DbQuery marked(registry, QStringLiteral("select count(*) from tc_gcdm where iflast = true"));
    if (marked.next() && marked.integer(0) > 0)
        return;
    registry.exec(QStringLiteral(
        "update tc_gcdm set iflast = true where dmdm = (select max(dmdm) from tc_gcdm)"));
}

bool isRegistered(DbConnection& registry, const QString& name) {
    DbQuery q(registry, QStringLiteral("select dmdm from tc_gcdm where gcdm = :0"), {name});
    return q.next();
}

QList<RegistryRow> registryRows(DbConnection& registry) {
    QList<RegistryRow> rows;
    DbQuery q(registry, QStringLiteral("select dmdm, gcdm, iflast, ifinit from tc_gcdm"));
    while (q.next())
        rows.append({q.integer(0), q.text(1), q.boolean(2), q.boolean(3)});
    return rows;
}

QStringList registerSectionFiles(DbConnection& registry, const QString& dataPath) {
    QStringList added;
    const QDir dir(dataPath);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // The glob of the old system matched the extension in any letter case.
        if (!name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            continue;
        if (name.toUpper() == QStringLiteral("ZHTJ.MDB"))
            continue;
        const QString stem = name.left(name.size() - 4);
        if (stem.isEmpty() || isRegistered(registry, stem))
            continue;
        registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values "
                                     "(%1, :0, false, true)")
                          .arg(nextSectionNumber(registry)),
                      {stem});
        added.append(stem);
    }
    return added;
}

void repairRegistryMarks(DbConnection& registry, const QString& dataPath) {
    registry.exec(QStringLiteral("update tc_gcdm set iflast = false where iflast is null"));
    QList<RegistryRow> unmarked;
    {
        DbQuery q(registry, QStringLiteral("select dmdm, gcdm from tc_gcdm where ifinit is null"));
        while (q.next())
            unmarked.append({q.integer(0), q.text(1)});
    }
    for (const RegistryRow& row : unmarked)
        registry.exec(
            QStringLiteral("update tc_gcdm set ifinit = %1 where dmdm = %2")
                .arg(QFileInfo::exists(sectionFile(dataPath, row.gcdm)) ? "true" : "false")
                .arg(row.dmdm));
}

void dropMissingSections(DbConnection& registry, const QString& dataPath,
                         const std::function<bool(const QString&)>& ask) {
    for (const RegistryRow& row : registryRows(registry)) {
        if (QFileInfo::exists(sectionFile(dataPath, row.gcdm)))
            continue;
        if (ask(row.gcdm + kMissingFileQuestion))
            registry.exec(QStringLiteral("delete from tc_gcdm where dmdm = %1").arg(row.dmdm));
    }
}

QString sectionFile(const QString& dataPath, const QString& name) {
    const QString wanted = name + QStringLiteral(".mdb");
    if (QFileInfo::exists(dataPath + wanted))
        return dataPath + wanted;
    // Section names ignore letter case, and so did the file system they came from: a
    // registered "b" is the file B.MDB.
    const QStringList entries = QDir(dataPath).entryList({wanted}, QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dataPath + entry;
    return dataPath + wanted;
}

} // namespace observation
