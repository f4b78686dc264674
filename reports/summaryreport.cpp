// The summary sheets 综合1—3. Each macro run inserts a section's row at the data row, so
// the rows written earlier and the footer move down: a sheet lists its sections bottom-up
// and its footer follows the last section row. The rows are inserted together, once the
// sections are done.
#include "reports/summaryreport.h"

#include "observation/sectionfiles.h"
#include "observation/sectioninfo.h"
#include "observation/sectionregistry.h"
#include "reports/annexreport.h"

#include <optional>

namespace reports {

namespace {

struct SummaryLayout {
    QString title;
    QString macro;
    QString type; // sections of this observation type; empty: every section
    int dataRow = 0;
    QString monthCell;
    QString select; // the month's whole-day rows of the sheet's table, ordered by code
    std::vector<int> codes;
    QStringList up;
    QStringList down;
    QStringList footerColumns; // tjfzr, lrr, lxdh; dwfzr goes into A
};

const std::vector<SummaryLayout>& layouts() {
    static const std::vector<SummaryLayout> list = [] {
        const QString byClass = QStringLiteral(
            "select cddm, avgUpcd, avgDowncd from tj_avgcd where YearMonth = :0 and sddm = 0 "
            "order by cddm");
        const QStringList up{"F", "G", "H", "I", "J"}, down{"L", "M", "N", "O", "P"};
        const QStringList footer{"D", "F", "J"};
        return std::vector<SummaryLayout>{
            {QStringLiteral("综合1航道观测断面日均船舶流量（按船种分）"),
             QStringLiteral("InsZ1"),
             {},
             12,
             QStringLiteral("G3"),
             QStringLiteral("select cxdm, avgUpstdcx, avgDownstdcx from tj_avgcx where "
                            "YearMonth = :0 and sddm = 0 order by cxdm"),
             {11, 12, 13, 14, 15, 21, 22, 23, 31},
             {"E", "F", "G", "H", "I", "J", "K", "L", "M"},
             {"O", "P", "Q", "R", "S", "T", "U", "V", "W"},
             {"E", "J", "O"}},
            {QStringLiteral("综合2干线航道观测断面日均船舶流量（按尺度分）"),
             QStringLiteral("InsZ2"),
             kMainStream,
             11,
             QStringLiteral("E3"),
             byClass,
             {1, 2, 3, 4, 5},
             up,
             down,
             footer},
            {QStringLiteral("综合3支流航道观测断面日均船舶流量（按尺度分）"),
             QStringLiteral("InsZ3"),
             kTributary,
             11,
             QStringLiteral("E3"),
             byClass,
             {6, 7, 8, 9, 10},
             up,
             down,
             footer},
        };
    }();
    return list;
}

std::vector<StatRow> sheetRows(platform::DbConnection& section, const SummaryLayout& l,
                               const QString& yearMonth) {
    std::vector<StatRow> rows;
    platform::DbQuery q(section, l.select, {yearMonth});
    while (q.next())
        rows.push_back({0, q.integer(0), q.number(1), q.number(2)});
    return rows;
}

// The month's whole-day rows by ship type and by length class, rebuilt.
void recomputeMonth(const SummaryRun& run) {
    run.section.exec(QStringLiteral("delete from tj_avgcx where sddm = 0 and YearMonth = :0"),
                     {run.yearMonth});
    run.engine.TjOnMonthCX(run.yearMonth);
    run.section.exec(QStringLiteral("delete from tj_avgcd where sddm = 0 and YearMonth = :0"),
                     {run.yearMonth});
    run.engine.TjOnMonthCD(run.yearMonth);
}

QStringList initialisedSections(platform::DbConnection& registry) {
    QStringList names;
    platform::DbQuery q(registry, QStringLiteral("select gcdm from tc_gcdm where ifinit = true"));
    while (q.next())
        names << q.text(0);
    return names;
}

} // namespace

const QStringList& summaryTitles() {
    static const QStringList titles = titlesOf(layouts());
    return titles;
}

SheetCells summaryRowCells(int sheet, int counter, const QString& section,
                           const std::vector<StatRow>& rows, const QString& yearMonth,
                           const QDate& today) {
    const SummaryLayout& l = layouts().at(std::size_t(sheet));
    SheetCells cells{
        cellAt(l.monthCell, yearMonth),
        {6, QStringLiteral("B"), QStringLiteral("报出日期： ") + reportDateText(today)},
        {l.dataRow, QStringLiteral("A"), counter},
        {l.dataRow, QStringLiteral("B"), section},
    };
    walkCodes(cells, l.dataRow, rows, l.codes, l.up, l.down);
    return cells;
}

SheetCells summaryFooterCells(int sheet, int counter, const PrintInfo& header) {
    const SummaryLayout& l = layouts().at(std::size_t(sheet));
    const int footer = counter + l.dataRow - 1;
    return {
        {5, QStringLiteral("B"), QStringLiteral("填报单位：") + header.Lrdw},
        {footer, QStringLiteral("A"), QStringLiteral("单位负责人：") + header.dwfzr},
        {footer, l.footerColumns[0], header.tjfzr},
        {footer, l.footerColumns[1], header.lrr},
        {footer, l.footerColumns[2], header.lxdh},
    };
}

namespace {

// The section rows of the sheets as each macro run would leave them, inserted and written at
// the end in one move of each sheet's rows, so that writing many sections costs no more than
// the sections themselves.
class PendingRows {
public:
    void add(std::size_t sheet, SheetCells cells) { m_rows[sheet].push_back(std::move(cells)); }

