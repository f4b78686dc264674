// Runs work in a forked child process that may kill itself with SIGKILL at a point the work
// chooses, as a crash or kill -9 would stop the program there: no destructor, no rollback, no
// file closed in order. The child opens its own database connections; it never uses one that
// the parent opened.
#pragma once

#include <QString>

#include <functional>

namespace testing {

// Kills the calling process at once.
[[noreturn]] void killHere();

// How the child ended.
enum class ChildEnd { Killed, Finished, Failed };

// Forks, runs work in the child and waits for it. Finished when the work returned, Failed
// when it threw.
ChildEnd runInKilledChild(const std::function<void()>& work);

// Leaves the database file as a writer killed inside its transaction leaves it: every record
// changed with so small a cache that the changed pages reached the file, and beside it the hot
// journal holding the old pages. True when the writer was killed and the journal is there.
bool leaveHotJournal(const QString& file);

} // namespace testing
