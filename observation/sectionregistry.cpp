/*
 * Keeps the section registry tc_gcdm in step with the section files of the program folder. Each
 * function takes the open registry connection and runs its own statements. New rows are numbered
 * max(dmdm) + 1, and a section's file is the data path, the gcdm and ".mdb". registerSectionFiles
 * adds rows for files not yet registered, repairRegistryMarks fills NULL iflast and ifinit values,
 * dropMissingSections asks before deleting rows whose file is gone, and repairLastUsed puts the
 * last-used mark back when no row carries it. The scan functions report a refused change through
 * the FailedChange callback and go on with the next file or row.
 */
#include "observation/sectionregistry.h"

#include "platform/filecopy.h"

#include <QDir>
#include <QFileInfo>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

// Numbers freed by deleted rows are not reused: with rows 1, 2 and 5 the next section gets 6.
int nextSectionNumber(DbConnection& registry) {
    DbQuery q(registry, QStringLiteral("select max(dmdm) from tc_gcdm"));
    return (q.next() ? q.integer(0) : 0) + 1;
}

void repairLastUsed(DbConnection& registry) {
    // Only a row that needs the mark is written: a registry that cannot be written refuses
    // even an update that changes nothing.
    QVariant highest;
    {
        // One row holds both answers: the count of marked rows and the highest dmdm. A count above
        // zero, or a NULL maximum from an empty table, leaves without writing. With rows 3 and 7
        // and none marked, row 7 gets the mark.
        DbQuery q(registry, QStringLiteral("select (select count(*) from tc_gcdm where iflast = "
                                           "true), (select max(dmdm) from tc_gcdm)"));
        if (!q.next() || q.integer(0) > 0 || q.value(1).isNull())
            return;
        highest = q.value(1);
    }
    registry.exec(QStringLiteral("update tc_gcdm set iflast = true where dmdm = :0"), {highest});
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

// Files come in name order, hidden ones included, and each insert asks for a fresh number. With
// the highest dmdm at 4, "a.mdb" and "b.mdb" become rows 5 and 6.
QStringList registerSectionFiles(DbConnection& registry, const QString& dataPath,
                                 const FailedChange& failed) {
    QStringList added;
    const QDir dir(dataPath);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // The glob of the old system matched the extension in any letter case.
        if (!name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            continue;
        // The summary database's file is never a section, whatever its letter case.
        if (name.toUpper() == QStringLiteral("ZHTJ.MDB"))
            continue;
        // Drops the four characters of ".mdb": "Abc.MDB" gives "Abc". A file named only ".mdb"
        // gives an empty stem and is passed over.
        const QString stem = name.left(name.size() - 4);
        if (stem.isEmpty())
            continue;
        // The lookup and the insert share one try, so a refusal on one file is reported and the
        // next file is still tried.
        try {
            if (isRegistered(registry, stem))
                continue;
            // The number is an int, so it is written into the statement text; the stem goes in as
            // a bound value.
            registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) "
                                         "values (%1, :0, false, true)")
                              .arg(nextSectionNumber(registry)),
                          {stem});
            added.append(stem);
        } catch (const platform::DbError& e) {
            failed(QStringLiteral("登记断面数据文件“%1”").arg(name), e);
        }
    }
    return added;
}

void repairRegistryMarks(DbConnection& registry, const QString& dataPath) {
    QList<int> lastUnmarked;
    QList<RegistryRow> initUnmarked;
    {
        // The two "is null" columns say which mark is missing, so one row can land in both lists.
        // The query is closed before any update runs.
        DbQuery q(registry, QStringLiteral("select dmdm, gcdm, iflast is null, ifinit is null "
                                           "from tc_gcdm where iflast is null or ifinit is null"));
        while (q.next()) {
            if (q.boolean(2))
                lastUnmarked.append(q.integer(0));
            if (q.boolean(3))
                initUnmarked.append({q.integer(0), q.text(1)});
        }
    }
    for (int dmdm : lastUnmarked)
        registry.exec(QStringLiteral("update tc_gcdm set iflast = false where dmdm = :0"), {dmdm});
    // ifinit follows the file on disk: true when the section's file exists now, false otherwise.
    for (const RegistryRow& row : initUnmarked)
        registry.exec(
            QStringLiteral("update tc_gcdm set ifinit = %1 where dmdm = :0")
                .arg(QFileInfo::exists(sectionFile(dataPath, row.gcdm)) ? "true" : "false"),
            {row.dmdm});
}

void dropMissingSections(DbConnection& registry, const QString& dataPath,
                         const std::function<bool(const QString&)>& ask, const FailedChange& failed,
                         const QStringList& kept) {
    // All rows are read into a list first, so deleting rows does not disturb the walk over them.
    for (const RegistryRow& row : registryRows(registry)) {
        const QString file = sectionFile(dataPath, row.gcdm);
        // Names in `kept` are compared ignoring letter case.
        if (QFileInfo::exists(file) || kept.contains(row.gcdm, Qt::CaseInsensitive))
            continue;
        if (!ask(row.gcdm + kMissingFileQuestion))
            continue;
        try {
            registry.exec(QStringLiteral("delete from tc_gcdm where dmdm = :0"), {row.dmdm});
        } catch (const platform::DbError& e) {
            failed(QStringLiteral("从断面列表中删除断面“%1”").arg(row.gcdm), e);
            // The row is still registered, so the journals under its file's name are left in
            // place.
            continue;
        }
        // A journal of the dropped section's file would be rolled into the next file of its
        // name.
        platform::clearStaleSideFiles(file);
    }
}

// The data path is joined as it stands, so it must end with a separator: "C:/prog/" and "A1" give
// "C:/prog/A1.mdb".
QString sectionFile(const QString& dataPath, const QString& name) {
    return dataPath + name + QStringLiteral(".mdb");
}

QStringList sectionFileVariants(const QString& dataPath, const QString& name) {
    // Compared by hand: a name filter would read "[" in a section name as a pattern.
    const QString wanted = name + QStringLiteral(".mdb");
    QStringList files;
    // The exact spelling also matches, so the list includes the section's own file when it exists.
    for (const QString& entry : QDir(dataPath).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            files.append(dataPath + entry);
    return files;
}

QString registeredName(DbConnection& registry, const QString& name) {
    DbQuery q(registry, QStringLiteral("select gcdm from tc_gcdm where gcdm = :0"), {name});
    return q.next() ? q.text(0) : QString();
}

} // namespace observation
