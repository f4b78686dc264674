// Mode 1 of the report dialog: the annex tables 附表1—6 of the section the picker chose, for
// one month. Three passes, by ship type, by length class and by type × length class, each
// rebuild the month's whole-day and per-slot rows of their table through the statistics
// window's run plans and then write the pass's sheets; a sheet of another observation type
// keeps the template's content.
#pragma once

#include "reports/windows/tfrmtjbb_month.h"

namespace reports {

class AnnexReportMode : public MonthReportMode {
public:
    AnnexReportMode();
    void prepare(TFrmTjbb& dialog) override;

protected:
    void fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& dialog) override;
};

} // namespace reports
