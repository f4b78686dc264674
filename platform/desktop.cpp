/*
 * Hands a file or address to the desktop's opener program and judges from the program's exit
 * whether the file really opened. `openWithDesktop` uses an opener installed through
 * `setDesktopOpener` when there is one, and otherwise runs the command found by
 * `desktopOpenerCommand` through `openWithCommand`. `openWithCommand` waits a limited time. A
 * program still running after that wait is left alive on purpose and counts as opened.
 * `openSavedFile` turns a failed open into the notice shown to the user.
 */
#include "platform/desktop.h"

#include <QDir>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {
// A function-local static holds the installed opener, so it exists before its first use and is
// shared by every call.
std::function<bool(const QUrl&)>& installed() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}
} // namespace

bool openWithDesktop(const QUrl& url) {
    // An empty std::function tests false, so clearing the opener brings back the desktop's
    // program.
    return installed() ? installed()(url) : openWithCommand(desktopOpenerCommand(), url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> opener) {
    installed() = std::move(opener);
}

// gio is looked for first and xdg-open only when gio is missing; both are searched on PATH.
QStringList desktopOpenerCommand() {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty())
        return {gio, QStringLiteral("open")};
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return {xdgOpen};
    return {};
}

bool openWithCommand(const QStringList& command, const QUrl& url,
                     std::chrono::milliseconds patience) {
    if (command.isEmpty())
        return false;
    // Not owned by anyone: destroying a QProcess kills its program, which may be the
    // spreadsheet program the user is now working in.
    auto* process = new QProcess;
    process->setProgram(command.first());
    // A local file is passed as a plain path and any other address as its fully encoded URL text,
    // after the command's own leading arguments.
    process->setArguments(command.mid(1) << (url.isLocalFile() ? url.toLocalFile()
                                                               : url.toString(QUrl::FullyEncoded)));
    // Input and output go to the null device so that the opener can never wait on this program's
    // terminal; its error output is still forwarded.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    // This is false both when the wait runs out and when the program never started; the state
    // check below tells the two apart. With the default patience this waits 4000 ms.
    if (process->waitForFinished(int(patience.count()))) {
        const bool opened =
            process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    if (process->state() == QProcess::NotRunning) { // it could not start
        delete process;
        return false;
    }
    // The process deletes itself once its program ends, so the still-running opener is neither
    // killed nor leaked.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

QString openSavedFile(const QString& what, const QString& path) {
    if (openWithDesktop(QUrl::fromLocalFile(path)))
        return {};
    return QStringLiteral("%1已保存为“%2”，但无法用电子表格程序打开。")
        .arg(what, QDir::toNativeSeparators(path));
}

} // namespace platform
