#include "observation/sectionmanagement.h"

#include "observation/sectionname.h"
#include "platform/filecopy.h"

#include <QDir>
#include <QFileInfo>

namespace observation {

using platform::DbConnection;
using platform::DbError;
using platform::DbTransaction;

namespace {
void notify(const SectionFileSteps& step, SectionFileStep reached) {
    if (step)
        step(reached);
}

// The start-up keeps a file set aside by an interrupted run beside a section that has its file
// and names it to the user: it may hold records, so nothing is set aside over it.
void refuseOverKeptLeftover(const QString& aside, const QString& action) {
    if (QFileInfo::exists(aside))
        throw DbError(QStringLiteral("断面数据文件旁有上次中断的改名或删除留下的文件“%1”，"
                                     "请核对后移走该文件再%2")
                          .arg(QDir::toNativeSeparators(aside), action));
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
    if (const QString fault = sectionNameFault(n); !fault.isEmpty())
        return fault;
    if (isRegistered(registry, n))
        return kNewNameRegistered;
    if (QFileInfo::exists(sectionFile(dataPath, n)))
        return kNewNameFileExists;
    return {};
}

QString deleteSection(DbConnection& section, DbConnection& registry, const QString& dataPath,
                      const RegistryRow& row, const SectionFileSteps& step) {
    section.disconnect();
    const QString file = sectionFile(dataPath, row.gcdm);
    const QString aside = file + kSetAsideSuffix;
    const bool present = QFileInfo::exists(file);
    if (present) {
        refuseOverKeptLeftover(aside, QStringLiteral("删除"));
        moveSectionFile(file, aside, QStringLiteral("断面数据文件无法删除"), file);
        notify(step, SectionFileStep::OldSetAside);
    }
    try {
        DbTransaction transaction(registry);
        registry.exec(QStringLiteral("delete from tc_gcdm where dmdm = :0"), {row.dmdm});
        repairLastUsed(registry);
        notify(step, SectionFileStep::RegistryWritten);
        transaction.commit();
    } catch (const DbError& e) {
        if (present)
            if (const QString left = moveIntoPlace(row.gcdm, aside, file); !left.isEmpty())
                throw SectionFilesLeft(e.text() + u'\n' + left);
        throw;
    }
    notify(step, SectionFileStep::RegistryCommitted);
    // The journals go with the file: a later file of this name must not inherit them.
    if (!platform::removeDatabaseFile(aside))
        return aside;
    return platform::removeDatabaseFile(file) ? QString() : file;
}

QString renameSection(DbConnection& section, DbConnection& registry, const QString& dataPath,
                      const RegistryRow& row, const QString& name, const SectionFileSteps& step) {
    const QString n = name.trimmed();
    const QString oldFile = sectionFile(dataPath, row.gcdm);
    const QString newFile = dataPath + n + QStringLiteral(".mdb");
    const QString copy = newFile + kRenamedCopySuffix;
    const QString aside = oldFile + kSetAsideSuffix;
    refuseOverKeptLeftover(aside, QStringLiteral("改名"));
    platform::removeDatabaseFile(copy); // a leftover of an earlier, failed rename
    if (!platform::copyDatabaseFile(section, oldFile, copy))
        throw DbError(QStringLiteral("断面数据文件复制失败：%1 → %2").arg(oldFile, newFile));
    notify(step, SectionFileStep::CopyMade);
    const auto dropCopy = [&] {
        section.disconnect();
        platform::removeDatabaseFile(copy);
        section.pointAt(oldFile);
    };

    section.pointAt(copy);
    try {
        DbTransaction transaction(section);
        section.exec(QStringLiteral("update t_qvclgcb set gcdm = :0"), {n});
        section.exec(QStringLiteral("update t_yhxx set Dmmc = :0"), {n});
        notify(step, SectionFileStep::NamesWritten);
        transaction.commit();
    } catch (const DbError& e) {
        dropCopy();
        throw DbError(QStringLiteral("新断面数据文件中的断面名称无法修改：") + e.text());
    }
    section.disconnect();
    try {
        moveSectionFile(oldFile, aside, QStringLiteral("原断面数据文件无法移动"), oldFile);
    } catch (const DbError&) {
        dropCopy();
        throw;
    }
    notify(step, SectionFileStep::OldSetAside);
    // Puts the old file back and drops the copy; says what was left where when the file
    // cannot go back.
    const auto restoreOld = [&](const QString& failure) {
        const QString left = moveIntoPlace(row.gcdm, aside, oldFile);
        dropCopy();
        if (!left.isEmpty())
            throw SectionFilesLeft(failure + u'\n' + left);
    };
    try {
        DbTransaction transaction(registry);
        registry.exec(QStringLiteral("update tc_gcdm set gcdm = :0 where dmdm = :1"),
                      {n, row.dmdm});
        repairLastUsed(registry);
        notify(step, SectionFileStep::RegistryWritten);
        transaction.commit();
    } catch (const DbError& e) {
        const QString failure = QStringLiteral("断面列表中的断面名称无法修改：") + e.text();
        restoreOld(failure);
        throw DbError(failure);
    }
    notify(step, SectionFileStep::RegistryCommitted);
    try {
        // A journal left under the new name by a removed file must not reach the renamed one.
        if (!platform::clearStaleSideFiles(newFile))
            throw DbError(QStringLiteral("无法清除“%1”旁遗留的日志文件").arg(newFile));
        moveSectionFile(copy, newFile, QStringLiteral("新断面数据文件无法启用"), newFile);
    } catch (const DbError& e) {
        try {
            registry.exec(QStringLiteral("update tc_gcdm set gcdm = :0 where dmdm = :1"),
                          {row.gcdm, row.dmdm});
        } catch (const DbError& revert) {
            // The registry keeps the new name: the next start puts the copy in its place.
            throw SectionFilesLeft(
                e.text() + u'\n' +
                QStringLiteral("断面列表中的名称已改为“%1”，未能改回“%2”：%3\n断面“%1”的数据都在"
                               "“%4”中，请勿删除此文件；程序下次启动时会再试将其改名为“%5”。")
                    .arg(n, row.gcdm, revert.text(), QDir::toNativeSeparators(copy),
                         QDir::toNativeSeparators(newFile)));
        }
        restoreOld(e.text());
        throw;
    }
    notify(step, SectionFileStep::NewInPlace);
    section.pointAt(newFile);
    return platform::removeDatabaseFile(aside) ? QString() : aside;
}

} // namespace observation
