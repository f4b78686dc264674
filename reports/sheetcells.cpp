// The cells of a report sheet as plain data, and their writing.
#include "reports/sheetcells.h"

namespace reports {

void writeCells(platform::Workbook& book, const SheetCells& cells) {
    for (const Cell& c : cells)
        book.setCell(c.row, c.column, c.value);
}

Cell cellAt(const QString& address, const QVariant& value) {
    // The first character is the column and the rest is the row number. "G3" gives row 3 and
    // column "G"; a two-letter column leaves letters in the row text, and toInt then gives 0.
    return {address.mid(1).toInt(), address.left(1), value};
}

QString reportDateText(const QDate& today) {
    // No zero padding: month 3 and day 5 give "3月5日".
    return QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day());
}

void walkCodes(SheetCells& cells, int sheetRow, const std::vector<StatRow>& rows,
               const std::vector<int>& codes, const QStringList& upColumns,
               const QStringList& downColumns) {
    // Walks the codes and rows together in one pass. With codes {1,2,3,4,5} and rows coded {2,4},
    // only columns 1 and 3 are written, and the loop stops once both rows are used. A row whose
    // code is not among the remaining codes halts the walk for that key.
    std::size_t current = 0;
    for (std::size_t i = 0; i < codes.size() && current < rows.size(); ++i) {
        if (rows[current].code != codes[i])
            continue;
        cells.push_back({sheetRow, upColumns[qsizetype(i)], rows[current].up});
        cells.push_back({sheetRow, downColumns[qsizetype(i)], rows[current].down});
        ++current;
    }
}

} // namespace reports
