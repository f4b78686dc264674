// The desktop's opener programs replaced for a test: scripts of the given names (gio,
// xdg-open) alone on PATH, which write down every call and end with the given status, as the
// real ones do when no program takes the file. The program's own opener routine runs: any
// opener function a test installed is removed.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

namespace testing {

class FakeOpenerProgram {
public:
    // No names: no opener program on PATH at all. A positive `runSeconds` keeps the scripts
    // running that long before they end.
    FakeOpenerProgram(const QStringList& names, int exitStatus, int runSeconds = 0);
    ~FakeOpenerProgram();
    FakeOpenerProgram(const FakeOpenerProgram&) = delete;
    FakeOpenerProgram& operator=(const FakeOpenerProgram&) = delete;

    // Each call: the program's name and its arguments, joined by spaces.
    QStringList calls() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// Points the temporary folder (TMPDIR) at a fresh folder of the test's own for its lifetime.
class TemporaryFolderScope {
public:
    TemporaryFolderScope();
    ~TemporaryFolderScope();
    TemporaryFolderScope(const TemporaryFolderScope&) = delete;
    TemporaryFolderScope& operator=(const TemporaryFolderScope&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace testing
