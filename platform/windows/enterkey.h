// Enter on a focused button (a push button or a tool-bar button) presses that button; the
// window's default button takes Enter only when no other button has the focus, and a window
// without a default button lets Enter in a field do nothing. A focused button always shows its
// focus frame, however the focus came to it, and it alone: the default button shows a frame of
// its own while it would take Enter, and none while another button has the focus. Every window
// calls this once its buttons exist.
#pragma once

class QWidget;

namespace platform {

void enterPressesFocusedButton(QWidget* window);

} // namespace platform
