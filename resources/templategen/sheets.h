// The report forms, one function per template workbook.
#pragma once

#include "codes.h"
#include "form.h"

#include <vector>

namespace templategen {

// Print1: 附表1 to 附表6.
void annexSheets(lxw_workbook* book, const Formats& f, const Codes& codes);
// PrintHZ: 综合1 to 综合3 and the macros InsZ1 to InsZ3.
void summarySheets(lxw_workbook* book, const Formats& f, const Codes& codes);
// Print2: 综合5, 综合6 and the macros InsZ5, InsZ6.
void surveySheets(lxw_workbook* book, const Formats& f);

// Heads of ship-type columns from `first` on: a group's name over its types in `top`, a type
// alone in its group spanning `top` to `bottom`; the types' names down to `bottom`.
void shipTypeHeads(Form& s, int first, int top, int bottom, const std::vector<Code>& types);

// A row-insertion macro: the defined name `name` on the whole row `row` of the sheet.
void defineMacro(lxw_workbook* book, const Form& s, const std::string& name, int row);

} // namespace templategen
