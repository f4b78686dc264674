/*
 * Lets pending paint events and timers run while user input stays queued.
 */
#include "platform/windows/busyrepaint.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

void repaintWhileBusy() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
