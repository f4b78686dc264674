// The per-task select of the statistics routines over the record view t_qvclgcbTJ.
#pragma once

#include "observation/taskwindow.h"

#include <QString>
#include <QStringList>

namespace statistics {

struct TaskSelect {
    observation::TaskWindow window;
    int sddm = 0;       // 0 the whole day, else only this slot
    bool byDate = true; // month routines group by the record date first
    QStringList groupColumns;
    bool upOnly = false; // hxmc = '上水'
    bool withStandard = true;
    // Beside the sums, their parts over the records with hxmc = '上水': the up pass read in
    // the same scan as the through pass.
    bool withUp = false;
};

// Columns: the grouping columns (gcrq first when byDate), the natural sum n (of 记录数), when
// asked the standard sum s (of 记录数 x cdstd), and with withUp the up sums nu and su. Dates
// are checked before they are quoted.
QString taskSelectSql(const TaskSelect& select);

} // namespace statistics
