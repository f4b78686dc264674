// A database file taken from an exchange archive. It is untrusted: it is opened read-only with
// SQLite's defensive settings (no trusted schema, no extension loading, no writes to the
// schema) and must pass an integrity check and carry every table its kind must have before
// anything is read from it or it is copied in.
#pragma once

#include "observation/taskrows.h"
#include "reports/surveyrow.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace exchange {

enum class ReceivedKind { Section, Summary };

class ReceivedDatabase {
public:
    explicit ReceivedDatabase(const QString& path);
    ~ReceivedDatabase();
    ReceivedDatabase(const ReceivedDatabase&) = delete;
    ReceivedDatabase& operator=(const ReceivedDatabase&) = delete;

    // Opens the file read-only and defensively; throws ExchangeError when it cannot.
    void open();
    // Throws ExchangeError naming the file unless it is a whole database of the kind; a
    // section's tasks must be windows of the task rules starting in `month` (yyyy-MM), its
    // records' slots and codes integers. Returns a section's tasks as checked.
    QList<observation::TaskRow> check(ReceivedKind kind, const QString& month);
    // The survey rows of a summary database, each as the survey window's save would store it;
    // throws ExchangeError naming the file and the row when one fails that window's checks.
    QList<reports::SurveyRow> surveyRows();
    // True when the table exists with every named column.
    bool hasColumns(const QString& table, const QStringList& columns);
    // Runs a select and hands each row to `row`; NULL arrives as an invalid QVariant.
    void select(const QString& sql, const std::function<void(const QVariantList&)>& row);
    // The same with the statement itself, for copying many rows without conversions.
    void selectRaw(const QString& sql, const std::function<void(sqlite3_stmt*)>& row);

private:
    [[noreturn]] void fail(const QString& why) const;
    QList<observation::TaskRow> checkTasks(const QString& month);
    void refuseTasksSharingASlot(QList<observation::TaskRow> tasks) const;
    void checkRecords();
    QString m_path;
    sqlite3* m_db = nullptr;
};

// The columns each kind of database is read for.
QStringList receivedTaskColumns();
QStringList receivedRecordColumns();
// The record columns read as integers.
QStringList receivedIntegerRecordColumns();
QStringList receivedSurveyColumns();
QStringList receivedLogColumns();

} // namespace exchange
