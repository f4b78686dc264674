/*
 * Supplies the annex mode's preparation and its workbook filling, both through the statistics
 * window the month mode owns. prepare lists the task years newest first and copies the section's
 * observation types into that window before the common month settings. fill runs the passes in
 * order, each rebuilding rows through run plans and then importing its sheets while it moves the
 * progress bar.
 */
#include "reports/windows/tfrmtjbb_annex.h"

#include "observation/sectioninfo.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "reports/annexreport.h"
#include "reports/windows/tfrmtjbb.h"
#include "statistics/runplan.h"
#include "statistics/windows/tfrmtj.h"

#include <QComboBox>
#include <QPushButton>

namespace reports {

using statistics::Kind;

namespace {

// The passes: the whole-day and per-slot kinds of a table, the annex sheets written after
// them, and the progress after the sheets.
struct Pass {
    Kind wholeDay;
    Kind perSlot;
    std::vector<int> sheets;
    int advanceAfter;
};

// Sheet numbers index annexTitles(). The advances add 100, which with the 10 after the first
// whole-day run and the month mode's first 10 fills the bar's range of 120.
const Pass kPasses[] = {
    {Kind::AvgCX, Kind::AvgSDCX, {0}, 20},
    {Kind::AvgCD, Kind::AvgSDCD, {1, 2, 3}, 20},
    {Kind::AvgCXCD, Kind::AvgSDCXCD, {4, 5}, 60},
};

} // namespace

AnnexReportMode::AnnexReportMode() : MonthReportMode(MonthReport::Annex) {}

void AnnexReportMode::prepare(TFrmTjbb& d) {
    d.cbReportYear->clear();
    try {
        d.cbReportYear->addItems(observation::taskYearsNewestFirst(FrmTj->connection()));
        if (const auto info = observation::readSectionInfo(FrmTj->connection())) {
            FrmTj->SectionCdlx = info->cdlx;
            FrmTj->SectionCxlx = info->cxlx;
        }
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("读取断面信息失败"), e.text());
    }
    // Selects the newest year, or nothing when no years could be read.
    d.cbReportYear->setCurrentIndex(d.cbReportYear->count() > 0 ? 0 : -1);
    prepareMonth(d);
    d.BitBtn1->setVisible(false);
}

void AnnexReportMode::fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& d) {
    platform::DbConnection& db = FrmTj->connection();
    // The four-digit year, then the two-digit month after the dash.
    const QString year = reportMonth.left(4), month = reportMonth.mid(5);
    const QDate today = platform::now().date();
    // Only the event pump is given, so the dialog stays responsive through long plan runs.
    const statistics::PlanObserver observer{{}, &TFrmTjbb::pumpEvents, {}, {}};
    for (const Pass& pass : kPasses) {
        statistics::executePlan(statistics::buildRunPlan(pass.wholeDay, statistics::Mode::Month,
                                                         year, month, false, {}),
                                db, FrmTj->engine(), observer);
        // Slot codes are read after the whole-day run and handed to the per-slot plan, so each
        // pass covers the slots the database holds at that point.
        const std::vector<int> slotList = statistics::slotCodes(db);
        // Only the first pass adds this 10.
        if (pass.wholeDay == Kind::AvgCX)
            advance(d, 10);
        statistics::executePlan(statistics::buildRunPlan(pass.perSlot, statistics::Mode::Month,
                                                         year, month, false, slotList),
                                db, FrmTj->engine(), observer);
        for (int sheet : pass.sheets) {
            const QString& title = annexTitles()[sheet];
            book.selectSheet(title);
            importAnnexSheet(book, db, title, reportMonth, today);
        }
        advance(d, pass.advanceAfter);
    }
}

} // namespace reports
