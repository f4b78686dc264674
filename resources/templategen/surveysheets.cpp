// Print2: the yearly survey forms 综合5 and 综合6, one row per reporting unit. Row 11 is the
// footer row: A the head of unit, D the caption and E the name of the head of statistics, G
// the form filler, J the telephone, N the report date. InsZ5 and InsZ6 insert an empty row
// there for each unit, pushing the footer down; the new row takes the footer's formats, never
// its texts, so row 11 holds no formula and its cells suit both a unit's counts and the
// footer's texts (General alignment: numbers right, texts left). The program writes the
// counts of a unit and their totals in C to G and K itself.
#include "sheets.h"

namespace templategen {

namespace {

void survey(lxw_workbook* book, const Formats& f, const std::string& name, const std::string& title,
            const std::string& codeHead, const std::string& macro) {
    Form s(book, f, name);
    s.width("A:A", 22);
    s.width("B:B", 12);
    // The footer's names in E and G stand between totals and must fit; D's caption runs on
    // into the footer's empty C, N's date into O to Q.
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

    const auto cell = [book](int align) { return listRowFormat(book, "General", align); };
    lxw_format* const general = cell(LXW_ALIGN_NONE);
    s.blank("A11", cell(LXW_ALIGN_LEFT));
    s.blank("B11", cell(LXW_ALIGN_CENTER));
    // The caption stands right aligned, next to the bare name that E receives.
    s.text("D11", "统计负责人：", cell(LXW_ALIGN_RIGHT));
    for (const char* c : {"C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q"})
        s.blank(at(c, 11), general);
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
