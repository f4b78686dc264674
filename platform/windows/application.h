// The program's QApplication: an error that escapes a window's handler is shown to the user
// and the program goes on, instead of ending it.
#pragma once

#include <QApplication>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
