// Database layer over Qt's QSQLITE driver. Connections register mid() on every open so the
// statements of the old dialect run unchanged.
#include "platform/database.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <cerrno>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace platform {

namespace {

// mid(text, start, length): characters from the 1-based start, as the old dialect had it.
void sqlMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL text argument gives NULL, so mid() of a missing value stays missing rather than
    // becoming empty text.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(raw, sqlite3_value_bytes(argv[0]));
    // A start below 1 is raised to 1, and positions count QString characters, not bytes:
    // mid('abcdef', 2, 3) takes text.mid(1, 3), giving 'bcd'.
    const qsizetype start = std::max<qsizetype>(1, sqlite3_value_int64(argv[1]));
    // With only two arguments the length is -1, which QString::mid reads as "to the end"; a
    // negative third argument is raised to 0 and gives empty text.
    const qsizetype length = argc > 2 ? std::max<qsizetype>(0, sqlite3_value_int64(argv[2])) : -1;
    const QByteArray out = text.mid(start - 1, length).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `out` is destroyed
    // when this function returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void registerFunctions(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // For the QSQLITE driver the handle variant holds a sqlite3 pointer, so its data is read as a
    // pointer to that pointer.
    auto* sqlite = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(QStringLiteral("数据库连接无效"));
    // Each registration covers one fixed argument count, so mid is registered once for two
    // arguments and once for three.
    for (int argc : {2, 3})
        sqlite3_create_function_v2(sqlite, "mid", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sqlMid, nullptr, nullptr, nullptr);
}

