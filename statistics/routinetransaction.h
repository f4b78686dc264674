// Groups the writes of one statistics routine, or of a whole run of routines, into one
// transaction to spare a commit per statement. It commits on every exit, errors included, so
// the rows written before an error stay, exactly as if each statement had committed on its own.
#pragma once

namespace platform {
class DbConnection;
}

namespace statistics {

class RoutineTransaction {
public:
    explicit RoutineTransaction(platform::DbConnection& connection);
    ~RoutineTransaction();
    RoutineTransaction(const RoutineTransaction&) = delete;
    RoutineTransaction& operator=(const RoutineTransaction&) = delete;
    // Commits now and reports a failed commit.
    void commit();

private:
    platform::DbConnection& m_db;
    bool m_open = false;
};

} // namespace statistics
