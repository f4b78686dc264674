// Received records travel with the month copy even when they lie in no task window of that
// month, so every later import of such a copy would insert them again. A received record is
// therefore inserted only when it lies in the window of a received task that this import
// inserts.
#include "exchange/monthimport.h"

#include "exchange/manifest.h"
#include "exchange/receiveddatabase.h"
#include "exchange/receivedviews.h"
#include "exchange/workfolder.h"
#include "observation/operationlog.h"
#include "observation/overlapcheck.h"
#include "observation/schemastatements.h"
#include "observation/sectionfiles.h"
#include "observation/sectionregistry.h"
#include "observation/taskrows.h"
#include "platform/clock.h"
#include "platform/filecopy.h"
#include "platform/filefailure.h"
#include "platform/prompt.h"
#include "reports/surveystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

namespace exchange {

using observation::TaskRow;
using observation::TaskWindow;
using platform::DbConnection;
using platform::DbError;
using platform::DbQuery;

namespace {

// One statement prepared once and run for many rows of values.
class Inserter {
public:
    // Prepares once so run() can rebind the same statement for each row; a prepare failure throws
    // the connection's database failure.
    Inserter(DbConnection& db, const QString& sql) : m_db(db.database()), m_query(m_db) {
        if (!m_query.prepare(sql))
            throw platform::databaseFailure(m_db, m_query.lastError());
    }
    // Values are bound by position from 0, so the list must follow the placeholder order of the
    // SQL. Any failed exec throws and leaves the enclosing transaction uncommitted.
    void run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            throw platform::databaseFailure(m_db, m_query.lastError());
    }

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
};

// The local connection's handle, for statements run many times over.
sqlite3* handleOf(DbConnection& db) {
    // Reaches the SQLite handle under the connection's Qt driver. An invalid variant or a null
    // handle throws instead of returning null.
    const QVariant handle = db.database().driver()->handle();
    auto* sqlite = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(QStringLiteral("数据库连接无效"));
    return sqlite;
}

// An insert prepared once whose values are copied from a row of another statement.
class RawInserter {
public:
    // The statement belongs to the local connection's raw handle and is finalized once in the
    // destructor; copying is deleted so that no second finalize can happen.
    RawInserter(DbConnection& db, const QString& sql) : m_db(handleOf(db)) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) !=
            SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~RawInserter() { sqlite3_finalize(m_stmt); }
    RawInserter(const RawInserter&) = delete;
    RawInserter& operator=(const RawInserter&) = delete;