// Prefers SQLite's own message and falls back to the driver's text when SQLite gave none.
QString driverText(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

// A file removed or renamed while the program had it open: SQLite goes on reading the old
// copy and refuses the next write as read-only, which is not what the user has to mend.
const QString kFileGone = QStringLiteral("数据库文件已被移走或删除");

// Gives a cause the user can act on, or nullopt when the error is not one the program names. The
// extended code SQLITE_READONLY_DBMOVED is tested first because it shares its low byte with
// SQLITE_READONLY. `code & 0xff` reduces other extended codes to their primary code. A code that
// is not a number picks -1 and reaches the default case.
std::optional<QString> knownCause(const QSqlError& error) {
    bool numbered = false;
    const int code = error.nativeErrorCode().toInt(&numbered);
    if (numbered && code == SQLITE_READONLY_DBMOVED)
        return kFileGone;
    switch (numbered ? code & 0xff : -1) {
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件或其所在文件夹只读，不能写入");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库文件正被其他程序使用，请稍后再试");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满");
    case SQLITE_IOERR:
        return QStringLiteral("磁盘读写出错");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("文件不是本程序的数据库文件，或已损坏");
    case SQLITE_CANTOPEN:
        return QStringLiteral("没有读写权限，或所在文件夹不能访问");
    case SQLITE_CONSTRAINT:
        // Unique and primary-key violations are recognised by their extended code, or by the
        // message when only the primary code arrived; other constraint failures get no named
        // cause.
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ||
            driverText(error).startsWith(QLatin1String("UNIQUE constraint failed")))
            return QStringLiteral("已有关键字相同的记录");
        break;
    case SQLITE_ERROR: {
        // Captures the table name, up to the first whitespace, from SQLite's "no such table: name"
        // message.
        static const QRegularExpression missingTable(QStringLiteral("^no such table: (\\S+)"));
        if (const QRegularExpressionMatch m = missingTable.match(driverText(error)); m.hasMatch())
            return QStringLiteral("数据库中缺少表“%1”").arg(m.captured(1));
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

// True only when nothing is found under the name; a folder that cannot be searched is not
// taken for a missing file.
bool fileIsGone(const QString& path) {
    struct stat info;
    // ENOTDIR also counts as gone, because a path component is no longer a folder; errors such as
    // EACCES give false.
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
}

// Whatever SQLite made of it, a failure on a file that is no longer there is told as that.
DbError databaseFileFailure(const QSqlDatabase& db, const QString& cause) {
    // Only the file's name, not its folder, appears in the message.
    return DbError(QStringLiteral("数据库文件“%1”读写失败：%2")
                       .arg(QFileInfo(db.databaseName()).fileName(),
                            fileIsGone(db.databaseName()) ? kFileGone : cause));
}

DbError driverError(const QString& whatFailed, const QSqlError& error) {
    return DbError(whatFailed + QStringLiteral("：") + databaseFailureCause(error));
}

// Appends a process-wide counter, so "main" becomes "main#0", then "main#1", and two DbConnections
// given the same name never share a Qt connection.
QString uniqueName(const QString& name) {
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Rewrites the :N placeholders, prepares, binds the values in their order of appearance and runs
// the statement, throwing a DbError on any failure.
QSqlQuery prepared(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    const BoundStatement bound = bindPositional(sql, params);
    QSqlQuery query(db);
    // Rows are read in order and once: Qt keeps no second copy of the rows read.
    query.setForwardOnly(true);
    // A statement the database cannot even read is the program's fault, not the file's,
    // unless the file itself is the cause (no database, damaged, a table missing).
    if (!query.prepare(bound.sql)) {
        if (const std::optional<QString> cause = knownCause(query.lastError()))
            throw databaseFileFailure(db, *cause);
        throw driverError(QStringLiteral("数据库语句有误"), query.lastError());
    }
    for (const QVariant& v : bound.values)
        query.addBindValue(v);
    // Execution failures always go through databaseFailure, so a file that vanished is reported as
    // gone whatever SQLite said.
    if (!query.exec())
        throw databaseFailure(db, query.lastError());
    return query;
}

} // namespace

DbError::DbError(const QString& message) : std::runtime_error(message.toStdString()) {}

DbError databaseFailure(const QSqlDatabase& db, const QSqlError& error) {
    return databaseFileFailure(db, databaseFailureCause(error));
}

QString databaseFailureCause(const QSqlError& error) {
    return knownCause(error).value_or(
        QStringLiteral("数据库报告错误（%1）").arg(driverText(error)));
}

// Embedded quotes are doubled, so a"b becomes "a""b".
QString quotedSqlName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Replaces each :N outside quotes with ? and appends params[N] to values, so a placeholder used
// twice binds twice. For example, "x = :1 and y = ':0'" with params {a, b} gives "x = ? and y =
// ':0'" with values {b}.
BoundStatement bindPositional(const QString& sql, const QVariantList& params) {
    BoundStatement out;
    out.sql.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quoted string, a quoted name or a [bracketed] name, every character is copied
        // up to the closing one; a doubled quote closes and reopens the quote, so it is copied
        // unchanged.
        if (!quote.isNull()) {
            out.sql += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1].isDigit() &&
                   (i == 0 || !isIdentChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j].isDigit())
                ++j;
            const int index = sql.mid(i + 1, j - i - 1).toInt();
            // Only digits follow the colon, so the index is never negative; an index past the
            // parameter list throws.
            if (index >= params.size())
                throw DbError(QStringLiteral("缺少参数 :%1").arg(index));
            out.values.append(params[index]);
            out.sql += u'?';
            // i is set to the last digit, so the loop's ++i continues with the character after the
            // placeholder.
            i = j - 1;
            continue;
        }
        out.sql += c;
    }
    return out;
}

