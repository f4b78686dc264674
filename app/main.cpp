// Sevrinta: creates the main window and runs the message loop.
#include "observation/tfrmmain.h"
#include "platform/application.h"
#include "platform/messageboxprompt.h"
#include "platform/prompt.h"

int main(int argc, char* argv[]) {
    platform::Application app(argc, argv);
    platform::setPrompt(std::make_shared<platform::MessageBoxPrompt>());
    auto* main = new TFrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    return app.exec();
}
