// Checks of saved workbooks for the spreadsheet tests: a structural check of every sheet
// part, and a read-back through openpyxl, a reader that is not ours.
#pragma once

#include <QJsonObject>
#include <QString>

namespace testing {

// Empty when every sheet of the file is well formed: XML that a strict reader takes, rows
// ascending, cells ascending within their row and in it, the dimension the range of the stored
// cells, the merge count right.
QString structuralFault(const QString& file);

// The workbook as openpyxl reads it (see spreadsheet/readback.py); an empty object and a
// warning when it cannot be read.
QJsonObject readBack(const QString& file);

} // namespace testing
