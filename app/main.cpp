// Sevrinta: creates the main window and runs the message loop.
#include "exchange/windows/windowregistration.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowregistration.h"
#include "platform/prompt.h"
#include "platform/windows/application.h"
#include "platform/windows/messageboxprompt.h"
#include "reports/windows/surveyregistration.h"
#include "statistics/windows/windowregistration.h"

int main(int argc, char* argv[]) {
    // The application object is built before the prompt, the window registrations and the main
    // window below.
    platform::Application app(argc, argv);
    platform::setPrompt(std::make_shared<platform::MessageBoxPrompt>());
    statistics::registerWindows();
    reports::registerSurveyWindows();
    exchange::registerWindows();
    observation::registerWindows();
    // Allocated with new and never deleted here: with WA_DeleteOnClose, Qt deletes the window once
    // it is closed.
    auto* main = new TFrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    // Runs the event loop until the application quits; its return value becomes the exit code.
    return app.exec();
}
