/*
 * Binds report modes 1 to 3 to factories for their mode objects and registers the report dialog's
 * opener. A request whose tag has no registered mode gets the not-yet-provided notice instead of a
 * dialog.
 */
#include "reports/windows/windowregistration.h"

#include "observation/windows/windowdispatch.h"
#include "platform/prompt.h"
#include "reports/windows/tfrmtjbb.h"
#include "reports/windows/tfrmtjbb_annex.h"
#include "reports/windows/tfrmtjbb_summary.h"
#include "reports/windows/tfrmtjbb_survey.h"

namespace reports {

void registerWindows() {
    setReportMode(1, [] { return std::make_unique<AnnexReportMode>(); });
    setReportMode(2, [] { return std::make_unique<SummaryReportMode>(); });
    setReportMode(3, [] { return std::make_unique<SurveyReportMode>(); });
    observation::setOpener(observation::Window::ReportDialog,
                           [](const observation::OpenRequest& request) {
                               // Tags outside the modes registered above open nothing.
                               if (!hasReportMode(request.tag)) {
                                   platform::prompt().information(observation::kNotYetProvided);
                                   return;
                               }
                               auto* dialog = new TFrmTjbb(request.parent);
                               // The tag is stored before showModal, so the dialog already carries
                               // it when it is shown.
                               dialog->Tag = request.tag;
                               observation::showModal(dialog);
                           });
}

} // namespace reports