    // Runs each sheet's macro once per row and writes its rows, the first added lowest, as
    // running the macro before each row would have.
    void write(platform::Workbook& book) {
        for (std::size_t s = 0; s < m_rows.size(); ++s) {
            const std::vector<SheetCells>& rows = m_rows[s];
            if (rows.empty())
                continue;
            const SummaryLayout& l = layouts()[s];
            const int count = int(rows.size());
            book.runMacro(l.macro, count);
            book.selectSheet(l.title);
            for (int i = 0; i < count; ++i) {
                SheetCells cells = rows[std::size_t(i)];
                for (Cell& c : cells)
                    if (c.row == l.dataRow)
                        c.row = l.dataRow + count - 1 - i;
                writeCells(book, cells);
            }
        }
    }

private:
    std::vector<std::vector<SheetCells>> m_rows{layouts().size()};
};

} // namespace

std::vector<int> importSummarySheets(platform::Workbook& book, const SummaryRun& run) {
    std::vector<int> counters(layouts().size(), 1);
    const QStringList sections = initialisedSections(run.registry);
    PendingRows pending;
    try {
        for (int i = 0; i < sections.size(); ++i) {
            if (run.progress)
                run.progress(i, int(sections.size()));
            const QString& name = sections[i];
            observation::pointAtSection(run.section, run.dataPath, name);
            const std::optional<observation::SectionInfo> info =
                observation::readSectionInfo(run.section);
            if (info)
                run.engine.setSectionSets(info->cxlx, info->cdlx);
            const auto rebuild = [&run] { recomputeMonth(run); };
            if (run.aroundStatistics)
                run.aroundStatistics(rebuild);
            else
                rebuild();
            const QString type = info ? info->Hldmmc : QString();
            for (std::size_t s = 0; s < layouts().size(); ++s) {
                const SummaryLayout& l = layouts()[s];
                if (!l.type.isEmpty() && l.type != type)
                    continue;
                pending.add(s, summaryRowCells(int(s), counters[s]++, name,
                                               sheetRows(run.section, l, run.yearMonth),
                                               run.yearMonth, run.today));
            }
        }
    } catch (const platform::DbError&) {
        // The rows of the sections before stay in the workbook.
        pending.write(book);
        throw;
    }
    pending.write(book);
    const std::optional<PrintInfo> header = readPrintInfo(run.registry);
    if (!header)
        return counters;
    for (std::size_t s = 0; s < layouts().size(); ++s) {
        if (counters[s] == 1)
            continue;
        book.selectSheet(layouts()[s].title);
        writeCells(book, summaryFooterCells(int(s), counters[s], *header));
    }
    return counters;
}

} // namespace reports
