// Database layer over Qt's QSQLITE driver. Connections register mid() on every open so the
// statements of the old dialect run unchanged.
#include "platform/database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace platform {

namespace {

// mid(text, start, length): characters from the 1-based start, as the old dialect had it.
void sqlMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(raw, sqlite3_value_bytes(argv[0]));
    const qsizetype start = std::max<qsizetype>(1, sqlite3_value_int64(argv[1]));
    const qsizetype length = argc > 2 ? std::max<qsizetype>(0, sqlite3_value_int64(argv[2])) : -1;
    const QByteArray out = text.mid(start - 1, length).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void registerFunctions(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    auto* sqlite = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(QStringLiteral("数据库连接无效"));
    for (int argc : {2, 3})
        sqlite3_create_function_v2(sqlite, "mid", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sqlMid, nullptr, nullptr, nullptr);
}

// The driver's own text (English, technical) follows a sentence saying what failed.
DbError driverError(const QString& whatFailed, const QSqlError& error) {
    return DbError(whatFailed + QStringLiteral("：") + error.text());
}

QString uniqueName(const QString& name) {
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

QSqlQuery prepared(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    const BoundStatement bound = bindPositional(sql, params);
    QSqlQuery query(db);
    // Rows are read in order and once: Qt keeps no second copy of the rows read.
    query.setForwardOnly(true);
    if (!query.prepare(bound.sql))
        throw driverError(QStringLiteral("数据库语句有误"), query.lastError());
    for (const QVariant& v : bound.values)
        query.addBindValue(v);
    if (!query.exec())
        throw driverError(QStringLiteral("数据库语句执行失败"), query.lastError());
    return query;
}

} // namespace

DbError::DbError(const QString& message) : std::runtime_error(message.toStdString()) {}

BoundStatement bindPositional(const QString& sql, const QVariantList& params) {
    BoundStatement out;
    out.sql.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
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
            if (index >= params.size())
                throw DbError(QStringLiteral("缺少参数 :%1").arg(index));
            out.values.append(params[index]);
            out.sql += u'?';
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
    if (!schema.match(sql).hasMatch())
        return sql;
    static const QRegularExpression memo(QStringLiteral("\\bmemo\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression varchar(QStringLiteral("\\bvarchar\\s*\\(\\s*\\d+\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(memo, QStringLiteral("TEXT"));
    out.replace(varchar, QStringLiteral("TEXT COLLATE NOCASE"));
    return out;
}

DbConnection::DbConnection(QString name) : m_name(uniqueName(name)) {}

DbConnection::~DbConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::pointAt(const QString& path) {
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
    if (!QFileInfo(m_file).isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”").arg(m_file));
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_file);
    if (!db.open())
        throw driverError(QStringLiteral("无法打开数据库文件“%1”").arg(m_file), db.lastError());
    registerFunctions(db);
    return db;
}

int DbConnection::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery query = prepared(database(), translateSchemaTypes(sql), params);
    return query.numRowsAffected();
}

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
        throw driverError(QStringLiteral("数据库事务无法开始"), db.lastError());
    m_inTransaction = true;
}

void DbConnection::commit() {
    QSqlDatabase db = database();
    if (!db.commit())
        throw driverError(QStringLiteral("数据库事务无法提交"), db.lastError());
    m_inTransaction = false;
}

void DbConnection::rollback() noexcept {
    if (!m_inTransaction)
        return;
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

DbTransaction::DbTransaction(DbConnection& connection) : m_connection(connection) {
    m_connection.beginTransaction();
}

DbTransaction::~DbTransaction() {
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
    m_query = prepared(m_connection.database(), sql, params);
}

bool DbQuery::next() {
    return m_query.next();
}

bool DbQuery::first() {
    // A forward-only result goes back to its start by running the statement again.
    if (m_query.at() != QSql::BeforeFirstRow && !m_query.exec())
        throw driverError(QStringLiteral("数据库语句执行失败"), m_query.lastError());
    return m_query.next();
}

bool DbQuery::locate(const QString& column, const QString& text) {
    if (!first())
        return false;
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

QString DbQuery::asText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace platform
