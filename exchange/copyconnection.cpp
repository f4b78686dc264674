/*
 * Opens a new SQLite file with the section database attached as "src" and runs statements against
 * both through its own wrapper. CopyStatement prepares against the connection's handle, binds
 * values to the named parameters :0, :1 and so on, steps, and reads columns; run, number and texts
 * are one-statement shortcuts built on it. Any SQLite failure from either type goes through
 * CopyConnection::fail, which throws a DbError naming only the section file. A statement keeps a
 * reference to its connection, so it must be destroyed before the connection is. An optional step
 * callback runs from SQLite's progress handler during long statements.
 */
#include "exchange/copyconnection.h"

#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <sqlite3.h>

namespace exchange {

CopyConnection::CopyConnection(const QString& copyFile, const QString& sectionFile)
    : m_sectionName(QFileInfo(sectionFile).fileName()) {
    // sqlite3_open_v2 usually hands back a handle even when it fails, and the attach can throw
    // after a good open. The destructor does not run when a constructor throws, so the handle is
    // closed here; sqlite3_close accepts null.
    try {
        if (sqlite3_open_v2(QFile::encodeName(copyFile).constData(), &m_handle,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail();
        // The path goes in as a bound value, so quotes or blanks in it need no escaping.
        run(QStringLiteral("attach database :0 as src"), {sectionFile});
    } catch (...) {
        sqlite3_close(m_handle);
        throw;
    }
}

CopyConnection::~CopyConnection() {
    sqlite3_close(m_handle);
}

void CopyConnection::callWhileWorking(std::function<void()> step) {
    m_step = std::move(step);
    // Restarting the clock makes the first call come about 50 ms from now; an empty step passes 0
    // to SQLite, which removes the handler.
    m_sinceStep.start();
    // A check of the clock every few thousand instructions costs nothing measurable.
    sqlite3_progress_handler(m_handle, m_step ? 4000 : 0, &CopyConnection::progress, this);
}

int CopyConnection::progress(void* connection) {
    auto* self = static_cast<CopyConnection*>(connection);
    // SQLite calls this every 4000 instructions, but the step runs only once 50 ms have passed; a
    // nonzero return would interrupt the statement.
    if (self->m_sinceStep.elapsed() >= 50) {
        self->m_step();
        self->m_sinceStep.start();
    }
    return 0; // go on
}

void CopyConnection::fail() const {
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(m_handle)),
                          QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(m_handle)));
    throw platform::DbError(QStringLiteral("无法从数据库文件“%1”生成上报数据：%2")
                                .arg(m_sectionName, platform::databaseFailureCause(error)));
}

void CopyConnection::run(const QString& sql, const QVariantList& values) const {
    // Steps once only: a writing statement finishes in that step, and rows after the first are
    // never read.
    CopyStatement(*this, sql, values).next();
}

qint64 CopyConnection::number(const QString& sql, const QVariantList& values) const {
    CopyStatement s(*this, sql, values);
    // A statement that yields no row gives 0.
    return s.next() ? s.integer(0) : 0;
}

QStringList CopyConnection::texts(const QString& sql, const QVariantList& values) const {
    QStringList out;
    CopyStatement s(*this, sql, values);
    while (s.next())
        out.append(s.text(0));
    return out;
}

CopyStatement::CopyStatement(const CopyConnection& db, const QString& sql,
                             const QVariantList& values)
    : m_db(db) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        db.fail();
    rebind(values);
}

CopyStatement::~CopyStatement() {
    sqlite3_finalize(m_stmt);
}

void CopyStatement::rebind(const QVariantList& values) {
    // The reset lets a statement that has already stepped run again; a parameter not in `values`
    // keeps its earlier binding.
    sqlite3_reset(m_stmt);
    // :0, :1 ... are named parameters to SQLite: a name used twice is one parameter.
    for (int i = 0; i < values.size(); ++i) {
        const int slot =
            sqlite3_bind_parameter_index(m_stmt, QByteArray(":" + QByteArray::number(i)));
        // Index 0 means the statement has no such name, so a list may carry more values than the
        // SQL uses.
        if (slot == 0)
            continue;
        const QVariant& v = values[i];
        if (v.isNull()) {
            sqlite3_bind_null(m_stmt, slot);
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` ends with this block.
            sqlite3_bind_text(m_stmt, slot, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(m_stmt, slot, v.toLongLong());
        }
    }
}

bool CopyStatement::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_db.fail();
    return rc == SQLITE_ROW;
}

QString CopyStatement::text(int i) const {
    // Passing the byte count keeps text with embedded zero bytes whole; a NULL column gives a null
    // pointer and 0 bytes, so an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                             sqlite3_column_bytes(m_stmt, i));
}

qint64 CopyStatement::integer(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}

} // namespace exchange