    // The first n columns of the given row are bound to parameters 1 to n in order, so the select
    // must list its columns in the insert's order. Reset always runs, leaving the statement
    // reusable before a failure throws.
    void copy(sqlite3_stmt* row) {
        const int n = sqlite3_bind_parameter_count(m_stmt);
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(m_stmt, i + 1, sqlite3_column_value(row, i));
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// A task window with its dates as UTF-8 bytes, tested against record dates as they are read.
struct ByteWindow {
    QByteArray startDate;
    int startSlot;
    QByteArray endDate;
    int endSlot;
    // Dates are compared as bytes, which relies on record dates having the same text form as task
    // dates. A record on the start date counts from startSlot on, one on the end date up to
    // endSlot, and one on any date between at every slot.
    bool holds(QByteArrayView gcrq, int sddm) const {
        const int toStart = gcrq.compare(startDate);
        const int toEnd = gcrq.compare(endDate);
        return ((toStart == 0 && sddm >= startSlot) || toStart > 0) &&
               ((toEnd == 0 && sddm <= endSlot) || toEnd < 0);
    }
};

QString columnList(const QStringList& columns) {
    return columns.join(QStringLiteral(", "));
}

// placeholders(3) gives "?,?,?".
QString placeholders(qsizetype n) {
    QStringList marks(n, QStringLiteral("?"));
    return marks.join(u',');
}

// The row goes to whatever database c.section points at, so each caller points it at the target
// file first.
void writeImportLog(ExchangeContext& c, const QString& content) {
    observation::writeLogRow(c.section, platform::timestampText(platform::now()),
                             observation::kLogKindImport, content, c.operatorName);
}

// Makes sure the local log table exists. A received file without a t_log table carrying these
// columns adds no rows, and nothing is refused.
void appendReceivedLog(DbConnection& local, ReceivedDatabase& received) {
    observation::createLogTable(local);
    if (!received.hasColumns(QStringLiteral("t_log"), receivedLogColumns()))
        return;
    Inserter insert(local, QStringLiteral("insert into t_log (logtime,czfs,cznr,czr) values "
                                          "(?,?,?,?)"));
    received.select(QStringLiteral("select logtime, czfs, cznr, czr from t_log"),
                    [&](const QVariantList& row) { insert.run(row); });
}

// Inserts the received tasks that no stored task equals, and the received records inside the
// windows of those tasks.
void mergeTasksAndRecords(DbConnection& local, ReceivedDatabase& received,
                          const QList<TaskRow>& tasks, const QList<TaskRow>& stored,
                          const std::function<void()>& step) {
    QList<TaskWindow> inserted;
    Inserter insertTask(local, QStringLiteral("insert into t_gcdatetime (StartDate, StartTime, "
                                              "EndDate, EndTime, tjDate) values (?,?,?,?,?)"));
    // A received task equals a stored one when its start date, start slot and days match; the end
    // follows from those, as checked on receipt. Equal tasks are skipped, and so are their
    // records.
    for (const TaskRow& t : tasks) {
        const bool exists = std::any_of(stored.begin(), stored.end(), [&](const TaskRow& s) {
            return s.window.startDate == t.window.startDate &&
                   s.window.startSlot == t.window.startSlot && s.days == t.days;
        });
        if (exists)
            continue;
        insertTask.run(
            {t.window.startDate, t.window.startSlot, t.window.endDate, t.window.endSlot, t.days});
        inserted.append(t.window);
    }
    // With no new task, no received record can be inserted, so the record table is not read at
    // all.
    if (inserted.isEmpty())
        return;
    // Records come by the ten thousand: they are copied statement to statement, with the
    // received values cast to the column types in the select.
    QStringList casts;
    // Integer columns come in as integers with 0 for null, and the others as text with '' for
    // null; the select list keeps the column order of receivedRecordColumns.
    for (const QString& column : receivedRecordColumns())
        casts.append(receivedIntegerRecordColumns().contains(column)
                         ? QStringLiteral("coalesce(cast(%1 as integer), 0)").arg(column)
                         : QStringLiteral("coalesce(cast(%1 as text), '')").arg(column));
    RawInserter insertRecord(
        local, QStringLiteral("insert into t_qvclgcb (%1) values (%2)")
                   .arg(columnList(receivedRecordColumns()), placeholders(casts.size())));
    QList<ByteWindow> windows;
    // The windows are converted to UTF-8 once, so each record is compared without converting its
    // date.
    for (const TaskWindow& w : inserted)
        windows.append({w.startDate.toUtf8(), w.startSlot, w.endDate.toUtf8(), w.endSlot});
    int read = 0;
    received.selectRaw(
        QStringLiteral("select %1 from t_qvclgcb order by sn")
            .arg(casts.join(QStringLiteral(", "))),
        [&](sqlite3_stmt* row) {
            // step runs once every 16384 rows read, counting skipped rows too; an empty step is
            // never called.
            if (step && ++read % 16384 == 0)
                step();
            // Column 1 is gcrq and column 2 is sddm, following the order of receivedRecordColumns.
            const QByteArrayView gcrq(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                      sqlite3_column_bytes(row, 1));
            const int sddm = sqlite3_column_int(row, 2);
            // A record inside any newly inserted window is copied; records matching only stored
            // tasks are never inserted again.
            if (std::any_of(windows.begin(), windows.end(),
                            [&](const ByteWindow& w) { return w.holds(gcrq, sddm); }))
                insertRecord.copy(row);
        });
}

ExchangeError copyFailure(const QString& whatFailed, const QString& localFile, int error) {
    // A zero error code gives only the message and the quoted path.
    return ExchangeError(error != 0 ? platform::fileFailureText(whatFailed, localFile, error)
                                    : QStringLiteral("%1“%2”").arg(whatFailed, localFile));
}

void mergeSurveyRows(DbConnection& local, ReceivedDatabase& received) {
    for (const reports::SurveyRow& row : received.surveyRows())
        reports::mergeReceivedSurveyRow(local, row);
}

void mergeSummary(ExchangeContext& c, const Manifest& m, const QString& receivedFile) {
    const QString local = c.dataPath + kSummaryFile;
    const QString content = QStringLiteral("接收") + m.date + QStringLiteral("综合统计数据");
    // With no local summary the received file is copied in whole. If its log row then fails, the
    // copy is closed and removed, so the next import sees no summary and copies again.
    if (!QFileInfo::exists(local)) {
        if (int error = 0; !platform::copyWholeFile(receivedFile, local, &error))
            throw copyFailure(QStringLiteral("无法复制综合统计数据库"), local, error);
        c.section.pointAt(local);
        try {
            writeImportLog(c, content);
        } catch (...) {
            c.section.disconnect();
            QFile::remove(local);
            throw;
        }
        return;
    }
    c.section.pointAt(local);
    c.exchange.pointAt(receivedFile);
    ReceivedDatabase received(receivedFile);
    received.open();
    // The received log rows, the import row and the survey rows share one transaction, committed
    // only after all three succeed.
    platform::DbTransaction transaction(c.section);
    appendReceivedLog(c.section, received);
    writeImportLog(c, content);
    mergeSurveyRows(c.section, received);
    transaction.commit();
}

enum class SectionEnd { Merged, Declined, Overlap };

SectionEnd mergeSection(ExchangeContext& c, const Manifest& m, const QString& name,
                        const QString& localFile, const QString& receivedFile,
                        const QList<TaskRow>& tasks) {
    c.section.pointAt(localFile);
    // Counts local tasks whose start date begins with the manifest's month text; any such task
    // means this month was already here, so merging asks first.
    DbQuery present(c.section,
                    QStringLiteral("select count(*) from t_gcdatetime where StartDate like :0"),
                    {m.date + u'%'});
    const bool append = present.next() && present.integer(0) > 0;
    // Declining returns before anything is written to this section.
    if (append && !platform::prompt().question(appendQuestion(name, m.date)))
        return SectionEnd::Declined;
    c.exchange.pointAt(receivedFile);
    ReceivedDatabase received(receivedFile);
    received.open();
    // A new month is checked too: a local task of another month may run into this one. Any
    // shared slot is an overlap, which takes in all the setup's check finds, and also a task of
    // a local one's start but another length (a station lengthened it and sent the month
    // again): its records would come in beside those the office holds.
    const QList<TaskRow> stored = observation::storedTasks(c.section);
    // The overlap check runs against the stored tasks before any write. The first received task
    // sharing a slot ends the section untouched, and runImport then stops the import.
    for (const TaskRow& t : tasks)
        if (observation::sharesASlotWithAnother(stored, t)) {
            platform::prompt().information(observation::kAppendOverlapMessage);
            return SectionEnd::Overlap;
        }
    // The tasks, records, received log and import row commit together or not at all.
    platform::DbTransaction transaction(c.section);
    mergeTasksAndRecords(c.section, received, tasks, stored, c.step);
    appendReceivedLog(c.section, received);
    writeImportLog(c, QStringLiteral("接收") + m.date + QStringLiteral("文件：") + name +
                          QStringLiteral(".mdb"));
    transaction.commit();
    return SectionEnd::Merged;
}

void addSection(ExchangeContext& c, const Manifest& m, const QString& name,
                const QString& localFile, const QString& receivedFile) {
    // The received file already holds the template views adopted in runImport's checking pass.
    if (int error = 0; !platform::copyWholeFile(receivedFile, localFile, &error))
        throw copyFailure(QStringLiteral("无法复制断面数据文件"), localFile, error);
    // If the log row or the registry change fails, the copied file is closed and removed, so the
    // section stays unknown here and a later import adds it again.
    try {
        c.section.pointAt(localFile);
        writeImportLog(c, QStringLiteral("接收") + m.date + QStringLiteral("文件：") + name +
                              QStringLiteral(".mdb"));
        c.registry.pointAt(c.dataPath + QStringLiteral("Data.dll"));
        platform::DbTransaction transaction(c.registry);
        // A known name only gets ifinit set; a new name is inserted with the next section number
        // and iflast false.
        if (observation::isRegistered(c.registry, name))
            c.registry.exec(QStringLiteral("update tc_gcdm set ifinit = true where gcdm = :0"),
                            {name});
        else
            c.registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) "
                                           "values (%1, :0, false, true)")
                                .arg(observation::nextSectionNumber(c.registry)),
                            {name});
        transaction.commit();
    } catch (...) {
        c.section.disconnect();
        QFile::remove(localFile);
        throw;
    }
}

} // namespace

