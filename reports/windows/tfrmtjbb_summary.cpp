#include "reports/windows/tfrmtjbb_summary.h"

#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "reports/printinfo.h"
#include "reports/summaryreport.h"
#include "reports/windows/tfrmtjbb.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace reports {

SummaryReportMode::SummaryReportMode()
    : MonthReportMode(MonthReport::Summary), m_engine(FrmMain->ADOConn, 1, 1) {
    m_engine.setPendingEvents(&TFrmTjbb::pumpEvents);
}

void SummaryReportMode::prepare(TFrmTjbb& d) {
    d.BitBtn1->setVisible(true);
    d.BitBtn1->setProperty("Tag", 1);
    d.cbReportYear->clear();
    for (int year = 2006; year <= 2039; ++year)
        d.cbReportYear->addItem(QString::number(year));
    d.cbReportYear->setEditText(QString::number(platform::now().date().year()));
    prepareMonth(d);
}

bool SummaryReportMode::headerMissing() {
    try {
        return !readPrintInfo(FrmMain->AdoConnDatadll);
    } catch (const platform::DbError& e) {
        platform::prompt().error(QStringLiteral("读取报送单位信息失败：") + e.text());
        return true;
    }
}

void SummaryReportMode::fill(platform::Workbook& book, const QString& reportMonth, TFrmTjbb& d) {
    // The writer's 40 steps are spread over the sections, so the bar moves during a long run.
    const SummaryRun run{FrmMain->AdoConnDatadll,
                         FrmMain->ADOConn,
                         m_engine,
                         FrmMain->DataPath,
                         reportMonth,
                         platform::now().date(),
                         [&d](int done, int total) {
                             d.pb0->setValue(10 + 40 * done / total);
                             TFrmTjbb::pumpEvents();
                         }};
    importSummarySheets(book, run);
    d.pb0->setValue(50);
}

} // namespace reports
