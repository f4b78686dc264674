#include "platform/windows/typedcombobox.h"

#include <QComboBox>

namespace platform {

void makeTypedComboBox(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Editing creates a completer; it must go after.
    box->setCompleter(nullptr);
}

} // namespace platform
