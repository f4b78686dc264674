// A section database in a temporary program folder, filled row by row for the statistics tests.
#pragma once

#include "platform/database.h"
#include "programfolder.h"
#include "statistics/statisticsengine.h"

#include <QString>

namespace testing {

class StatisticsSection {
public:
    // A main-stream section: ship-type set 1 (9 types), length-class set 1 (codes 1..5).
    StatisticsSection();

    // A task starting at `date` slot 1 and lasting `days` days.
    void addTask(const QString& date, int days, int startSlot = 1);
    void addRecords(const QString& date, int sddm, const QString& hxmc, int cxdm, int cddm,
                    int count);
    // Deletes the rows a period's run rebuilds: whole day (sddm 0) or every slot.
    void clear(const QString& key, bool slotRows = false);

    // One value of a statistics table; the condition is written into the statement.
    double value(const QString& table, const QString& column, const QString& where);
    int count(const QString& table, const QString& where = "1 = 1");

    platform::DbConnection db{"section"};
    statistics::StatisticsEngine engine{db, 1, 1};

private:
    ProgramFolder m_folder;
};

} // namespace testing
