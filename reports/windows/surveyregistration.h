// Registers the opener of the yearly survey entry window with the menu's window dispatch.
#pragma once

namespace reports {

void registerSurveyWindows();

} // namespace reports
