// Print2: the yearly survey forms 综合5 and 综合6, one row per reporting unit. Row 11 is at
// once the data row and the footer row: InsZ5 and InsZ6 insert a row there for each unit,
// pushing the footer down; the inserted row copies the formats and formulas of that row.
// So the row's cells carry no border (a rule boxes the rows of a unit, not the footer, whose
// N holds the report date) and E captions the footer's bare name itself.
#include "sheets.h"

namespace templategen {

namespace {

// A count as the program writes it (a text) or as a number; an empty cell counts 0.
std::string v(const std::string& column) {
    return "IFERROR(VALUE(" + column + "11),0)";
}

// The formulas show nothing in a row without counts (the footer: its texts lie in A, E, G,
// J and N, outside the guard).
std::string guarded(const std::string& sum) {
    return "=IF($H11&$I11&$L11&$M11&$O11&$P11&$Q11=\"\",\"\"," + sum + ")";
}

void survey(lxw_workbook* book, const Formats& f, const std::string& name, const std::string& title,
            const std::string& codeHead, const std::string& macro) {
    Form s(book, f, name);
    s.width("A:A", 22);
    s.width("B:B", 12);
    // The footer's names in E and G stand between totals and must fit; N's date runs on to
    // the left.
    s.width("C:D", 7.5);
    s.width("E:E", 18);
    s.width("F:F", 7.5);
    s.width("G:G", 13);
    s.width("H:M", 7.5);
    s.width("N:N", 9);
    s.width("O:Q", 11);
    s.height(1, 30);
    s.merge("A1:Q1", title, f.title);
    s.text("E3", "调查年度：", f.label);
    s.mergeBlank("F3:G3", f.value);
    s.text("A5", "填报单位：", f.label);
    s.mergeBlank("B5:G5", f.value);

    s.merge("A7:A10", "填报单位", f.head);
    s.merge("B7:B10", codeHead, f.head);
    s.merge("C7:N7", "观测断面数量（个）", f.head);
    s.merge("C8:C10", "合计", f.head);
    s.merge("D8:F8", "按区域分", f.head);
    s.merge("D9:D10", "沿海", f.head);
    s.merge("E9:E10", "内河", f.head);
    s.merge("F9:F10", "其中四级以上", f.head);
    s.merge("G8:J8", "连续观测", f.head);
    s.merge("G9:G10", "小计", f.head);
    s.merge("H9:H10", "沿海", f.head);
    s.merge("I9:I10", "内河", f.head);
    s.merge("J9:J10", "其中四级以上", f.head);
    s.merge("K8:N8", "间隙观测", f.head);
    s.merge("K9:K10", "小计", f.head);
    s.merge("L9:L10", "沿海", f.head);
    s.merge("M9:M10", "内河", f.head);
    s.merge("N9:N10", "其中四级以上", f.head);
    s.merge("O7:O10", "观测人员工作量（人·日）", f.head);
    s.merge("P7:P10", "观测记录设备数量（台/套）", f.head);
    s.merge("Q7:Q10", "年经费投入金额（万元）", f.head);

    const auto cell = [book](int align, const char* label = nullptr) {
        return listRowFormat(book, "General", align, label);
    };
    // Counts right aligned, as the program writes them as texts.
    lxw_format* const value = cell(LXW_ALIGN_RIGHT);
    lxw_format* const count = value;
    s.blank("A11", cell(LXW_ALIGN_LEFT));
    s.blank("B11", cell(LXW_ALIGN_CENTER));
    for (const char* c : {"H", "I", "J", "L", "M", "N", "O", "P", "Q"})
        s.blank(at(c, 11), value);
    s.emptyTextFormula("C11", guarded(v("H") + "+" + v("I") + "+" + v("L") + "+" + v("M")), count);
    s.emptyTextFormula("D11", guarded(v("H") + "+" + v("L")), count);
    s.emptyTextFormula("E11", guarded(v("I") + "+" + v("M")),
                       cell(LXW_ALIGN_RIGHT, "统计负责人："));
    s.emptyTextFormula("F11", guarded(v("J") + "+" + v("N")), count);
    s.emptyTextFormula("G11", guarded(v("H") + "+" + v("I")), count);
    s.emptyTextFormula("K11", guarded(v("L") + "+" + v("M")), count);
    s.listBorders("A10:Q11", "=AND($A10<>\"\",LEFT($N10,5)<>\"报出日期：\")");
    s.merge("A12:Q12",
            "注：连续观测与间隙观测断面按沿海、内河分列，内河断面中另列四级以上航道断面。", f.note);
    s.printSetup("A1:Q12", 7, 10);
    defineMacro(book, s, macro, 11);
}

} // namespace

void surveySheets(lxw_workbook* book, const Formats& f) {
    survey(book, f, "综合5地方交通管理部门水上交通情况调查基本情况",
           "综合5  地方交通管理部门水上交通情况调查基本情况", "行政区划代码", "InsZ5");
    survey(book, f, "综合6部海事管理部门水上交通情况调查基本情况",
           "综合6  部海事管理部门水上交通情况调查基本情况", "机构代码", "InsZ6");
}

} // namespace templategen
