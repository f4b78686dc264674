/*
 * Runs the monthly export. runExport checks the section names, then for each chosen section points
 * the section connection at its file, asks about a month without tasks or with empty slots, logs
 * the export, lets the file go and writes its month copy into the working folder. The summary
 * database is logged, copied and compacted the same way. The manifest is rewritten with its
 * entries after each database, written whole at the end and packed with the databases into a
 * password-protected zip. Database, archive and exchange errors are shown to the user and end the
 * export as Failed.
 */
#include "exchange/monthexport.h"

#include "exchange/emptyslots.h"
#include "exchange/manifest.h"
#include "exchange/monthcopy.h"
#include "observation/operationlog.h"
#include "observation/sectionfiles.h"
#include "observation/sectionname.h"
#include "observation/sectionregistry.h"
#include "observation/taskwindow.h"
#include "platform/clock.h"
#include "platform/filecopy.h"
#include "platform/prompt.h"

#include <QFile>
#include <QRegularExpression>

namespace exchange {

using observation::TaskWindow;
using platform::DbConnection;
using platform::DbQuery;

namespace {

// A function-local static, empty until setSurveyEntryDisconnect sets it; exportSummary calls it
// only when it is set.
std::function<void()>& surveyEntryDisconnect() {
    static std::function<void()> hook;
    return hook;
}

// The tasks that start in the month. The month text comes from the user: it is compared as it
// is, never made into a pattern.
QList<TaskWindow> monthTasks(DbConnection& db, const QString& monthText) {
    QList<TaskWindow> tasks;
    // Taking the first length(:0) characters and comparing with = acts as a prefix match:
    // '2021-03' matches a StartDate of '2021-03-15'.
    DbQuery q(db,
              QStringLiteral("select StartDate, StartTime, EndDate, EndTime from t_gcdatetime "
                             "where substr(StartDate, 1, length(:0)) = :0 "
                             "order by StartDate, StartTime"),
              {monthText});
    while (q.next())
        tasks.append({q.text(0), q.integer(1), q.text(2), q.integer(3)});
    return tasks;
}

// Asks about a month without tasks or about empty slots; false when the user says no.
bool confirmMonth(DbConnection& section, const QString& name, const QString& monthText) {
    const QList<TaskWindow> tasks = monthTasks(section, monthText);
    // A month without tasks is one question; a yes exports the section anyway.
    if (tasks.isEmpty())
        return platform::prompt().question(noMonthDataQuestion(name));
    for (const TaskWindow& task : tasks) {
        // Tasks are asked about in start order, and the first no stops the whole export without
        // asking about the rest.
        const QString list = emptySlotList(task, filledSlots(section, task));
        if (!list.isEmpty() &&
            !platform::prompt().question(emptySlotQuestion(name, task.startDate, list),
                                         platform::PromptIcon::Information))
            return false;
    }
    return true;
}

void compact(DbConnection& exchange, const QString& copy, const QString& member) {
    // VACUUM INTO refuses a target that already exists with content, so the old member is removed
    // first.
    QFile::remove(member);
    exchange.pointAt(copy);
    exchange.exec(QStringLiteral("vacuum into :0"), {member});
    exchange.disconnect();
}

void copyOrFail(DbConnection& source, const QString& from, const QString& to) {
    QFile::remove(to);
    if (!platform::copyDatabaseFile(source, from, to))
        throw ExchangeError(QStringLiteral("无法复制数据文件“%1”").arg(from));
}

QString nowText() {
    return platform::timestampText(platform::now());
}

void exportSection(ExchangeContext& c, const ExportChoice& choice, const QString& name) {
    const QString file = observation::sectionFile(c.dataPath, name);
    // The row is written while the connection still holds the section file; the file is let go
    // before the month copy opens it.
    observation::writeLogRow(c.section, nowText(), observation::kLogKindExport,
                             QStringLiteral("上报") + choice.year + choice.month +
                                 QStringLiteral("本文件：") + name,
                             c.operatorName);
    c.section.disconnect();
    writeMonthCopy(file, c.workFolder + name + QStringLiteral(".mdb"), choice.monthText(), c.step);
}

void exportSummary(ExchangeContext& c, const ExportChoice& choice) {
    const QString file = c.dataPath + kSummaryFile;
    c.summary.pointAt(file);
    observation::writeLogRow(c.summary, nowText(), observation::kLogKindExport,
                             QStringLiteral("上报") + choice.year + choice.month +
                                 QStringLiteral("本文件：") + kSummaryCaption,
                             c.operatorName);
    c.summary.disconnect();
    // Runs only after the summary connection has let go of the file, just before the file is
    // copied.
    if (surveyEntryDisconnect())
        surveyEntryDisconnect()();
    const QString copy = c.workFolder + QStringLiteral("zhtj1.mdb");
    // The copy goes to zhtj1.mdb and is compacted into zhtj.mdb, the name the archive member
    // takes.
    copyOrFail(c.summary, file, copy);
    compact(c.exchange, copy, c.workFolder + kSummaryFile);
}

} // namespace

QString checkExportChoice(ExportChoice& choice) {
    // The text comparison alone would let "21" through; a year has four digits.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // After the four-digit check the text comparison orders years as numbers do: "2004" fails,
    // "2005" passes.
    if (!fourDigits.match(choice.year).hasMatch() || choice.year < QStringLiteral("2005") ||
        choice.year > QStringLiteral("3000"))
        return kYearMessage;
    // The padding is written back into `choice`, so callers see "3" as "03" from here on.
    if (choice.month.size() == 1)
        choice.month.prepend(u'0');
    // A pasted text bypasses the box's digit filter: "1%" or "0a" must not pass the text
    // comparison.
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    if (!twoDigits.match(choice.month).hasMatch() || choice.month < QStringLiteral("01") ||
        choice.month > QStringLiteral("12"))
        return kMonthMessage;
    if (choice.sections.isEmpty() && !choice.summary)
        return kNothingChosenMessage;
    // An empty text means every check passed.
    return sectionNamesRefusal(choice.sections);
}

QString sectionNamesRefusal(const QStringList& sections) {
    // The start-up scan registers section files as it finds them, so a registered name may
    // break the rule that the setup and the rename keep; the office would refuse its archive.
    for (const QString& name : sections)
        if (const QString fault = observation::sectionNameFault(name); !fault.isEmpty())
            return QStringLiteral(
                       "断面“%1”的名称不能用于上报数据：%2\n请先在断面管理中更改该断面的名称")
                .arg(name, fault);
    return {};
}

QString defaultArchiveName(ExchangeContext& c, const ExportChoice& choice) {
    // An export of the summary alone has a fixed name.
    if (choice.sections.isEmpty())
        return kSummaryArchiveName;
    observation::pointAtSection(c.section, c.dataPath, choice.sections.first());
    DbQuery q(c.section, QStringLiteral("select lrdw from t_yhxx "));
    // The first lrdw value of the first section plus year and month: "X", 2021 and "03" give
    // "X202103"; empty when the table has no row.
    return q.next() ? q.text(0) + choice.year + choice.month : QString();
}

QString archivePathFor(const QString& chosen) {
    // "data" becomes "data.zip"; "data.ZIP" stays as it is.
    return chosen.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".zip");
}

