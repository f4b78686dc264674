// Commit-on-every-exit transaction of a statistics routine.
#include "statistics/routinetransaction.h"

#include "platform/database.h"

namespace statistics {

RoutineTransaction::RoutineTransaction(platform::DbConnection& connection) : m_db(connection) {
    // A caller's own transaction is joined, never committed here.
    if (!m_db.inTransaction()) {
        m_db.beginTransaction();
        m_open = true;
    }
}

RoutineTransaction::~RoutineTransaction() {
    if (!m_open)
        return;
    try {
        m_db.commit();
    } catch (...) {
        m_db.rollback();
    }
}

void RoutineTransaction::commit() {
    if (!m_open)
        return;
    m_open = false;
    try {
        m_db.commit();
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

} // namespace statistics
