// A long run on the window thread that takes no input still keeps its windows painted: between
// its steps the windows repaint and timers run (the status-bar clock), while keys, clicks and
// closing from the window system wait until the run is over.
#pragma once

namespace platform {

void repaintWhileBusy();

} // namespace platform
