// Building blocks of the report forms: the cell formats and a worksheet addressed in A1 form.
#include "form.h"

#include <stdexcept>

namespace templategen {

namespace {

// Each call adds a new format to the workbook, so formats derived from it can be changed
// independently.
lxw_format* base(lxw_workbook* book, double size = 10) {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, "宋体");
    format_set_font_size(f, size);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

lxw_format* boxed(lxw_workbook* book) {
    lxw_format* f = base(book);
    format_set_border(f, LXW_BORDER_THIN);
    return f;
}

} // namespace

// Every field starts null through value-initialisation and is then set below. Formats built on
// boxed get thin borders, and the computed cells (total, share and count) share a light grey fill.
Formats makeFormats(lxw_workbook* book) {
    Formats f{};
    f.title = base(book, 16);
    format_set_font_name(f.title, "黑体");
    format_set_align(f.title, LXW_ALIGN_CENTER);
    f.label = base(book);
    format_set_align(f.label, LXW_ALIGN_RIGHT);
    f.value = base(book);
    format_set_align(f.value, LXW_ALIGN_LEFT);
    format_set_bottom(f.value, LXW_BORDER_THIN);
    f.unit = base(book);
    format_set_align(f.unit, LXW_ALIGN_RIGHT);
    f.head = boxed(book);
    format_set_bold(f.head);
    format_set_align(f.head, LXW_ALIGN_CENTER);
    format_set_text_wrap(f.head);
    f.slot = boxed(book);
    format_set_align(f.slot, LXW_ALIGN_CENTER);
    f.number = boxed(book);
    format_set_num_format(f.number, "0.000");
    f.integer = boxed(book);
    format_set_align(f.integer, LXW_ALIGN_CENTER);
    format_set_num_format(f.integer, "0");
    f.text = boxed(book);
    format_set_align(f.text, LXW_ALIGN_LEFT);
    f.total = boxed(book);
    format_set_num_format(f.total, "0.000");
    format_set_bg_color(f.total, 0xF2F2F2);
    f.share = boxed(book);
    format_set_num_format(f.share, "0.0%");
    format_set_bg_color(f.share, 0xF2F2F2);
    f.count = boxed(book);
    format_set_align(f.count, LXW_ALIGN_CENTER);
    format_set_bg_color(f.count, 0xF2F2F2);
    f.note = base(book, 9);
    format_set_align(f.note, LXW_ALIGN_LEFT);
    format_set_text_wrap(f.note);
    return f;
}

// For example, numberFormat "0" with label "Sum" gives 0;-0;0;"Sum"@; without a label the format
// stays as passed.
lxw_format* listRowFormat(lxw_workbook* book, const char* numberFormat, int align,
                          const char* label) {
    lxw_format* f = base(book);
    format_set_align(f, uint8_t(align));
    // The fourth section of a number format shows texts: the footer's bare names get their
    // caption from it, while the list rows show their counts by the first three.
    std::string code = numberFormat;
    if (label)
        code += std::string(";-") + numberFormat + ";" + numberFormat + ";\"" + label + "\"@";
    format_set_num_format(f, code.c_str());
    return f;
}

// Converts a 1-based column number to bijective base-26 letters. 1 gives A and 26 gives Z; 27
// takes 'A' from 26 % 26, then 26 / 26 = 1 gives another 'A', making AA. Zero or less gives an
// empty string.
std::string col(int number) {
    std::string s;
    while (number > 0) {
        s.insert(s.begin(), char('A' + (number - 1) % 26));
        number = (number - 1) / 26;
    }
    return s;
}

std::string at(const std::string& column, int row) {
    return column + std::to_string(row);
}

// Every writer below passes its result through here, so a library error becomes a runtime_error
// naming the cell or range involved.
void check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(what + ": " + lxw_strerror(error));
}

// workbook_add_worksheet returns null for a name the library rejects, such as a duplicate; the
// constructor turns that into a throw.
Form::Form(lxw_workbook* book, const Formats& formats, const std::string& name)
    : f(formats), m_book(book), m_sheet(workbook_add_worksheet(book, name.c_str())), m_name(name) {
    if (!m_sheet)
        throw std::runtime_error("cannot add the sheet " + name);
}

void Form::text(const std::string& cell, const std::string& s, lxw_format* format) {
    check(worksheet_write_string(m_sheet, lxw_name_to_row(cell.c_str()),
                                 lxw_name_to_col(cell.c_str()), s.c_str(), format),
          cell);
}

