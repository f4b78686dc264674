/*
 * Forks a child to run test work that may end itself with SIGKILL, and reads the wait status to
 * tell killed, finished and failed apart; leaveHotJournal uses it to stop a database writer in the
 * middle of its transaction.
 */
#include "killedchild.h"

#include "platform/database.h"

#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testing {

void killHere() {
    raise(SIGKILL);
    _exit(1);
}

ChildEnd runInKilledChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            // _exit rather than exit, so the child runs no atexit handlers or static destructors
            // over state it copied from the parent.
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Any other signal, or any nonzero exit code, counts as Failed.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

bool leaveHotJournal(const QString& file) {
    const ChildEnd end = runInKilledChild([&] {
        platform::DbConnection db(QStringLiteral("killed-writer"));
        db.pointAt(file);
        db.exec("pragma cache_size = 2");
        platform::DbTransaction transaction(db);
        db.exec("update t_yhxx set Dmmc = 'killed'");
        db.exec("update t_qvclgcb set gcdm = 'killed'");
        killHere();
    });
    return end == ChildEnd::Killed && QFileInfo(file + "-journal").size() > 0;
}

} // namespace testing
