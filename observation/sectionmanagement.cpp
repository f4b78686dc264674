#include "observation/sectionmanagement.h"

#include "observation/tasksetup.h"
#include "platform/filecopy.h"

#include <QFile>
#include <QFileInfo>

namespace observation {

using platform::DbConnection;
using platform::DbError;
using platform::DbTransaction;

namespace {

void removeCopy(DbConnection& section, const QString& copy, const QString& original) {
    section.pointAt(original);
    QFile::remove(copy);
}

} // namespace

QList<RegistryRow> managedSections(DbConnection& registry) {
    QList<RegistryRow> rows;
    platform::DbQuery q(registry, QStringLiteral("select * from tc_gcdm order by gcdm"));
    while (q.next())
        rows.append({q.integer(QStringLiteral("dmdm")), q.text(QStringLiteral("gcdm")),
                     q.boolean(QStringLiteral("iflast")), q.boolean(QStringLiteral("ifinit"))});
    return rows;
}

QString newSectionNameRefusal(DbConnection& registry, const QString& dataPath,
                              const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return kNewNameEmpty;
    if (!isFileStemInFolder(n))
        return kNewNameInvalid;
    if (isSummaryDatabaseName(n))
        return kNewNameReserved;
    if (isRegistered(registry, n))
        return kNewNameRegistered;
    if (QFileInfo::exists(sectionFile(dataPath, n)))
        return kNewNameFileExists;
    return {};
}

void deleteSection(DbConnection& section, DbConnection& registry, const QString& dataPath,
                   const RegistryRow& row) {
    section.disconnect();
    {
        DbTransaction transaction(registry);
        registry.exec(QStringLiteral("delete from tc_gcdm where dmdm = :0"), {row.dmdm});
        repairLastUsed(registry);
        transaction.commit();
    }
    const QString file = sectionFile(dataPath, row.gcdm);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw DbError(QStringLiteral("断面数据文件无法删除：%1").arg(file));
}

bool renameSection(DbConnection& section, DbConnection& registry, const QString& dataPath,
                   const RegistryRow& row, const QString& name) {
    const QString n = name.trimmed();
    const QString oldFile = sectionFile(dataPath, row.gcdm);
    const QString newFile = dataPath + n + QStringLiteral(".mdb");
    if (!platform::copyDatabaseFile(section, oldFile, newFile))
        throw DbError(QStringLiteral("断面数据文件复制失败：%1 → %2").arg(oldFile, newFile));

    section.pointAt(newFile);
    try {
        DbTransaction transaction(section);
        section.exec(QStringLiteral("update t_qvclgcb set gcdm = :0"), {n});
        section.exec(QStringLiteral("update t_yhxx set Dmmc = :0"), {n});
        transaction.commit();
    } catch (const DbError& e) {
        removeCopy(section, newFile, oldFile);
        throw DbError(QStringLiteral("新断面数据文件中的断面名称无法修改：") + e.text());
    }
    try {
        DbTransaction transaction(registry);
        registry.exec(QStringLiteral("update tc_gcdm set gcdm = :0 where dmdm = :1"),
                      {n, row.dmdm});
        repairLastUsed(registry);
        transaction.commit();
    } catch (const DbError& e) {
        removeCopy(section, newFile, oldFile);
        throw DbError(QStringLiteral("断面列表中的断面名称无法修改：") + e.text());
    }
    return QFile::remove(oldFile) || !QFileInfo::exists(oldFile);
}

} // namespace observation
