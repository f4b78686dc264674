/*
 * Installs four openers: modalWindow for the data browser, the length-class editor and section
 * management, and a plain function for DatabaseFile. Windows not named here need openers
 * registered elsewhere; otherwise open shows the not-yet-provided notice.
 */
#include "observation/windows/windowregistration.h"

#include "observation/windows/tfrmdata.h"
#include "observation/windows/tfrmdeletedlldm.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetupglcd.h"
#include "observation/windows/windowdispatch.h"
#include "platform/prompt.h"

namespace observation {

namespace {

// 打开数据库: the open dialog, then OpenDataBase with the chosen file.
void openDatabaseFile(const OpenRequest&) {
    // The dialog starts in DataPath and lists only .mdb files. A cancelled dialog returns an empty
    // path, and then nothing is opened. The request's fields are not used.
    const QString path =
        platform::prompt().openFileName(QStringLiteral("打开数据文件"), FrmMain->DataPath,
                                        QStringLiteral("ACCESS数据文件 (*.mdb)"));
    if (!path.isEmpty())
        FrmMain->OpenDataBase(path);
}

} // namespace

void registerWindows() {
    setOpener(Window::DataBrowser, modalWindow<TFrmData>());
    setOpener(Window::LengthClassEditor, modalWindow<TFrmSetupGLCD>());
    setOpener(Window::SectionManagement, modalWindow<TFrmDeleteDllDM>());
    setOpener(Window::DatabaseFile, openDatabaseFile);
}

} // namespace observation
