// Registers the openers of the report windows with the menu and the section picker.
#pragma once

namespace reports {

void registerWindows();

} // namespace reports
