// Year and month boxes that take typed text as typed. An editable QComboBox completes a
// typed prefix with the first item that begins with it ("2" becomes "2005"), so a short or
// wrong year would pass its window's check as some listed year; without completion the
// window checks, and refuses, exactly what was typed.
#pragma once

class QComboBox;

namespace platform {

// Makes the box editable, without completion and without adding typed text to its list.
void makeTypedComboBox(QComboBox* box);

} // namespace platform