QString noMonthDataQuestion(const QString& section) {
    return QStringLiteral("您所选择的断面") + section +
           QStringLiteral(" 没有该月数据，是否继续导出操作？");
}

ExportEnd runExport(ExchangeContext& c, const ExportChoice& choice, const QString& archivePath,
                    const std::function<void()>& beforeError) {
    const auto report = [&](const QString& text) {
        if (beforeError)
            beforeError();
        platform::prompt().error(text);
    };
    // Checked again here, so a call that skipped checkExportChoice still refuses a bad name before
    // any file is written.
    if (const QString refusal = sectionNamesRefusal(choice.sections); !refusal.isEmpty()) {
        report(refusal);
        return ExportEnd::Failed;
    }
    try {
        Manifest manifest;
        manifest.date = choice.monthText();
        for (const QString& name : choice.sections) {
            observation::pointAtSection(c.section, c.dataPath, name);
            // A no returns Stopped; the copies and manifest entries written so far stay in the
            // working folder.
            if (!confirmMonth(c.section, name, manifest.date))
                return ExportEnd::Stopped;
            exportSection(c, choice, name);
            c.stepDone();
            manifest.names.append(name);
            // The manifest grows entry by entry and stays when the export stops at a question.
            writeManifestEntries(c.workFolder + kManifestFile, manifest);
        }
        if (choice.summary) {
            exportSummary(c, choice);
            c.stepDone();
            manifest.names.append(kSummaryStem);
            writeManifestEntries(c.workFolder + kManifestFile, manifest);
        }
        // Rewrites the file with the entries plus section "all", the count, time and month.
        writeManifest(c.workFolder + kManifestFile, manifest, platform::now());

        // The summary database first, then the sections from the last exported one, the
        // manifest last.
        QList<platform::ArchiveMember> members;
        // Reversed, so with names A, B, zhtj the zip holds zhtj, B, A, then SetUp.ini, all under
        // QvTemp/.
        for (auto it = manifest.names.crbegin(); it != manifest.names.crend(); ++it)
            members.append({QStringLiteral("QvTemp/") + *it + QStringLiteral(".mdb"),
                            c.workFolder + *it + QStringLiteral(".mdb")});
        members.append({QStringLiteral("QvTemp/") + kManifestFile, c.workFolder + kManifestFile});
        platform::writeProtectedZip(archivePath, members, c.password, c.step);
        return ExportEnd::Done;
    } catch (const platform::DbError& e) {
        report(QStringLiteral("上报数据时数据库出错：") + e.text());
    } catch (const platform::ArchiveError& e) {
        report(QStringLiteral("上报数据时出错：") + e.text());
    } catch (const ExchangeError& e) {
        report(QStringLiteral("上报数据时出错：") + e.text());
    }
    return ExportEnd::Failed;
}

void setSurveyEntryDisconnect(std::function<void()> disconnect) {
    // Replaces any earlier hook; an empty function turns the call off.
    surveyEntryDisconnect() = std::move(disconnect);
}

} // namespace exchange
