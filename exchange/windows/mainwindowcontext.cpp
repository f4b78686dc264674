/*
 * Builds an exchange context from the main window's connections and paths, and turns outer window
 * sizes of the old layout into client sizes.
 */
#include "exchange/windows/mainwindowcontext.h"

#include "exchange/workfolder.h"
#include "observation/windows/tfrmmain.h"
#include "platform/settings.h"

#include <QWidget>

namespace exchange {

ExchangeContext mainWindowContext() {
    return {FrmMain->ADOConn,
            FrmMain->AdoConnDatadll,
            FrmMain->ADOConnZHTJ,
            FrmMain->adoyyyymm,
            FrmMain->DataPath,
            workFolder(),
            platform::archivePassword(),
            TFrmMain::macName()};
}

// Example: an outer size of 365 by 173 gives a client size of 357 by 139.
void setOuterSize(QWidget* window, int width, int height) {
    window->resize(width - kFrameWidth, height - kFrameHeight);
}

} // namespace exchange
