// The reporting-unit header t_PrintInfo: its single row in the registry database (summary
// tables 综合1—3) or in the summary database (survey tables 综合5—6), the checks of the
// header editor and the storing of the row.
#pragma once

#include "platform/database.h"

#include <QString>
#include <optional>

namespace reports {

struct PrintInfo {
    QString Lrdw;  // reporting unit
    QString dwfzr; // head of the unit
    QString tjfzr; // head of statistics
    QString lrr;   // who fills in the form
    QString lxdh;  // telephone
};

// The first row, when the table holds one.
std::optional<PrintInfo> readPrintInfo(platform::DbConnection& db);

// The first failing check of the editor's values (trimmed first; lengths in GBK bytes): the
// edit it concerns (0 Lrdw … 4 lxdh) and its message.
struct PrintInfoFault {
    int field = -1;
    QString message;
};
std::optional<PrintInfoFault> checkPrintInfo(const PrintInfo& values);
PrintInfo trimmed(const PrintInfo& values);

// Inserts the row (id 1) into an empty table, otherwise updates every row.
void storePrintInfo(platform::DbConnection& db, const PrintInfo& values);

} // namespace reports
