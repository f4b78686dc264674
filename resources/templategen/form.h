// Building blocks of the report forms: the cell formats and a worksheet addressed in A1 form.
#pragma once

#include <string>
#include <xlsxwriter.h>

namespace templategen {

struct Formats {
    lxw_format* title;   // the form's title
    lxw_format* label;   // fixed texts before a value ("填报单位：")
    lxw_format* value;   // a cell that the program fills, underlined
    lxw_format* unit;    // the unit note, right aligned
    lxw_format* head;    // column heads, boxed
    lxw_format* slot;    // row heads of the grid (slot, length class), boxed
    lxw_format* number;  // a count of the grid
    lxw_format* integer; // a sequence number
    lxw_format* text;    // a boxed text of the grid (section name, unit)
    lxw_format* total;   // a computed total, shaded
    lxw_format* share;   // a computed share, shaded
    lxw_format* count;   // a computed count in general form, shaded
    lxw_format* note;    // the note below a list
};

Formats makeFormats(lxw_workbook* book);

// A cell format of a list row that is also the form's footer row: no border of its own (the
// list rows get theirs from listBorders), `numberFormat` for numbers and, when `label` is
// given, that label before any text the cell receives. `align` is an LXW_ALIGN_* value.
lxw_format* listRowFormat(lxw_workbook* book, const char* numberFormat, int align,
                          const char* label = nullptr);

// "A" for 1, "AB" for 28.
std::string col(int number);
std::string at(const std::string& column, int row);

class Form {
public:
    Form(lxw_workbook* book, const Formats& formats, const std::string& name);

    void text(const std::string& cell, const std::string& s, lxw_format* format);
    void number(const std::string& cell, double n, lxw_format* format);
    // A cell of the program's: present with its format, without a value.
    void blank(const std::string& cell, lxw_format* format);
    void formula(const std::string& cell, const std::string& f, lxw_format* format);
    // A formula whose result, as the form stands, is the empty text.
    void emptyTextFormula(const std::string& cell, const std::string& f, lxw_format* format);
    // A formula whose result, as the form stands, is the text `result`.
    void textFormula(const std::string& cell, const std::string& f, const std::string& result,
                     lxw_format* format);
    // Boxes the cells of `range` in the rows where `condition` (a formula relative to the
    // range's first cell) holds; the range grows with rows inserted inside it.
    void listBorders(const std::string& range, const std::string& condition);
    void merge(const std::string& range, const std::string& s, lxw_format* format);
    // A merged cell of the program's, empty like blank().
    void mergeBlank(const std::string& range, lxw_format* format);
    // Ranges of columns must not overlap: readers take the first width given.
    void width(const std::string& columns, double characters);
    void height(int row, double points);
    void hide(const std::string& columns);
    // A4 landscape on one page wide, the column heads repeated on every page.
    void printSetup(const std::string& area, int firstHeadRow, int lastHeadRow);
    // The sheet's name quoted for a reference: '综合1…'
    std::string quoted() const { return "'" + m_name + "'"; }

    const Formats& f;

private:
    lxw_workbook* m_book;
    lxw_worksheet* m_sheet;
    std::string m_name;
};

// Stops the generator on a failed call of the library.
void check(lxw_error error, const std::string& what);

} // namespace templategen
