/*
 * Mode 3 of the report dialog. The year list comes from the summary database through the hidden
 * survey entry window's connection, and the header check uses the main window's connection. Each
 * of the two re-points its connection to zhtj.mdb under the program folder first. A database error
 * while listing years is reported and leaves the list empty. The run writes the survey tables into
 * the chosen folder and opens them; a SurveyTablesError clears the running state and shows its
 * text.
 */
#include "reports/windows/tfrmtjbb_survey.h"

#include "observation/windows/tfrmmain.h"
#include "platform/prompt.h"
#include "reports/surveytables.h"
#include "reports/windows/tfrmluru.h"
#include "reports/windows/tfrmtjbb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace reports {

namespace {

QString dataPath() {
    // Without a main window the path is empty, so the summary file becomes the bare name zhtj.mdb.
    return FrmMain ? FrmMain->DataPath : QString();
}

QString summaryFile() {
    return dataPath() + QStringLiteral("zhtj.mdb");
}

// Points a connection at the summary database afresh: the file may have been replaced since.
void pointAtSummary(platform::DbConnection& connection) {
    // An open connection is closed before it is pointed at the file again.
    if (connection.connected())
        connection.disconnect();
    connection.pointAt(summaryFile());
}

} // namespace

SurveyReportMode::SurveyReportMode() : FrmLuru(std::make_unique<TFrmLuru>(dataPath())) {}

SurveyReportMode::~SurveyReportMode() = default;

void SurveyReportMode::prepare(TFrmTjbb& d) {
    d.BitBtn1->setVisible(true);
    d.BitBtn1->setProperty("Tag", 2);
    d.cbReportYear->clear();
    try {
        pointAtSummary(FrmLuru->ADOConnZHTJ);
        d.cbReportYear->addItems(surveyYears(FrmLuru->ADOConnZHTJ));
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("读取综合统计数据失败"), e.text());
    }
    // Selects the first year, or nothing when the database gave no years.
    d.cbReportYear->setCurrentIndex(d.cbReportYear->count() > 0 ? 0 : -1);
    d.Label7->setText(QStringLiteral("选择报表生成年份"));
    d.cbReportMonth->setVisible(false);
    d.Label9->setVisible(false);
}

bool SurveyReportMode::headerMissing() {
    // With no main window there is no connection to ask, so the header counts as missing.
    if (!FrmMain)
        return true;
    pointAtSummary(FrmMain->ADOConnZHTJ);
    return !hasSurveyHeader(FrmMain->ADOConnZHTJ);
}

void SurveyReportMode::report(TFrmTjbb& d, const QString& year) {
    const QString output = chooseReportOutput(surveyTablesName(year));
    // An empty path means the save dialog was cancelled; the dialog's state is left untouched.
    if (output.isEmpty())
        return;
    d.setRunning(true);
    try {
        // Only the folder of the chosen path reaches the writer, together with the year and the
        // program folder.
        openReport(writeSurveyTables(FrmLuru->ADOConnZHTJ, year, dataPath(),
                                     QFileInfo(output).absolutePath()));
    } catch (const SurveyTablesError& e) {
        // The running state is cleared before the message box, so the dialog is usable again once
        // it closes.
        d.setRunning(false);
        platform::prompt().error(e.text());
        return;
    }
    d.setRunning(false);
}

} // namespace reports
