// A temporary program folder holding fresh copies of the shipped files.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace testing {

class ProgramFolder {
public:
    // Copies Data.dll and zhtj.mdb unless told to start empty.
    explicit ProgramFolder(bool withShippedFiles = true);
    // The folder with a trailing '/'.
    QString path() const;
    QString file(const QString& name) const { return path() + name; }
    // Copies a shipped file (Data.dll, zhtj.mdb, a template) into the folder under a name.
    void addShipped(const QString& shippedName, const QString& asName = QString()) const;
    // Creates a section database as the program would: a copy of the template.
    void addSection(const QString& name) const;
    void touch(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

QString shippedFile(const QString& name);

// Makes SQLite read a database file but refuse every write to it, as it refuses a file it may
// not write: its header asks for a newer writer. Permission bits would not stop a test run as
// root. False when the file cannot be changed.
bool refuseWrites(const QString& databaseFile);

// Sets the program clock to a fixed time for the lifetime of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at);
    ~FixedClock();
    void set(const QDateTime& at) { m_at = at; }

private:
    QDateTime m_at;
};

} // namespace testing
