/*
 * A Qt application that loads Qt's own Chinese translations when it finds them and turns
 * exceptions escaping event delivery into error prompts.
 */
#include "platform/windows/application.h"

#include "platform/prompt.h"

#include <QLibraryInfo>
#include <exception>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    if (m_qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTexts);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        prompt().error(QString::fromUtf8(e.what()));
    } catch (...) {
        prompt().error(QStringLiteral("发生未知错误"));
    }
    // Reached only after an exception, so the event counts as not handled.
    return false;
}

} // namespace platform
