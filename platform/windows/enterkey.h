// Enter on a focused button presses that button; the window's default button takes Enter only
// when no other button has the focus, and a window without a default button lets Enter in a
// field do nothing. Every window calls this once its buttons exist.
#pragma once

class QWidget;

namespace platform {

void enterPressesFocusedButton(QWidget* window);

} // namespace platform
