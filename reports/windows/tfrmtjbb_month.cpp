/*
 * Runs the month reports for the MonthReport kind it was made with, through a statistics window it
 * owns. report checks the month and asks for the output file first, then holds the run state and
 * shows the progress bar while the template is opened and fill writes into it. Both are released
 * once filling ends or on either kind of error.
 */
#include "reports/windows/tfrmtjbb_month.h"

#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "reports/windows/tfrmtjbb.h"
#include "statistics/windows/tfrmtj.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

namespace reports {

MonthReportMode::MonthReportMode(MonthReport kind)
    : FrmTj(std::make_unique<TFrmTj>()), m_kind(kind) {}

MonthReportMode::~MonthReportMode() = default;

void MonthReportMode::prepareMonth(TFrmTjbb& d) {
    FrmTj->PieModeCX = FrmTj->PieModeCD = FrmTj->PieModeSDCX = FrmTj->PieModeSDCD = 1;
    // Preselects the current month; the index is month minus one because the list runs 01 to 12.
    d.cbReportMonth->setCurrentIndex(platform::now().date().month() - 1);
    d.Label7->setText(QStringLiteral("选择报表生成年月"));
    d.cbReportMonth->setVisible(true);
    d.Label9->setVisible(true);
}

void MonthReportMode::advance(TFrmTjbb& d, int step) {
    d.pb0->setValue(d.pb0->value() + step);
}

void MonthReportMode::report(TFrmTjbb& d, const QString& year) {
    const QString month = d.cbReportMonth->currentText().trimmed();
    if (month.isEmpty()) {
        platform::prompt().information(kIncompleteDateMessage);
        d.cbReportMonth->setFocus();
        return;
    }
    const QString reportMonth = year + u'-' + month;
    const QString output = chooseReportOutput(outputName(m_kind, reportMonth));
    if (output.isEmpty())
        return;

    // This first advance takes 10 of the 120; fill supplies the rest.
    d.pb0->setRange(0, 120);
    d.pb0->setValue(0);
    d.pb0->setVisible(true);
    d.setRunning(true);
    const auto end = [&d] {
        d.pb0->setVisible(false);
        d.setRunning(false);
    };
    try {
        advance(d, 10);
        platform::Workbook book =
            platform::Workbook::openTemplate(FrmMain->DataPath + templateName(m_kind));
        fill(book, reportMonth, d);
        // The run ends once the workbook is filled; if saving then throws, the handler calls end()
        // again, which only repeats the same settings.
        end();
        book.selectSheet(1);
        book.activateSheet();
        saveReplacing(book, output);
    } catch (const platform::DbError& e) {
        end();
        platform::prompt().error(kReportFailed + e.text());
        return;
    } catch (const platform::SpreadsheetError& e) {
        end();
        platform::prompt().error(kReportFailed + e.text());
        return;
    }
    // Reached only after the save succeeded; every error path returns above.
    openReport(output);
}

} // namespace reports
