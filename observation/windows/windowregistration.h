// Registers the openers of the observation windows that the menu and the section picker open
// through the window dispatch.
#pragma once

namespace observation {

void registerWindows();

} // namespace observation
