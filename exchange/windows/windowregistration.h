// Registers the openers of the exchange windows with the menu's window dispatch.
#pragma once

namespace exchange {

void registerWindows();

} // namespace exchange
