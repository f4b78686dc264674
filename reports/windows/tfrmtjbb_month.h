// The month reports of the report dialog (modes 1 and 2): the checks of the month, the output
// folder from the save dialog, the replace question, the progress bar to 120 and the run,
// which opens the template, lets the mode fill it, saves it under the fixed name and shows
// it. An error ends the run with its text; the dialog stays usable. Both modes compute on a
// hidden statistics window that lives as long as the dialog.
#pragma once

#include "platform/spreadsheet.h"
#include "reports/reportoutput.h"
#include "reports/windows/tfrmtjbb_mode.h"

#include <QString>
#include <memory>

class TFrmTj;

namespace reports {

class MonthReportMode : public ReportMode {
public:
    ~MonthReportMode() override;
    void report(TFrmTjbb& dialog, const QString& year) final;

protected:
    explicit MonthReportMode(MonthReport kind);
    // The hidden window's pie modes, the month box on the current month, its prompt and its
    // label shown.
    void prepareMonth(TFrmTjbb& dialog);
    // Fills the open template for the report month, advancing the progress bar.
    virtual void fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& dialog) = 0;
    static void advance(TFrmTjbb& dialog, int step);

    // The hidden statistics window, on the main window's section connection.
    std::unique_ptr<TFrmTj> FrmTj;

private:
    MonthReport m_kind;
};

inline const QString kReportFailed = QStringLiteral("统计报表生成失败：");

} // namespace reports
