#include "killedchild.h"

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
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

} // namespace testing
