// Registers the openers of the statistics windows with the window dispatch.
#pragma once

namespace statistics {

// The statistics window (from the section picker's statistics mode), shown modally.
void registerWindows();

} // namespace statistics
