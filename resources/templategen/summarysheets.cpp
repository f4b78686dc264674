// PrintHZ: the three summary forms, one row per section. Row 12 of 综合1 and row 11 of 综合2
// and 综合3 are the footer rows: the program inserts a row there for each section (InsZ1 …
// InsZ3), which pushes the footer down, and the inserted row copies the formats and formulas
// of the footer row. So the footer's captions are formulas that show the caption while the
// row names no section (column B empty, as in the footer) and the row's total, or nothing,
// once it does; the cells carry no border (a rule boxes the rows that name a section).
#include "sheets.h"

namespace templategen {

namespace {

struct ListRow {
    lxw_format* sequence; // the number, or the footer's "单位负责人：…" running on to the right
    lxw_format* name;
    lxw_format* count;    // a count, or a bare name of the footer
    lxw_format* captions; // a total, or a caption of the footer, right aligned
};

lxw_format* indented(lxw_format* f) {
    format_set_indent(f, 1);
    return f;
}

ListRow listRow(lxw_workbook* book) {
    return {listRowFormat(book, "0", LXW_ALIGN_NONE),
            indented(listRowFormat(book, "@", LXW_ALIGN_LEFT)),
            listRowFormat(book, "0.000", LXW_ALIGN_NONE),
            listRowFormat(book, "0.000", LXW_ALIGN_RIGHT)};
}

// The caption in the footer row, `rowValue` (a formula or "") in a section's row.
std::string caption(const std::string& label, const std::string& rowValue, int row) {
    return "=IF($B" + std::to_string(row) + "=\"\",\"" + label + "\"," + rowValue + ")";
}

const char* const kNote = "注：各观测断面按全天日均流量逐行填报；合计由本表自动计算。";

void heading(Form& s, const std::string& title, const std::string& lastColumn,
             const std::string& monthLabel, const std::string& monthRange, const char* unit,
             const std::string& unitRange, const std::string& lineRange) {
    s.height(1, 30);
    s.merge("A1:" + lastColumn + "1", title, s.f.title);
    s.merge(unitRange, unit, s.f.unit);
    s.text(monthLabel, "统计月份：", s.f.label);
    s.mergeBlank(monthRange, s.f.value);
    // "填报单位：…" and "报出日期：…" are written whole by the program.
    s.mergeBlank("B5:" + lineRange + "5", s.f.value);
    s.mergeBlank("B6:" + lineRange + "6", s.f.value);
}

// 综合1: every section's whole-day standard counts by ship type.
void summary1(lxw_workbook* book, const Formats& f, const Codes& codes) {
    Form s(book, f, "综合1航道观测断面日均船舶流量（按船种分）");
    const std::vector<Code> types = codes.types({11, 12, 13, 14, 15, 21, 22, 23, 31});
    // D, I and N caption the footer's names in E, J and O; O's telephone runs on into P.
    s.width("A:A", 5);
    s.width("B:B", 20);
    s.width("C:C", 8.5);
    s.width("D:D", 12);
    s.width("E:H", 8.5);
    s.width("I:I", 9);
    s.width("J:M", 8.5);
    s.width("N:N", 11);
    s.width("O:W", 8.5);
    heading(s, "综合1  航道观测断面日均船舶流量（按船种分）", "W", "F3", "G3:H3",
            "单位：标准船舶艘次/日", "T2:W2", "J");
    s.merge("A7:A11", "序号", f.head);
    s.merge("B7:B11", "观测断面", f.head);
    s.merge("C7:C11", "双向合计", f.head);
    s.merge("D7:M7", "上行", f.head);
    s.merge("N7:W7", "下行", f.head);
    s.merge("D8:D11", "上行合计", f.head);
    shipTypeHeads(s, 5, 8, 11, types);
    s.merge("N8:N11", "下行合计", f.head);
    shipTypeHeads(s, 15, 8, 11, types);

    const ListRow row = listRow(book);
    s.blank("A12", row.sequence);
    s.blank("B12", row.name);
    for (int c = 5; c <= 13; ++c) {
        s.blank(at(col(c), 12), row.count);
        s.blank(at(col(c + 10), 12), row.count);
    }
    s.emptyTextFormula("C12", caption("", "SUM(E12:M12,O12:W12)", 12), row.captions);
    s.textFormula("D12", caption("统计负责人：", "SUM(E12:M12)", 12), "统计负责人：", row.captions);
    s.textFormula("I12", caption("填表人：", "\"\"", 12), "填表人：", row.captions);
    s.textFormula("N12", caption("联系电话：", "SUM(O12:W12)", 12), "联系电话：", row.captions);
    s.listBorders("A11:W12", "=$B11<>\"\"");
    s.merge("A13:W13", kNote, f.note);
    s.printSetup("A1:W13", 7, 11);
    defineMacro(book, s, "InsZ1", 12);
}

// 综合2 and 综合3: the sections of one stream type, natural counts by length class.
void summaryByLength(lxw_workbook* book, const Formats& f, const std::string& name,
                     const std::string& title, const std::vector<Code>& classes,
                     const std::string& macro) {
    Form s(book, f, name);
    // C, E and I caption the footer's names in D, F and J; J's telephone cannot run on into
    // K, which holds a formula.
    s.width("A:A", 5);
    s.width("B:B", 16);
    s.width("C:C", 12);
    s.width("D:D", 18); // 备注, and the footer's head of statistics
    s.width("E:H", 10);
    s.width("I:I", 11);
    s.width("J:J", 14);
    s.width("K:P", 10);
    heading(s, title, "P", "D3", "E3:F3", "单位：艘次/日", "M2:P2", "H");
    s.merge("A7:A10", "序号", f.head);
    s.merge("B7:B10", "观测断面", f.head);
    s.merge("C7:C10", "双向合计", f.head);
    s.merge("D7:D10", "备注", f.head);
    s.merge("E7:J7", "上行（船舶长度：米）", f.head);
    s.merge("K7:P7", "下行（船舶长度：米）", f.head);
    s.merge("E8:E10", "上行合计", f.head);
    s.merge("K8:K10", "下行合计", f.head);
    const ListRow row = listRow(book);
    for (int i = 0; i < 5; ++i) {
        s.merge(at(col(6 + i), 8) + ":" + at(col(6 + i), 10), classes[i].text, f.head);
        s.merge(at(col(12 + i), 8) + ":" + at(col(12 + i), 10), classes[i].text, f.head);
        s.blank(at(col(6 + i), 11), row.count);
        s.blank(at(col(12 + i), 11), row.count);
    }
    s.blank("A11", row.sequence);
    s.blank("B11", row.name);
    s.textFormula("C11", caption("统计负责人：", "SUM(F11:J11,L11:P11)", 11), "统计负责人：",
                  row.captions);
    s.blank("D11", listRowFormat(book, "General", LXW_ALIGN_LEFT));
    s.textFormula("E11", caption("填表人：", "SUM(F11:J11)", 11), "填表人：", row.captions);
    s.textFormula("I11", caption("联系电话：", "\"\"", 11), "联系电话：", row.captions);
    s.emptyTextFormula("K11", caption("", "SUM(L11:P11)", 11), row.captions);
    s.listBorders("A10:P11", "=$B10<>\"\"");
    s.merge("A12:P12", kNote, f.note);
    s.printSetup("A1:P12", 7, 10);
    defineMacro(book, s, macro, 11);
}

} // namespace

void summarySheets(lxw_workbook* book, const Formats& f, const Codes& codes) {
    summary1(book, f, codes);
    summaryByLength(book, f, "综合2干线航道观测断面日均船舶流量（按尺度分）",
                    "综合2  干线航道观测断面日均船舶流量（按尺度分）", codes.lengthSet(1), "InsZ2");
    summaryByLength(book, f, "综合3支流航道观测断面日均船舶流量（按尺度分）",
                    "综合3  支流航道观测断面日均船舶流量（按尺度分）", codes.lengthSet(2), "InsZ3");
}

} // namespace templategen