QString appendQuestion(const QString& name, const QString& date) {
    return name + QStringLiteral("断面") + date + QStringLiteral("月数据已经存在，是否追加数据？");
}

ImportEnd runImport(ExchangeContext& c, const QString& archivePath,
                    const ImportProgress& progress) {
    try {
        // The working folder is prepared before the guard exists, so a failure here removes no
        // members.
        prepareWorkFolder(c.workFolder, c.exchange, archivePath);
    } catch (const ExchangeError& e) {
        platform::prompt().information(e.text() + QStringLiteral("，无法完成数据导入!"));
        return ImportEnd::Failed;
    }
    // The members this import unpacked are removed again unless it finishes, so that a refused
    // archive leaves nothing in the working folder.
    QStringList members;
    // Removes every member this import unpacked on any return or exception, until dismiss() at the
    // finish.
    auto extracted = qScopeGuard([&] {
        for (const QString& name : members)
            QFile::remove(c.workFolder + name);
    });
    try {
        // Every local connection is closed first; each later step points the one it needs at its
        // own file again.
        c.section.disconnect();
        c.registry.disconnect();
        c.summary.disconnect();
        Manifest manifest;
        try {
            // members is assigned only when extraction returns, so a failed extraction leaves the
            // guard nothing to remove.
            members =
                platform::extractProtectedZip(archivePath, c.password, c.workFolder, c.limits);
            manifest = readManifest(c.workFolder, members);
            c.stepDone();
        } catch (const platform::ExtractFolderError& e) {
            platform::prompt().information(e.text() + QStringLiteral("，无法完成数据导入!"));
            return ImportEnd::Failed;
        } catch (const platform::ArchiveError& e) {
            platform::prompt().information(kFaultyArchiveMessage + u'\n' + e.text());
            return ImportEnd::Faulty;
        } catch (const ExchangeError& e) {
            platform::prompt().information(
                kFaultyArchiveMessage + u'\n' +
                QStringLiteral("压缩包“%1”不能使用：%2")
                    .arg(QDir::toNativeSeparators(archivePath), e.text()));
            return ImportEnd::Faulty;
        }
        QStringList files;
        QList<QList<TaskRow>> receivedTasks; // of each file, as its check read them
        QStringList locals; // the local file of each section, before anything is merged
        c.registry.pointAt(c.dataPath + QStringLiteral("Data.dll"));
        const QList<ViewDefinition> views = templateViews(c.registry);
        try {
            // The first pass checks every received database before any merge, so one refused entry
            // leaves all local databases untouched.
            for (const QString& name : manifest.names) {
                const bool summary = name == kSummaryStem;
                // Local paths are resolved here, while the registry holds only the sections known
                // before this import; addSection registers new ones later.
                locals.append(summary ? QString()
                                      : observation::sectionFileOf(c.registry, c.dataPath, name));
                files.append(c.workFolder + memberFile(members, name + QStringLiteral(".mdb")));
                receivedTasks.append(
                    ReceivedDatabase(files.last())
                        .check(summary ? ReceivedKind::Summary : ReceivedKind::Section,
                               manifest.date));
                // A section new here is copied in whole: its statistics must count through the
                // program's own views.
                if (!summary) {
                    // Template views are adopted into the unpacked copy, not into a local file, so
                    // a new section is copied in with the program's own views.
                    c.exchange.pointAt(files.last());
                    adoptTemplateViews(c.exchange, views);
                    c.exchange.disconnect();
                }
                c.stepDone();
            }
        } catch (const ExchangeError& e) {
            platform::prompt().information(e.text() + QStringLiteral("，无法完成数据导入!"));
            return ImportEnd::Faulty;
        }

        // The maximum counts all entries, but a declined entry never advances the progress, so the
        // last position may stay below it.
        if (progress.started)
            progress.started(int(manifest.names.size()));
        int done = 0;
        for (int i = 0; i < manifest.names.size(); ++i) {
            const QString& name = manifest.names[i];
            if (name == kSummaryStem) {
                mergeSummary(c, manifest, files[i]);
            } else {
                const QString& local = locals[i];
                if (QFileInfo::exists(local)) {
                    const SectionEnd end =
                        mergeSection(c, manifest, name, local, files[i], receivedTasks[i]);
                    // An overlap stops the loop: entries merged before it stay merged, and later
                    // entries are not reached.
                    if (end == SectionEnd::Overlap)
                        return ImportEnd::Overlap;
                    if (end == SectionEnd::Declined)
                        continue;
                } else {
                    addSection(c, manifest, name, local, files[i]);
                }
            }
            if (progress.advanced)
                progress.advanced(++done);
            c.stepDone();
        }
        // Once every entry is reached, the unpacked members are left in the working folder.
        extracted.dismiss();
        return ImportEnd::Finished;
    } catch (const DbError& e) {
        platform::prompt().error(QStringLiteral("导入数据时数据库出错：") + e.text());
    } catch (const ExchangeError& e) {
        platform::prompt().error(QStringLiteral("导入数据时出错：") + e.text());
    }
    return ImportEnd::Failed;
}

} // namespace exchange
