// The program's file dialogs: Qt's own dialog is made wide enough that its detail list shows
// the name, size, kind and date of a file whole, even at 1024 × 768.
#pragma once

#include <QString>

class QFileDialog;

namespace platform {

// Sizes the columns of the detail list to their longest texts and widens the dialog to the
// list, within the screen, keeping its centre. The dialog must be laid out (shown). A dialog
// of the desktop's own is left as it is.
void fitFileDialog(QFileDialog& dialog);

// Runs the dialog, fitted as it appears, and returns the chosen file or folder; empty when
// cancelled.
QString runFileDialog(QFileDialog& dialog);

} // namespace platform
