// Opening a database file (打开数据库, Ctrl+Alt+Q): the file dialog and OpenDataBase. It can
// succeed once per run; the steps done before a failure stay done.
#include "observation/sectioninfo.h"
#include "observation/windows/tfrmmain.h"
#include "platform/prompt.h"

#include <QAction>

namespace {
const QString kOpenFailed = QStringLiteral("出错请联系软件开发人员");
} // namespace

void TFrmMain::OpenDataBase(const QString& path) {
    try {
        ADOConn.pointAt(path);
        if (!path.endsWith(QStringLiteral("dll")))
            setWindowTitle(QStringLiteral("Sevrinta ") + path);
        // A file without the section information fails here.
        observation::readSectionInfo(ADOConn);
        mmDatabaseOpen->setEnabled(false);
        InitGL();
    } catch (const std::exception&) {
        platform::prompt().information(kOpenFailed);
    }
}
