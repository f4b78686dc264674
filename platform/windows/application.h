// The program's QApplication: an error that escapes a window's handler is shown to the user
// and the program goes on, instead of ending it. Qt's own dialogs (the file dialogs) speak
// Chinese like the rest of the program.
#pragma once

#include <QApplication>
#include <QTranslator>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator m_qtTexts;
};

} // namespace platform
