// The annex sheets 附表1—6: their layouts, cells and writing. Every address below is the
// template's; values are the stored averages, already rounded to thousandths.
#include "reports/annexreport.h"

namespace reports {

namespace {

// One annex sheet: its rows firstRow to lastRow are each filled from the statistics rows whose key
// is the sheet row minus keyOffset. Codes, up and down are parallel, so code i's values go into
// columns up[i] and down[i]. The header addresses take the ten values in the order listed below.
struct AnnexLayout {
    QString title;
    QString type; // empty: every observation type
    QString select;
    int firstRow = 0;
    int lastRow = 0;
    // For 附表1, rows 10 to 34 with offset 10 read keys 0 to 24. For 附表5, rows 13 to 17 with offset
    // 12 read keys 1 to 5. For 附表6, the same rows with offset 7 read keys 6 to 10.
    int keyOffset = 0; // sheet row minus key
    std::vector<int> codes;
    QStringList up;
    QStringList down;
    // month, Lrdw, Dmmc, Dmkd, Dmhdlc, dwfzr, tjfzr, Lrr, Lxdh, report date
    QStringList header;
};

// annexRows reads the four columns as key, code, up and down in this order. Ordering by key and
// then code gives each key's rows in the code order that walkCodes walks.
const QString kSelectByType =
    QStringLiteral("select sddm, cxdm, avgUpstdcx, avgDownstdcx from tj_avgcx "
                   "where YearMonth = :0 order by sddm, cxdm");
const QString kSelectByClass = QStringLiteral("select sddm, cddm, avgUpcd, avgDowncd from "
                                              "tj_avgcd where YearMonth = :0 order by sddm, cddm");
// Only whole-day rows (sddm = 0). The key is the length class and the code is the ship type.
const QString kSelectByPair =
    QStringLiteral("select cddm, cxdm, avgUpcxcd, avgDowncxcd from tj_avgcxcd "
                   "where YearMonth = :0 and sddm = 0 order by cddm, cxdm");

// Built once, on the first call. A layout's position in the list is the annex number that
// annexIndex, annexRows and annexCells use.
const std::vector<AnnexLayout>& layouts() {
    static const std::vector<AnnexLayout> list = [] {
        const std::vector<int> types{11, 12, 13, 14, 15, 21, 22, 23, 31};
        const QStringList classUp{"E", "F", "G", "H", "J"}, classDown{"L", "M", "N", "O", "Q"};
        const QStringList pairUp{"F", "G", "H", "I", "J"}, pairDown{"L", "M", "N", "P", "Q"};
        // byClass2 is byClass3 one row higher, matching 附表4's data rows 8 to 32 against 9 to 33.
        const QStringList byClass3{"G3", "C3", "C4", "D5", "I5", "C34", "F34", "H34", "L34", "P34"};
        const QStringList byClass2{"G2", "C2", "C3", "D4", "I4", "C33", "F33", "H33", "L33", "P33"};
        const QStringList byPair{"G3", "B4", "C5", "D6", "I6", "B18", "H18", "B19", "H19", "N19"};
        return std::vector<AnnexLayout>{
            {QStringLiteral("附表1观测断面分时段日均标准船舶流量（按船种分）"),
             {},
             kSelectByType,
             10,
             34,
             10,
             types,
             {"D", "E", "F", "G", "H", "I", "J", "K", "L"},
             {"N", "O", "P", "Q", "R", "S", "T", "U", "V"},
             {"I2", "C2", "D3", "E4", "K4", "C35", "G35", "K35", "O35", "T35"}},
            {QStringLiteral("附表2干线航道观测断面分时段日均船舶流量（按尺度分）"),
             kMainStream,
             kSelectByClass,
             9,
             33,
             9,
             {1, 2, 3, 4, 5},
             classUp,
             classDown,
             byClass3},
            {QStringLiteral("附表3支线航道观测断面分时段日均船舶流量（按尺度分）"),
             kTributary,
             kSelectByClass,
             9,
             33,
             9,
             {6, 7, 8, 9, 10},
             classUp,
             classDown,
             byClass3},
            {QStringLiteral("附表4沿海观测断面分时段日均船舶流量（按尺度分）"),
             kCoastal,
             kSelectByClass,
             8,
             32,
             8,
             {11, 12, 13, 14, 15},
             classUp,
             classDown,
             byClass2},
            {QStringLiteral("附表5干线航道观测断面日均营运船舶流量（按船种和尺度分）"),
             kMainStream,
             kSelectByPair,
             13,
             17,
             12,
             {11, 12, 13, 14, 15},
             pairUp,
             pairDown,
             byPair},
            {QStringLiteral("附表6支线航道观测断面日均营运船舶流量（按船种和尺度分）"),
             kTributary,
             kSelectByPair,
             13,
             17,
             7,
             {11, 12, 13, 14, 15},
             pairUp,
             pairDown,
             byPair},
        };
    }();
    return list;
}

} // namespace

// Cached titles in layout order, so a title's position is its annex number.
const QStringList& annexTitles() {
    static const QStringList titles = titlesOf(layouts());
    return titles;
}

// indexOf gives -1 when the title is not listed.
int annexIndex(const QString& title) {
    return int(annexTitles().indexOf(title));
}

std::vector<StatRow> annexRows(platform::DbConnection& section, int annex,
                               const QString& yearMonth) {
    std::vector<StatRow> rows;
    // at() throws std::out_of_range for an annex outside 0 to 5, so callers check annexIndex
    // first.
    platform::DbQuery q(section, layouts().at(std::size_t(annex)).select, {yearMonth});
    while (q.next())
        rows.push_back({q.integer(0), q.integer(1), q.number(2), q.number(3)});
    return rows;
}

std::optional<SheetCells> annexCells(int annex, const std::optional<observation::SectionInfo>& info,
                                     const std::vector<StatRow>& rows, const QString& yearMonth,
                                     const QDate& today) {
    const AnnexLayout& l = layouts().at(std::size_t(annex));
    // Without section information, every text is empty. Hldmmc is then empty and matches no typed
    // sheet, so only 附表1 is produced.
    const observation::SectionInfo section = info.value_or(observation::SectionInfo{});
    if (!l.type.isEmpty() && section.Hldmmc != l.type)
        return std::nullopt;

    SheetCells cells;
    const QString values[] = {yearMonth,      section.Lrdw,         section.Dmmc,  section.Dmkd,
                              section.Dmhdlc, section.dwfzr,        section.tjfzr, section.Lrr,
                              section.Lxdh,   reportDateText(today)};
    // Each layout has ten header addresses, one for each entry of values.
    for (int i = 0; i < l.header.size(); ++i)
        cells.push_back(cellAt(l.header[i], values[i]));
    // Each sheet row gathers its key's rows. They keep the query's code order, which walkCodes
    // relies on. A row with no matching key leaves that sheet row's code cells unwritten.
    for (int r = l.firstRow; r <= l.lastRow; ++r) {
        std::vector<StatRow> ofRow;
        for (const StatRow& s : rows)
            if (s.key == r - l.keyOffset)
                ofRow.push_back(s);
        walkCodes(cells, r, ofRow, l.codes, l.up, l.down);
    }
    return cells;
}

void importAnnexSheet(platform::Workbook& book, platform::DbConnection& section,
                      const QString& title, const QString& yearMonth, const QDate& today) {
    const int annex = annexIndex(title);
    if (annex < 0)
        return;
    const std::optional<observation::SectionInfo> info = observation::readSectionInfo(section);
    const QString type = info ? info->Hldmmc : QString();
    // Checked before annexRows so that a section of another type runs no query. annexCells would
    // refuse it too.
    const QString& sheetType = layouts().at(std::size_t(annex)).type;
    if (!sheetType.isEmpty() && type != sheetType)
        return;
    const std::optional<SheetCells> cells =
        annexCells(annex, info, annexRows(section, annex, yearMonth), yearMonth, today);
    if (cells)
        writeCells(book, *cells);
}

} // namespace reports
