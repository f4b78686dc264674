#include "exchange/windows/windowregistration.h"

#include "exchange/windows/tfrmreceive.h"
#include "exchange/windows/tfrmsend.h"
#include "observation/windows/windowdispatch.h"

namespace exchange {

void registerWindows() {
    using observation::Window;
    observation::setOpener(Window::Export, observation::modalWindow<TFrmSend>());
    observation::setOpener(Window::Import, observation::modalWindow<TFrmReceive>());
}

} // namespace exchange