void Form::number(const std::string& cell, double n, lxw_format* format) {
    check(worksheet_write_number(m_sheet, lxw_name_to_row(cell.c_str()),
                                 lxw_name_to_col(cell.c_str()), n, format),
          cell);
}

void Form::blank(const std::string& cell, lxw_format* format) {
    check(worksheet_write_blank(m_sheet, lxw_name_to_row(cell.c_str()),
                                lxw_name_to_col(cell.c_str()), format),
          cell);
}

void Form::formula(const std::string& cell, const std::string& formula, lxw_format* format) {
    check(worksheet_write_formula(m_sheet, lxw_name_to_row(cell.c_str()),
                                  lxw_name_to_col(cell.c_str()), formula.c_str(), format),
          cell);
}

void Form::emptyTextFormula(const std::string& cell, const std::string& formula,
                            lxw_format* format) {
    textFormula(cell, formula, "", format);
}

// result is stored as the formula's cached value, which is shown until the spreadsheet
// recalculates; emptyTextFormula caches an empty text.
void Form::textFormula(const std::string& cell, const std::string& formula,
                       const std::string& result, lxw_format* format) {
    check(worksheet_write_formula_str(m_sheet, lxw_name_to_row(cell.c_str()),
                                      lxw_name_to_col(cell.c_str()), formula.c_str(), format,
                                      result.c_str()),
          cell);
}

// The thin border applies only to cells where the condition formula holds, so list rows get boxed
// as they fill. Each call adds a new border format to the workbook.
void Form::listBorders(const std::string& range, const std::string& condition) {
    lxw_format* boxedCell = workbook_add_format(m_book);
    format_set_border(boxedCell, LXW_BORDER_THIN);
    lxw_conditional_format rule{};
    rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
    rule.value_string = const_cast<char*>(condition.c_str());
    rule.format = boxedCell;
    const char* r = range.c_str();
    check(worksheet_conditional_format_range(m_sheet, lxw_name_to_row(r), lxw_name_to_col(r),
                                             lxw_name_to_row_2(r), lxw_name_to_col_2(r), &rule),
          range);
}

void Form::merge(const std::string& range, const std::string& s, lxw_format* format) {
    const char* r = range.c_str();
    check(worksheet_merge_range(m_sheet, lxw_name_to_row(r), lxw_name_to_col(r),
                                lxw_name_to_row_2(r), lxw_name_to_col_2(r), s.c_str(), format),
          range);
}

void Form::mergeBlank(const std::string& range, lxw_format* format) {
    merge(range, "", format);
    // The merge leaves an empty text in its first cell; the program's cell holds nothing.
    blank(range.substr(0, range.find(':')), format);
}

void Form::width(const std::string& columns, double characters) {
    const char* c = columns.c_str();
    check(worksheet_set_column(m_sheet, lxw_name_to_col(c), lxw_name_to_col_2(c), characters,
                               nullptr),
          columns);
}

// The columns keep the default width and are only flagged hidden.
void Form::hide(const std::string& columns) {
    lxw_row_col_options hidden{};
    hidden.hidden = 1;
    const char* c = columns.c_str();
    check(worksheet_set_column_opt(m_sheet, lxw_name_to_col(c), lxw_name_to_col_2(c),
                                   LXW_DEF_COL_WIDTH, nullptr, &hidden),
          columns);
}

void Form::height(int row, double points) {
    // The row argument is 1-based, as in A1 names, and is converted to the library's 0-based
    // index.
    check(worksheet_set_row(m_sheet, row - 1, points, nullptr), "row height");
}

void Form::printSetup(const std::string& area, int firstHeadRow, int lastHeadRow) {
    worksheet_set_paper(m_sheet, 9); // A4
    worksheet_set_landscape(m_sheet);
    worksheet_set_margins(m_sheet, 0.4, 0.4, 0.6, 0.6);
    worksheet_center_horizontally(m_sheet);
    // One page wide, with 0 leaving the page count down the sheet unlimited.
    worksheet_fit_to_pages(m_sheet, 1, 0);
    const char* r = area.c_str();
    check(worksheet_print_area(m_sheet, lxw_name_to_row(r), lxw_name_to_col(r),
                               lxw_name_to_row_2(r), lxw_name_to_col_2(r)),
          area);
    // The head rows arrive 1-based and are converted to 0-based; for example, 5 and 9 repeat the
    // sheet rows numbered 5 to 9.
    check(worksheet_repeat_rows(m_sheet, firstHeadRow - 1, lastHeadRow - 1), "print titles");
}

} // namespace templategen
