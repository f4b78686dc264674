// A plain SQLite connection for building a copy of a section database: the new file as "main",
// the section database attached as "src". Every failure throws platform::DbError naming the
// section file, never the copy.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace exchange {

class CopyConnection {
public:
    CopyConnection(const QString& copyFile, const QString& sectionFile);
    ~CopyConnection();
    CopyConnection(const CopyConnection&) = delete;
    CopyConnection& operator=(const CopyConnection&) = delete;

    sqlite3* handle() const { return m_handle; }
    // Calls `step` about every 50 ms while a statement works, so that a window can repaint in
    // the middle of a long one.
    void callWhileWorking(std::function<void()> step);
    [[noreturn]] void fail() const;

    void run(const QString& sql, const QVariantList& values = {}) const;
    qint64 number(const QString& sql, const QVariantList& values = {}) const;
    QStringList texts(const QString& sql, const QVariantList& values = {}) const;

private:
    static int progress(void* connection);

    sqlite3* m_handle = nullptr;
    QString m_sectionName;
    std::function<void()> m_step;
    QElapsedTimer m_sinceStep;
};

// A prepared statement that can run again with other values.
class CopyStatement {
public:
    CopyStatement(const CopyConnection& db, const QString& sql, const QVariantList& values = {});
    ~CopyStatement();
    CopyStatement(const CopyStatement&) = delete;
    CopyStatement& operator=(const CopyStatement&) = delete;

    // Starts the statement again with `values` for :0, :1 ...
    void rebind(const QVariantList& values);
    bool next();
    QString text(int i) const;
    qint64 integer(int i) const;

private:
    const CopyConnection& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace exchange
