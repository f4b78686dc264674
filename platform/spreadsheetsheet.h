// One worksheet part of a workbook as an XML tree: its cells, columns, merged cells and the
// insertion of a row.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <pugixml.hpp>

namespace platform::xlsx {

// How parts are read: declarations and whitespace-only texts (a cell of spaces) are kept.
constexpr unsigned kParse =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// What one cell holds, as stored.
struct StoredCell {
    bool exists = false;
    QString type;    // the t attribute: "", "n", "s", "inlineStr", "str", "b", "e"
    QString value;   // <v>, or the text of an inline string
    QString formula; // <f> without the leading '='
    int style = 0;   // the s attribute
};

// Characters that XML 1.0 cannot carry are left out of a cell's text: control characters other
// than tab and line breaks, U+FFFE, U+FFFF and a half of a surrogate pair standing alone. Both
// the held and the streamed workbook store texts through this rule.
QString xmlSafe(const QString& s);

// How a written value is stored: a number, a text, or nothing (an invalid value).
enum class ValueKind { None, Number, Text };
ValueKind valueKind(const QVariant& value);

class Sheet {
public:
    // Throws SpreadsheetError when the part is no worksheet.
    explicit Sheet(const QByteArray& xml);
    // The part as it is to be saved, with its dimension brought up to date, or set to
    // `dimension` when one is given.
    QByteArray xml(const QString& dimension = {});

    StoredCell cell(int row, int column) const;
    // Replace the value (and any formula) of a cell; the cell keeps its style, and a new cell
    // takes the style of its row or column.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);

    // Width in characters of the standard font, as Excel's ColumnWidth; reading gives 0 for a
    // hidden column and the standard 8.43 where no width is set.
    void setColumnWidth(int firstColumn, int lastColumn, double characters);
    double columnWidth(int column) const;

    // Inserts `count` rows at `row` in one move: that row and everything below move down by
    // `count`, and each new row takes the styles, height and formulas of the row that moved,
    // just as inserting one row at `row` `count` times would leave them. `name` is this
    // sheet's name, for references that name it.
    void insertRows(int row, int count, const QString& name);
    // Moves the references of this sheet's formulas into another sheet that got rows.
    void followInsertion(const QString& otherSheet, int row, int count);

    QStringList mergedRanges() const;
    QString dimension() const;
    void setTabSelected(bool selected);

private:
    pugi::xml_node sheetData() const;
    pugi::xml_node findRow(int row, bool create);
    pugi::xml_node findCell(int row, int column, bool create);
    int defaultStyle(pugi::xml_node row, int column) const;
    void clearValue(pugi::xml_node cell);
    void normalise();

    pugi::xml_document m_doc;
    // The row found last: rows are mostly written one after another, up or down.
    pugi::xml_node m_lastRow;
};

} // namespace platform::xlsx
