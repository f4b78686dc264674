// Runs work in a forked child process that may kill itself with SIGKILL at a point the work
// chooses, as a crash or kill -9 would stop the program there: no destructor, no rollback, no
// file closed in order. The child opens its own database connections; it never uses one that
// the parent opened.
#pragma once

#include <functional>

namespace testing {

// Kills the calling process at once.
[[noreturn]] void killHere();

// How the child ended.
enum class ChildEnd { Killed, Finished, Failed };

// Forks, runs work in the child and waits for it. Finished when the work returned, Failed
// when it threw.
ChildEnd runInKilledChild(const std::function<void()>& work);

} // namespace testing
