#include "exchange/windows/windowregistration.h"

#include "exchange/monthexport.h"
#include "exchange/windows/tfrmreceive.h"
#include "exchange/windows/tfrmsend.h"
#include "observation/windows/windowdispatch.h"
#include "reports/windows/tfrmluru.h"

namespace exchange {

void registerWindows() {
    using observation::Window;
    observation::setOpener(Window::Export, observation::modalWindow<TFrmSend>());
    observation::setOpener(Window::Import, observation::modalWindow<TFrmReceive>());
    // The export copies zhtj.mdb whole, so an open survey entry window lets go of it first.
    setSurveyEntryDisconnect([] {
        if (FrmLuru)
            FrmLuru->ADOConnZHTJ.disconnect();
    });
}

} // namespace exchange
