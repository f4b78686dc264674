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

// The start-up keeps what an interrupted run left under a section's name and says so: it may
// hold the section's records, so neither a deletion nor a rename goes on while it is there,
// whether or not the section's file is.
void refuseOverLeftovers(const QString& dataPath, const QString& name, const QString& action) {
    const QStringList leftovers = sectionLeftovers(dataPath, name);
    if (leftovers.isEmpty())
        return;
    const QString file = sectionFile(dataPath, name);
    if (const QString aside = recordsLeftAside(dataPath, name); !aside.isEmpty())
        throw DbError(aside + QStringLiteral("\n然后再%1。").arg(action));
    throw DbError(
        QStringLiteral("断面“%1”的数据文件“%2”旁有上次中断的改名或删除留下的以下文件，"
                       "可能存有该断面以前的数据：\n%3\n请核对后将这些文件移出程序目录，"
                       "然后再%4。")
            .arg(name, QDir::toNativeSeparators(file), leftoverLines(name, leftovers), action));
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
    // A file of the name in another letter case would stand beside the section's as a second
    // file of one section name.
    if (!sectionFileVariants(dataPath, n).isEmpty())
        return kNewNameFileExists;
    if (!sectionLeftovers(dataPath, n).isEmpty())
        return kNewNameLeftovers;
    return {};
}

QString deleteSection(DbConnection& section, DbConnection& registry, const QString& dataPath,
                      const RegistryRow& row, const SectionFileSteps& step) {
    section.disconnect();
    const QString file = sectionFile(dataPath, row.gcdm);
    const QString aside = file + kSetAsideSuffix;
    refuseOverLeftovers(dataPath, row.gcdm, QStringLiteral("删除"));
    const bool present = QFileInfo::exists(file);
    if (present) {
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
    refuseOverLeftovers(dataPath, row.gcdm, QStringLiteral("改名"));
    platform::removeDatabaseFile(copy); // a leftover of an earlier, failed rename
    if (!platform::copyDatabaseFile(section, oldFile, copy))
        throw DbError(QStringLiteral("断面数据文件复制失败：%1 → %2").arg(oldFile, newFile));
    notify(step, SectionFileStep::CopyMade);
    // Says where the copy stays when it cannot be removed.
    const auto dropCopy = [&] {
        section.disconnect();
        const bool removed = platform::removeDatabaseFile(copy);
        section.pointAt(oldFile);
        return removed ? QString()
                       : QStringLiteral("\n改名时做成的副本“%1”无法删除，仍在程序目录中，"
                                        "其中是断面“%2”数据的副本；程序下次启动时会将其删除。")
                             .arg(QDir::toNativeSeparators(copy), row.gcdm);
    };

    section.pointAt(copy);
    try {
        DbTransaction transaction(section);
        section.exec(QStringLiteral("update t_qvclgcb set gcdm = :0"), {n});
        section.exec(QStringLiteral("update t_yhxx set Dmmc = :0"), {n});
        notify(step, SectionFileStep::NamesWritten);
        transaction.commit();
    } catch (const DbError& e) {
        const QString copyLeft = dropCopy();
        throw DbError(QStringLiteral("新断面数据文件中的断面名称无法修改：") + e.text() + copyLeft);
    }
    section.disconnect();
    try {
        moveSectionFile(oldFile, aside, QStringLiteral("原断面数据文件无法移动"), oldFile);
    } catch (const DbError& e) {
        const QString copyLeft = dropCopy();
        throw DbError(e.text() + copyLeft);
    }
    notify(step, SectionFileStep::OldSetAside);
    // Puts the old file back and drops the copy; says every file left and where. Raised as
    // SectionFilesLeft when the old file cannot go back.
    const auto restoreOldAndFail = [&](const QString& failure) {
        const QString left = moveIntoPlace(row.gcdm, aside, oldFile);
        const QString text = failure + (left.isEmpty() ? QString() : u'\n' + left) + dropCopy();
        if (!left.isEmpty())
            throw SectionFilesLeft(text);
        throw DbError(text);
    };
    try {
        DbTransaction transaction(registry);
        registry.exec(QStringLiteral("update tc_gcdm set gcdm = :0 where dmdm = :1"),
                      {n, row.dmdm});
        repairLastUsed(registry);
        notify(step, SectionFileStep::RegistryWritten);
        transaction.commit();
    } catch (const DbError& e) {
        restoreOldAndFail(QStringLiteral("断面列表中的断面名称无法修改：") + e.text());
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
                               "“%4”中，请勿删除此文件；程序下次启动时会再试将其改名为“%5”。\n"
                               "原断面数据文件已移开为“%6”，程序下次启动时会将其删除。")
                    .arg(n, row.gcdm, revert.text(), QDir::toNativeSeparators(copy),
                         QDir::toNativeSeparators(newFile), QDir::toNativeSeparators(aside)));
        }
        restoreOldAndFail(e.text());
    }
    notify(step, SectionFileStep::NewInPlace);
    section.pointAt(newFile);
    return platform::removeDatabaseFile(aside) ? QString() : aside;
}

} // namespace observation
