// A1 references of worksheets: column letters, cell addresses and moving references when
// rows are inserted.
#pragma once

#include <QString>

namespace platform::xlsx {

// The last row and column (XFD) of a worksheet: a cell past them makes a file that no
// spreadsheet program opens.
constexpr int kLastRow = 1048576;
constexpr int kLastColumn = 16384;

// "A" -> 1, "AB" -> 28; 0 when the text is no column letter.
int columnNumber(QStringView letters);
// 1 -> "A", 28 -> "AB".
QString columnLetters(int column);
// "B12" -> row 12, column 2; false when the text is no plain cell address.
bool parseCell(QStringView address, int* row, int* column);
QString cellAddress(int row, int column);
// A sheet's dimension for cells in rows top..bottom, columns left..right: "A1" when there are
// none (top 0), one address for one cell, else the range.
QString sheetDimension(int top, int left, int bottom, int right);

// Shifts the row numbers of a reference list (e.g. "A1:W12 C3") by `by` for every row at or
// below `atRow`; a range that spans the row grows.
QString shiftRange(const QString& sqref, int atRow, int by);

// Shifts the references of a formula (or a defined name's text) that point into the sheet
// `sheet`. References without a sheet count as the sheet's own only when `ownSheet` is true.
QString shiftFormula(const QString& formula, const QString& sheet, bool ownSheet, int atRow,
                     int by);

// Quotes a sheet name for use in a reference, as Excel writes it: '综合1'!A1.
QString quotedSheet(const QString& sheet);

// True when `text` is exactly one whole row of one sheet, as in 'Sheet'!$12:$12; gives both.
bool parseWholeRow(const QString& text, QString* sheet, int* row);

} // namespace platform::xlsx
