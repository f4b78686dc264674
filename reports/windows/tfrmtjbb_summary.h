// Mode 2 of the report dialog: the summary tables 综合1—3 over every initialised section for
// one month, written by the summary writer with the hidden window's statistics routines on
// the section connection, which the run leaves on the last section it visited.
#pragma once

#include "reports/windows/tfrmtjbb_month.h"

namespace reports {

class SummaryReportMode : public MonthReportMode {
public:
    SummaryReportMode();
    void prepare(TFrmTjbb& dialog) override;
    bool headerMissing() override;

protected:
    void fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& dialog) override;
};

} // namespace reports
