/*
 * Mode 2 of the report dialog: it fills the year list and month controls, then checks the print
 * header on the main window's data connection. It fills the template by handing one SummaryRun to
 * importSummarySheets. The run's callback maps the writer's progress onto bar values 10 to 50 and
 * lets pending events run. Whether the writer returns or throws, the hidden window's section sets
 * are then copied back from its engine.
 */
#include "reports/windows/tfrmtjbb_summary.h"

#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "reports/printinfo.h"
#include "reports/summaryreport.h"
#include "reports/windows/tfrmtjbb.h"
#include "statistics/windows/tfrmtj.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace reports {

SummaryReportMode::SummaryReportMode() : MonthReportMode(MonthReport::Summary) {}

void SummaryReportMode::prepare(TFrmTjbb& d) {
    d.BitBtn1->setVisible(true);
    d.BitBtn1->setProperty("Tag", 1);
    d.cbReportYear->clear();
    // The list holds the years 2006 to 2039, 34 items; the edit text is then set to the current
    // year, whether or not it is listed.
    for (int year = 2006; year <= 2039; ++year)
        d.cbReportYear->addItem(QString::number(year));
    d.cbReportYear->setEditText(QString::number(platform::now().date().year()));
    prepareMonth(d);
}

// The header counts as missing whenever readPrintInfo reports false for the main window's data
// connection.
bool SummaryReportMode::headerMissing() {
    return !readPrintInfo(FrmMain->AdoConnDatadll);
}

void SummaryReportMode::fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& d) {
    // The writer's 40 steps are spread over the sections, so the bar moves during a long run.
    statistics::StatisticsEngine& engine = FrmTj->engine();
    const SummaryRun run{FrmMain->AdoConnDatadll,
                         FrmTj->connection(),
                         engine,
                         FrmMain->DataPath,
                         reportMonth,
                         platform::now().date(),
                         [&d](int done, int total) {
                             // Integer arithmetic: 20 of 40 gives 10 + 800 / 40 = 30, 1 of 40
                             // gives 11, and done equal to total gives 50.
                             d.pb0->setValue(10 + 40 * done / total);
                             TFrmTjbb::pumpEvents();
                         }};
    // The window keeps the sets of the last section visited, error or not.
    struct KeepSets {
        TFrmTj& window;
        statistics::StatisticsEngine& engine;
        // Runs on a normal return and during unwinding from a throw, so the copy happens either
        // way.
        ~KeepSets() {
            window.SectionCxlx = engine.sectionCxlx();
            window.SectionCdlx = engine.sectionCdlx();
        }
    } keep{*FrmTj, engine};
    importSummarySheets(book, run);
    // Sets the bar to 50 once the writer has finished, whatever the last callback reported.
    d.pb0->setValue(50);
}

} // namespace reports
