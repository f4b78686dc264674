// The program's file dialogs: Qt's own dialog is made wide enough that its detail list shows
// the name, size and date of a file whole, even at 1024 × 768.
#pragma once

#include <QString>

class QFileDialog;

namespace platform {

// Sizes the detail list's name, size and date columns to their longest texts and widens the
// dialog to the list, within the screen. A dialog of the desktop's own is left as it is.
void fitFileDialog(QFileDialog& dialog);

// Fits the dialog, runs it and returns the chosen file or folder; empty when cancelled.
QString runFileDialog(QFileDialog& dialog);

} // namespace platform
