// The parts of a new empty workbook.
#pragma once

#include "platform/spreadsheetpackage.h"

namespace platform::xlsx {

// One sheet "Sheet1", the standard font, nothing else.
Package blankPackage();

} // namespace platform::xlsx
