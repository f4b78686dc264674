// Print1: the six annex forms of one section's month. The program fills the header values,
// the grid of counts and the footer; the totals and shares are the forms' own formulas.
#include "sheets.h"

namespace templategen {

namespace {

// Form 1 counts standard ships; forms 2 to 6 count plain ship visits.
const char* const kUnitStandard = "单位：标准船舶艘次/日";
const char* const kUnitShips = "单位：艘次/日";

// 附表1: slots down, ship types across, standard counts.
void annex1(lxw_workbook* book, const Formats& f, const Codes& codes) {
    Form s(book, f, "附表1观测断面分时段日均标准船舶流量（按船种分）");
    // Nine ship types in the order given; types throws if any of these codes is absent from tc_cx.
    const std::vector<Code> types = codes.types({11, 12, 13, 14, 15, 21, 22, 23, 31});
    s.width("A:A", 5);
    s.width("B:B", 9);
    // C to W are the 21 grid columns: the two-way total, then nine types and a total on each side.
    s.width("C:W", 8.5);
    s.height(1, 30);
    s.merge("A1:W1", "附表1  观测断面分时段日均标准船舶流量（按船种分）", f.title);
    s.text("B2", "填报单位：", f.label);
    s.mergeBlank("C2:F2", f.value);
    s.text("H2", "统计月份：", f.label);
    s.mergeBlank("I2:J2", f.value);
    s.merge("T2:W2", kUnitStandard, f.unit);
    s.merge("B3:C3", "观测断面名称：", f.label);
    s.mergeBlank("D3:H3", f.value);
    s.merge("B4:D4", "断面宽度（米）：", f.label);
    s.mergeBlank("E4:F4", f.value);
    s.merge("H4:J4", "代表航道里程（米）：", f.label);
    s.mergeBlank("K4:L4", f.value);

    s.merge("A5:A9", "序号", f.head);
    s.merge("B5:B9", "时段", f.head);
    s.merge("C5:C9", "双向合计", f.head);
    // The up side is D to M and the down side N to W; the types take D to L and N to V, matching
    // the grid loop below.
    s.merge("D5:M5", "上行", f.head);
    s.merge("N5:W5", "下行", f.head);
    shipTypeHeads(s, 4, 6, 9, types);
    s.merge("M6:M9", "上行合计", f.head);
    shipTypeHeads(s, 14, 6, 9, types);
    s.merge("W6:W9", "下行合计", f.head);

    // Slot 0 is the whole-day row 10, and slots 1 to 24 fill rows 11 to 34; for example, slot 3
    // lands on row 12 as "02~03".
    for (int slot = 0; slot <= 24; ++slot) {
        const int r = 10 + slot;
        const std::string n = std::to_string(r);
        // The whole-day row carries no serial number.
        if (slot == 0)
            s.blank(at("A", r), f.integer);
        else
            s.number(at("A", r), slot, f.integer);
        s.text(at("B", r), slot == 0 ? "全天" : slotText(slot), f.slot);
        // c runs from 4 to 12, which is D to L; c + 10 gives N to V.
        for (int c = 4; c <= 12; ++c) {
            s.blank(at(col(c), r), f.number);
            s.blank(at(col(c + 10), r), f.number);
        }
        s.formula(at("M", r), "=SUM(D" + n + ":L" + n + ")", f.total);
        s.formula(at("W", r), "=SUM(N" + n + ":V" + n + ")", f.total);
        // The two-way total adds the side totals rather than summing the grid again.
        s.formula(at("C", r), "=M" + n + "+W" + n, f.total);
    }

    // The footer sits on row 35, directly below the last slot row, 34.
    s.text("B35", "单位负责人：", f.label);
    s.mergeBlank("C35:E35", f.value);
    s.text("F35", "统计负责人：", f.label);
    s.mergeBlank("G35:H35", f.value);
    s.text("J35", "填表人：", f.label);
    s.mergeBlank("K35:L35", f.value);
    s.text("N35", "联系电话：", f.label);
    s.mergeBlank("O35:Q35", f.value);
    s.text("S35", "报出日期：", f.label);
    s.mergeBlank("T35:V35", f.value);
    // Rows 5 to 9, the column heads, repeat on every printed page.
    s.printSetup("A1:W35", 5, 9);
}

// 附表2 to 附表4: slots down, the set's five length classes across. `top` is the first
// header row (3, or 2 for the coastal form); the grid starts three rows below the header.
void annexByLength(lxw_workbook* book, const Formats& f, const std::string& name,
                   const std::string& title, const std::vector<Code>& classes, int top) {
    Form s(book, f, name);
    s.width("A:A", 5);
    s.width("B:B", 9);
    s.width("C:D", 10);
    s.width("E:E", 12);
    s.width("F:H", 10);
    // The report date's merged cell P:Q shows in Q alone (P is hidden): Q, and J to match it
    // on the up side, hold the longest date, 2026年12月17日.
    s.width("J:J", 15);
    s.width("K:O", 10);
    s.width("Q:Q", 15);
    s.height(1, 30);
    s.merge("A1:Q1", title, f.title);
    const int t = top;
    s.text(at("B", t), "填报单位：", f.label);
    s.mergeBlank(at("C", t) + ":" + at("E", t), f.value);
    s.text(at("F", t), "统计月份：", f.label);
    s.mergeBlank(at("G", t) + ":" + at("H", t), f.value);
    s.merge(at("N", t) + ":" + at("Q", t), kUnitShips, f.unit);
    s.merge(at("A", t + 1) + ":" + at("B", t + 1), "观测断面名称：", f.label);
    s.mergeBlank(at("C", t + 1) + ":" + at("H", t + 1), f.value);
    s.merge(at("A", t + 2) + ":" + at("C", t + 2), "断面宽度（米）：", f.label);
    s.mergeBlank(at("D", t + 2) + ":" + at("E", t + 2), f.value);
    s.merge(at("F", t + 2) + ":" + at("H", t + 2), "代表航道里程（米）：", f.label);
    s.mergeBlank(at("I", t + 2) + ":" + at("J", t + 2), f.value);

    // h is the first header row and h2 the last; span merges one column from the given row down to
    // h2. With top 3, the heads take rows 6 to 8, the grid rows 9 to 33 and the footer row 34.
    const int h = t + 3, h2 = t + 5;
    auto span = [&](const std::string& c, int from, const std::string& text) {
        s.merge(at(c, from) + ":" + at(c, h2), text, f.head);
    };
    span("A", h, "序号");
    span("B", h, "时段");
    span("C", h, "双向合计");
    s.merge(at("D", h) + ":" + at("J", h), "上行（船舶长度：米）", f.head);
    s.merge(at("K", h) + ":" + at("Q", h), "下行（船舶长度：米）", f.head);
    const char* const up[] = {"E", "F", "G", "H", "J"};
    const char* const down[] = {"L", "M", "N", "O", "Q"};
    for (int i = 0; i < 5; ++i) {
        // Indexing up to 4 relies on lengthSet having checked that the set holds exactly five
        // classes.
        span(up[i], h + 1, classes[i].text);
        span(down[i], h + 1, classes[i].text);
    }
    // I and P receive nothing: hidden, so that each side reads total, then its classes.
    span("D", h + 1, "上行合计");
    span("K", h + 1, "下行合计");
    s.hide("I:I");
    s.hide("P:P");

    const int first = t + 6;
    for (int slot = 0; slot <= 24; ++slot) {
        const int r = first + slot;
        const std::string n = std::to_string(r);
        if (slot == 0)
            s.blank(at("A", r), f.integer);
        else
            s.number(at("A", r), slot, f.integer);
        s.text(at("B", r), slot == 0 ? "全天" : slotText(slot), f.slot);
        for (int i = 0; i < 5; ++i) {
            s.blank(at(up[i], r), f.number);
            s.blank(at(down[i], r), f.number);
        }
        s.formula(at("D", r), "=SUM(E" + n + ":H" + n + ",J" + n + ")", f.total);
        s.formula(at("K", r), "=SUM(L" + n + ":O" + n + ",Q" + n + ")", f.total);
        s.formula(at("C", r), "=D" + n + "+K" + n, f.total);
    }

    // The footer follows the 25 slot rows, from first to first + 24.
    const int ft = first + 25;
    s.merge(at("A", ft) + ":" + at("B", ft), "单位负责人：", f.label);
    s.mergeBlank(at("C", ft) + ":" + at("D", ft), f.value);
    s.text(at("E", ft), "统计负责人：", f.label);
    s.blank(at("F", ft), f.value);
    s.text(at("G", ft), "填表人：", f.label);
    s.mergeBlank(at("H", ft) + ":" + at("I", ft), f.value);
    s.merge(at("J", ft) + ":" + at("K", ft), "联系电话：", f.label);
    s.mergeBlank(at("L", ft) + ":" + at("M", ft), f.value);
    s.merge(at("N", ft) + ":" + at("O", ft), "报出日期：", f.label);
    s.mergeBlank(at("P", ft) + ":" + at("Q", ft), f.value);
    // The print area ends at the footer; the three header rows h to h2 repeat on each page.
    s.printSetup("A1:" + at("Q", ft), h, h2);
}

// 附表5 and 附表6: the set's length classes down, the transport ship types across.
void annexByTypeAndLength(lxw_workbook* book, const Formats& f, const std::string& name,
                          const std::string& title, const Codes& codes, int set) {
    Form s(book, f, name);
    const std::vector<Code> classes = codes.lengthSet(set);
    // Only the five types with codes 11 to 15 appear here, against the nine of form 1.
    const std::vector<Code> types = codes.types({11, 12, 13, 14, 15});
    // A holds the labels of B's values as well.
    s.width("A:A", 12);
    s.width("B:C", 6);
    s.width("D:N", 10);
    s.width("P:R", 10);
    s.height(1, 30);
    s.merge("A1:R1", title, f.title);
    s.merge("O2:R2", kUnitShips, f.unit);
    s.text("F3", "统计月份：", f.label);
    s.mergeBlank("G3:H3", f.value);
    s.text("A4", "填报单位：", f.label);
    s.mergeBlank("B4:F4", f.value);
    s.merge("A5:B5", "观测断面名称：", f.label);
    s.mergeBlank("C5:H5", f.value);
    s.merge("A6:C6", "断面宽度（米）：", f.label);
    s.mergeBlank("D6:E6", f.value);
    s.merge("F6:H6", "代表航道里程（米）：", f.label);
    s.mergeBlank("I6:J6", f.value);

    s.merge("A8:A12", "序号", f.head);
    s.merge("B8:C12", "船舶长度（米）", f.head);
    s.merge("D8:D12", "双向合计", f.head);
    s.merge("E8:E12", "上行比重", f.head);
    s.merge("F8:K8", "上行", f.head);
    s.merge("L8:R8", "下行", f.head);
    // The up side uses F to J with its total in K; the down side uses L to N and P to Q with its
    // total in R.
    const char* const up[] = {"F", "G", "H", "I", "J"};
    const char* const down[] = {"L", "M", "N", "P", "Q"};
    for (int i = 0; i < 5; ++i) {
        s.merge(at(up[i], 9) + ":" + at(up[i], 12), types[i].text, f.head);
        s.merge(at(down[i], 9) + ":" + at(down[i], 12), types[i].text, f.head);
    }
    s.merge("K9:K12", "上行合计", f.head);
    // O receives nothing: hidden, so that the down side reads its types, then its total.
    s.merge("R9:R12", "下行合计", f.head);
    s.hide("O:O");

    // The five classes fill rows 13 to 17, numbered 1 to 5 in A.
    for (int i = 0; i < 5; ++i) {
        const int r = 13 + i;
        const std::string n = std::to_string(r);
        s.number(at("A", r), i + 1, f.integer);
        s.merge(at("B", r) + ":" + at("C", r), classes[i].text, f.slot);
        for (int k = 0; k < 5; ++k) {
            s.blank(at(up[k], r), f.number);
            s.blank(at(down[k], r), f.number);
        }
        s.formula(at("K", r), "=SUM(F" + n + ":J" + n + ")", f.total);
        // R skips the hidden O by naming its two ranges.
        s.formula(at("R", r), "=SUM(L" + n + ":N" + n + ",P" + n + ":Q" + n + ")", f.total);
        s.formula(at("D", r), "=K" + n + "+R" + n, f.total);
        // The share guards against a zero total: K = 3 with D = 12 gives 0.25, shown as 25.0%; D =
        // 0 gives 0.
        s.formula(at("E", r), "=IF(D" + n + "=0,0,K" + n + "/D" + n + ")", f.share);
    }

    // The footer takes rows 18 and 19, below the last class row, 17.
    s.text("A18", "单位负责人：", f.label);
    s.mergeBlank("B18:E18", f.value);
    s.text("G18", "统计负责人：", f.label);
    s.mergeBlank("H18:K18", f.value);
    s.text("A19", "填表人：", f.label);
    s.mergeBlank("B19:E19", f.value);
    s.text("G19", "联系电话：", f.label);
    s.mergeBlank("H19:K19", f.value);
    s.text("M19", "报出日期：", f.label);
    s.mergeBlank("N19:R19", f.value);
    // Rows 8 to 12, the column heads, repeat on every printed page.
    s.printSetup("A1:R19", 8, 12);
}

} // namespace

// Adds the six sheets in form order. Forms 2 to 4 take length sets 1, 2 and 3, with the coastal
// form's header starting one row higher; forms 5 and 6 use sets 1 and 2.
void annexSheets(lxw_workbook* book, const Formats& f, const Codes& codes) {
    annex1(book, f, codes);
    annexByLength(book, f, "附表2干线航道观测断面分时段日均船舶流量（按尺度分）",
                  "附表2  干线航道观测断面分时段日均船舶流量（按尺度分）", codes.lengthSet(1), 3);
    annexByLength(book, f, "附表3支线航道观测断面分时段日均船舶流量（按尺度分）",
                  "附表3  支线航道观测断面分时段日均船舶流量（按尺度分）", codes.lengthSet(2), 3);
    annexByLength(book, f, "附表4沿海观测断面分时段日均船舶流量（按尺度分）",
                  "附表4  沿海观测断面分时段日均船舶流量（按尺度分）", codes.lengthSet(3), 2);
    annexByTypeAndLength(book, f, "附表5干线航道观测断面日均营运船舶流量（按船种和尺度分）",
                         "附表5  干线航道观测断面日均营运船舶流量（按船种和尺度分）", codes, 1);
    annexByTypeAndLength(book, f, "附表6支线航道观测断面日均营运船舶流量（按船种和尺度分）",
                         "附表6  支线航道观测断面日均营运船舶流量（按船种和尺度分）", codes, 2);
}

} // namespace templategen