QString translateSchemaTypes(const QString& sql) {
    static const QRegularExpression schema(QStringLiteral("^\\s*(create|alter)\\s+table\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only CREATE TABLE and ALTER TABLE statements are changed; every other statement is returned
    // as it is.
    if (!schema.match(sql).hasMatch())
        return sql;
    static const QRegularExpression memo(QStringLiteral("\\bmemo\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression varchar(QStringLiteral("\\bvarchar\\s*\\(\\s*\\d+\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(memo, QStringLiteral("TEXT"));
    // varchar(n) columns become TEXT COLLATE NOCASE, so they compare without regard to letter
    // case.
    out.replace(varchar, QStringLiteral("TEXT COLLATE NOCASE"));
    return out;
}

DbConnection::DbConnection(QString name) : m_name(uniqueName(name)) {}

DbConnection::~DbConnection() {
    {
        // The QSqlDatabase copy lives in its own scope so it is destroyed before removeDatabase,
        // which Qt expects when it removes a connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::pointAt(const QString& path) {
    // Closes the current connection first, so the next database() call opens the new file.
    disconnect();
    m_file = path;
}

bool DbConnection::connected() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void DbConnection::disconnect() {
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // Rolls back an open transaction before closing; the Qt connection stays registered so
    // database() can reopen it.
    if (m_inTransaction)
        db.rollback();
    m_inTransaction = false;
    db.close();
}

QSqlDatabase DbConnection::database() {
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            return db;
    }
    if (m_file.isEmpty())
        throw DbError(QStringLiteral("数据库连接未指定文件"));
    // The file must already exist; opening a missing path with SQLite would create an empty
    // database there.
    if (!QFileInfo(m_file).isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”").arg(m_file));
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_file);
    if (!db.open())
        throw driverError(QStringLiteral("无法打开数据库文件“%1”").arg(m_file), db.lastError());
    // mid() is registered on every open, since functions belong to the sqlite3 handle and each
    // reopen can give a new one.
    registerFunctions(db);
    return db;
}

int DbConnection::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery query = prepared(database(), translateSchemaTypes(sql), params);
    return query.numRowsAffected();
}

// Reports false for any exception, not only database failures.
bool DbConnection::tryExec(const QString& sql) noexcept {
    try {
        exec(sql);
        return true;
    } catch (...) {
        return false;
    }
}

void DbConnection::beginTransaction() {
    QSqlDatabase db = database();
    if (!db.transaction())
        throw databaseFailure(db, db.lastError());
    // The flag is set only after begin succeeds, so rollback and disconnect undo only what was
    // actually started.
    m_inTransaction = true;
}

void DbConnection::commit() {
    QSqlDatabase db = database();
    if (!db.commit())
        throw databaseFailure(db, db.lastError());
    m_inTransaction = false;
}

void DbConnection::rollback() noexcept {
    if (!m_inTransaction)
        return;
    // The flag is cleared before the call, and the database is never reopened here, so this can
    // run from a destructor without throwing.
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).rollback();
}

bool DbConnection::hasColumn(const QString& table, const QString& column) {
    DbQuery q(*this,
              QStringLiteral("select count(*) from pragma_table_info(:0) where name = :1 "
                             "collate nocase"),
              {table, column});
    return q.next() && q.integer(0) > 0;
}

bool DbConnection::hasTable(const QString& table) {
    DbQuery q(*this,
              QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = "
                             ":0 collate nocase"),
              {table});
    return q.next() && q.integer(0) > 0;
}

DbTransaction::DbTransaction(DbConnection& connection) : m_connection(connection) {
    m_connection.beginTransaction();
}

DbTransaction::~DbTransaction() {
    // If commit() threw, m_done is still false, so the destructor rolls the transaction back.
    if (!m_done)
        m_connection.rollback();
}

void DbTransaction::commit() {
    m_connection.commit();
    m_done = true;
}

DbQuery::DbQuery(DbConnection& connection) : m_connection(connection) {}

DbQuery::DbQuery(DbConnection& connection, const QString& sql, const QVariantList& params)
    : m_connection(connection) {
    open(sql, params);
}

void DbQuery::open(const QString& sql, const QVariantList& params) {
    // Unlike exec(), open() sends the statement without translating schema types.
    m_query = prepared(m_connection.database(), sql, params);
}

bool DbQuery::next() {
    if (m_query.next())
        return true;
    // The end of the rows, or a failure while reading them (a busy or failing file).
    if (m_query.lastError().isValid())
        throw databaseFailure(m_connection.database(), m_query.lastError());
    return false;
}

bool DbQuery::first() {
    // A forward-only result goes back to its start by running the statement again.
    if (m_query.at() != QSql::BeforeFirstRow && !m_query.exec())
        throw databaseFailure(m_connection.database(), m_query.lastError());
    return next();
}

bool DbQuery::locate(const QString& column, const QString& text) {
    if (!first())
        return false;
    // Starts from the first row and stops at the first match, leaving the query on that row;
    // values are compared as text.
    do {
        if (asText(value(column)) == text)
            return true;
    } while (m_query.next());
    return false;
}

QVariant DbQuery::value(const QString& column) const {
    const QSqlRecord record = m_query.record();
    const int position = record.indexOf(column);
    if (position < 0)
        throw DbError(QStringLiteral("查询中没有字段“%1”").arg(column));
    return m_query.value(position);
}

QVariant DbQuery::value(int position) const {
    return m_query.value(position);
}

// NULL becomes a null QString instead of whatever text toString() would give.
QString DbQuery::asText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace platform
