// Transaction of a statistics routine or run.
#include "statistics/routinetransaction.h"

#include "platform/database.h"

namespace statistics {

RoutineTransaction::RoutineTransaction(platform::DbConnection& connection, OnError onError)
    : m_db(connection), m_onError(onError) {
    // A caller's own transaction is joined, never ended here.
    if (!m_db.inTransaction()) {
        m_db.beginTransaction();
        m_open = true;
    }
}

RoutineTransaction::~RoutineTransaction() {
    if (!m_open)
        return;
    // Still open means left by an error, as every run commits on success: a run forgets
    // what it wrote, a routine keeps it.
    if (m_onError == OnError::RollBack) {
        m_db.rollback();
        return;
    }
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
