/*
 * Runs the start-up steps over the registry and the program folder in a fixed order and gathers
 * every change that could not be made into one StartupFailures. Each step runs inside a wrapper
 * that records a DbError and lets the next step run. Registering and dropping also report each
 * failed file or row through the same collector. The names kept by settling interrupted renames
 * and by the letter-case check are passed on, so those sections are never offered for dropping.
 */
#include "observation/startupscan.h"

#include "observation/sectionfiles.h"
#include "observation/sectionregistry.h"
#include "platform/prompt.h"

namespace observation {

// Every failed change is listed, but each error text only once: three refusals with one text give
// three entries and one cause.
void StartupFailures::add(const QString& what, const platform::DbError& error) {
    m_what.append(what);
    if (!m_causes.contains(error.text()))
        m_causes.append(error.text());
}

QString StartupFailures::text() const {
    return platform::failureText(QStringLiteral("断面列表的以下改动未能完成：") +
                                     m_what.join(QStringLiteral("；")),
                                 m_causes.join(u'\n'));
}

StartupFailures checkProgramFolder(platform::DbConnection& registry, const QString& dataPath) {
    StartupFailures failures;
    const FailedChange failed = [&](const QString& what, const platform::DbError& e) {
        failures.add(what, e);
    };
    const auto step = [&](const QString& what, const std::function<void()>& run) {
        try {
            run();
        } catch (const platform::DbError& e) {
            failures.add(what, e);
        }
    };
    SettledFiles settled;
    step(QStringLiteral("整理上次中断的断面改名或删除留下的文件"),
         [&] { settled = settleSectionFiles(registry, dataPath); });
    // When settling throws, `settled` stays empty, so no notice is shown and nothing is kept from
    // the missing-file question.
    if (!settled.notices.isEmpty())
        platform::prompt().error(settled.notices.join(QStringLiteral("\n\n")));
    // Left outside the wrapper: it reports each file it cannot register itself and goes on.
    registerSectionFiles(registry, dataPath, failed);
    SettledFiles conflicts;
    step(QStringLiteral("检查文件名只差字母大小写的断面数据文件"),
         [&] { conflicts = sectionFileConflicts(registry, dataPath); });
    if (!conflicts.notices.isEmpty())
        platform::prompt().error(conflicts.notices.join(QStringLiteral("\n\n")));
    step(QStringLiteral("补全断面列表中未写完的标记"),
         [&] { repairRegistryMarks(registry, dataPath); });
    step(QStringLiteral("检查断面数据文件是否丢失"), [&] {
        dropMissingSections(
            registry, dataPath,
            [](const QString& question) { return platform::prompt().question(question); }, failed,
            settled.kept + conflicts.kept);
    });
    step(QStringLiteral("标记最近使用的断面"), [&] { repairLastUsed(registry); });
    return failures;
}

} // namespace observation
