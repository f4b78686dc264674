// Database layer: SQLite files reached through Qt SQL, with the dialect the program's
// statements rely on (positional parameters :0, :1 ..., mid(), true/false, memo and
// varchar(n) in the two run-time schema statements, case-insensitive names and text).
// Every failure is raised as DbError, whose text says in Chinese what failed and why, naming
// the database file; nothing is swallowed here.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace platform {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// A connection that is pointed at a file and opens itself on its next use.
class DbConnection {
public:
    explicit DbConnection(QString name);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Disconnects when connected; the file is opened on the next use.
    void pointAt(const QString& path);
    QString file() const { return m_file; }
    bool connected() const;
    void disconnect();

    // Opens the file when needed. A missing file is an error, never created.
    QSqlDatabase database();

    // Runs one statement; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement whose failure is expected and ignored (the schema statements).
    bool tryExec(const QString& sql) noexcept;

    void beginTransaction();
    void commit();
    void rollback() noexcept;
    bool inTransaction() const { return m_inTransaction; }

    bool hasColumn(const QString& table, const QString& column);
    bool hasTable(const QString& table);

private:
    QString m_name;
    QString m_file;
    bool m_inTransaction = false;
};

// Rolls back unless committed: the guard of the program's transactional saves.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& connection);
    ~DbTransaction();
    void commit();

private:
    DbConnection& m_connection;
    bool m_done = false;
};

// A read query, forward-only: its rows are read in order, one at a time, and not kept. NULL
// reads as 0, empty text or false.
class DbQuery {
public:
    explicit DbQuery(DbConnection& connection);
    DbQuery(DbConnection& connection, const QString& sql, const QVariantList& params = {});

    void open(const QString& sql, const QVariantList& params = {});
    bool next();
    // Moves to the first row, running the statement again when rows were read already; false
    // when the result is empty.
    bool first();
    // Moves to the first row whose column equals text; false when none does.
    bool locate(const QString& column, const QString& text);

    QVariant value(const QString& column) const;
    QVariant value(int position) const;
    QString text(const QString& column) const { return asText(value(column)); }
    QString text(int position) const { return asText(value(position)); }
    int integer(const QString& column) const { return value(column).toInt(); }
    int integer(int position) const { return value(position).toInt(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    double number(int position) const { return value(position).toDouble(); }
    bool boolean(const QString& column) const { return value(column).toBool(); }
    bool boolean(int position) const { return value(position).toBool(); }

    QSqlQuery& raw() { return m_query; }
    // A value as text() gives it: NULL as empty text.
    static QString asText(const QVariant& v);

private:
    DbConnection& m_connection;
    QSqlQuery m_query;
};

// The cause of a database failure in Chinese for the failures a user can act on: a read-only
// file or folder, a file moved or deleted while open, a file in use, a full or failing disk,
// a file that is no database or is damaged, a missing table, a key already present. Anything
// else says that the database reported an error, with the driver's own words in brackets.
QString databaseFailureCause(const QSqlError& error);
// The failure of a statement on the file of `db`: the file's name and the cause; when the
// file is no longer there, the cause says that it was moved or deleted.
DbError databaseFailure(const QSqlDatabase& db, const QSqlError& error);

// Rewrites :0, :1 ... into ordinal placeholders and orders the values to match, so that
// a parameter may be used more than once; quoted text is left alone.
struct BoundStatement {
    QString sql;
    QVariantList values;
};
BoundStatement bindPositional(const QString& sql, const QVariantList& params);

// A table, column, index or collation name as an SQL identifier, in double quotes.
QString quotedSqlName(const QString& name);

// Maps the old dialect's column types of CREATE TABLE and ALTER TABLE ... ADD onto SQLite's.
QString translateSchemaTypes(const QString& sql);

} // namespace platform
