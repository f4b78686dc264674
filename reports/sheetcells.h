// The cells of a report sheet as plain data, computed before anything is written: each cell
// is an address and the value that goes there. Writing keeps the order of the list.
#pragma once

#include "platform/spreadsheet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace reports {

struct Cell {
    int row = 0;
    QString column; // a column letter, "E"
    QVariant value; // text, double or int
    bool operator==(const Cell&) const = default;
};

using SheetCells = std::vector<Cell>;

// A cell given in A1 form with a one-letter column, "G3".
Cell cellAt(const QString& address, const QVariant& value);

// The titles of a list of sheet layouts, in their order.
template <class Layouts> QStringList titlesOf(const Layouts& layouts) {
    QStringList titles;
    for (const auto& l : layouts)
        titles << l.title;
    return titles;
}

// Writes the cells into the selected sheet of the workbook.
void writeCells(platform::Workbook& book, const SheetCells& cells);

// The report date: today's year, 年, month, 月, day and 日, without leading zeros.
QString reportDateText(const QDate& today);

// A statistics row as the report sheets read it: the row's key (a slot or a length class),
// its code (ship type or length class) and its upstream and downstream values.
struct StatRow {
    int key = 0;
    int code = 0;
    double up = 0;
    double down = 0;
};

// Walks `rows` (one key's rows, ordered by code) against the sheet's codes: when the current
// row carries the code, its values go into that code's two columns of the sheet row and the
// walk moves to the next row; otherwise the code's cells stay as they are.
void walkCodes(SheetCells& cells, int sheetRow, const std::vector<StatRow>& rows,
               const std::vector<int>& codes, const QStringList& upColumns,
               const QStringList& downColumns);

} // namespace reports
