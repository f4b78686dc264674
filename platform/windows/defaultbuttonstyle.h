// The look of a window's default button. The stock style draws the default button with the
// same frame as a focused one, so a dialog would show two focused buttons, or a default button
// that looks no different whether the focus is on it or in a field. Here the focus frame is
// the style's own and belongs to the focused button alone; a default button without the focus
// gets a dark frame of its own instead.
#pragma once

class QStyle;

namespace platform {

// One style for every default button of the program, made on first use from the
// application's style.
QStyle* defaultButtonStyle();

} // namespace platform
