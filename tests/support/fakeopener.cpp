/*
 * Stands in for the desktop's opener programs with shell scripts in a temporary folder, which
 * append each call to calls.log and exit with a set status. While the object lives that folder is
 * the whole PATH; the destructor puts the saved PATH back. TemporaryFolderScope does the same for
 * TMPDIR, restoring or unsetting it afterwards.
 */
#include "fakeopener.h"

#include "platform/desktop.h"

#include <QFile>
#include <QtGlobal>

namespace testing {

namespace {
QString log(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("calls.log"));
}
} // namespace

FakeOpenerProgram::FakeOpenerProgram(const QStringList& names, int exitStatus, int runSeconds)
    : m_path(qgetenv("PATH")) {
    if (!m_dir.isValid())
        qFatal("cannot create the fake opener's folder");
    const QString wait =
        runSeconds > 0 ? QStringLiteral("/bin/sleep %1\n").arg(runSeconds) : QString();
    for (const QString& name : names) {
        QFile script(m_dir.filePath(name));
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake opener");
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s %s\\n' \"${0##*/}\" \"$*\" >> '%1'\n"
                                    "%2exit %3\n")
                         .arg(log(m_dir), wait, QString::number(exitStatus))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(m_dir.path()));
    // An empty opener function removes any that a test installed, so the program's own routine
    // runs the scripts.
    platform::setDesktopOpener({});
}

FakeOpenerProgram::~FakeOpenerProgram() {
    qputenv("PATH", m_path);
}

QStringList FakeOpenerProgram::calls() const {
    QFile file(log(m_dir));
    // Before any call the log file does not exist, and an empty list is returned.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TemporaryFolderScope::TemporaryFolderScope()
    : m_previous(qgetenv("TMPDIR")), m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR")) {
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

TemporaryFolderScope::~TemporaryFolderScope() {
    if (m_hadPrevious)
        qputenv("TMPDIR", m_previous);
    else
        qunsetenv("TMPDIR");
}

} // namespace testing
