/*
 * Gives the window dispatch a modal opener for TFrmTj under the statistics window entry.
 */
#include "statistics/windows/windowregistration.h"

#include "observation/windows/windowdispatch.h"
#include "statistics/windows/tfrmtj.h"

namespace statistics {

void registerWindows() {
    observation::setOpener(observation::Window::Statistics, observation::modalWindow<TFrmTj>());
}

} // namespace statistics
