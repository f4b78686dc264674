// Groups the writes of one statistics routine, or of a whole run of routines, into one
// transaction to spare a commit per statement. A routine's own transaction commits on every
// exit, errors included, so that a caller without a run sees the rows written before an error
// stay, exactly as if each statement had committed on its own. A run's transaction is rolled
// back unless committed, so a failed run keeps the stored results it was to replace.
#pragma once

namespace platform {
class DbConnection;
}

namespace statistics {

class RoutineTransaction {
public:
    enum class OnError { Commit, RollBack };
    explicit RoutineTransaction(platform::DbConnection& connection,
                                OnError onError = OnError::Commit);
    ~RoutineTransaction();
    RoutineTransaction(const RoutineTransaction&) = delete;
    RoutineTransaction& operator=(const RoutineTransaction&) = delete;
    // Commits now and reports a failed commit.
    void commit();

private:
    platform::DbConnection& m_db;
    bool m_open = false;
    OnError m_onError;
};

} // namespace statistics
