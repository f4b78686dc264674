// The opener of the survey entry window: a fresh window on the program folder, with the Tag
// of the menu item (1 local, 2 maritime), shown modally and released when it closes.
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "reports/windows/surveyregistration.h"
#include "reports/windows/tfrmluru.h"

namespace reports {

void registerSurveyWindows() {
    observation::setOpener(
        observation::Window::SurveyEntry, [](const observation::OpenRequest& request) {
            auto* window = new TFrmLuru(FrmMain ? FrmMain->DataPath : QString(), request.parent);
            window->Tag = request.tag;
            observation::showModal(window);
        });
}

} // namespace reports
