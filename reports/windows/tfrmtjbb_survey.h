// Mode 3 of the report dialog: the survey tables 综合报表5—6 of one year from the summary
// database. The hidden survey entry window (Tag 0) lives as long as the dialog and lends its
// summary connection to the year list and the run. The run shows no progress bar and lets no
// events run; it is in progress from the confirmed save dialog until the workbook has been
// handed to the desktop, or until its error.
#pragma once

#include "reports/windows/tfrmtjbb_mode.h"

#include <memory>

class TFrmLuru;

namespace reports {

class SurveyReportMode : public ReportMode {
public:
    SurveyReportMode();
    ~SurveyReportMode() override;
    void prepare(TFrmTjbb& dialog) override;
    bool headerMissing() override;
    void report(TFrmTjbb& dialog, const QString& year) override;

    std::unique_ptr<TFrmLuru> FrmLuru;
};

} // namespace reports
