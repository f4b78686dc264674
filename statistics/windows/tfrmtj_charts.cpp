// The charts of the statistics window: pies of the ship-type and length-class panels and
// line charts of the all-ships panels, drawn by the chart board from the rows of the panel's
// view query. The views call the fill and line routines after opening their query, the grids
// their click handlers; a click on a grid whose query is closed draws nothing.
#include "statistics/chartrows.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/chartboard.h"
#include "statistics/windows/tfrmtj.h"

using statistics::Grid;
using statistics::LinePanel;
using statistics::LineShape;
using statistics::PiePanel;

namespace {

// A view query's rows as the charts read them.
class QueryRows : public statistics::ChartRows {
public:
    explicit QueryRows(const statistics::ResultTableModel* query) : m_query(query) {}
    int count() const override { return m_query->rowCount(); }
    QVariant value(int row, const QString& column) const override {
        return m_query->value(row, column);
    }

private:
    const statistics::ResultTableModel* m_query;
};

void clickPies(TFrmTj& window, PiePanel panel, Grid grid, int mode) {
    const ResultGrid* g = window.grid(grid);
    if (!g->query()->isOpen())
        return;
    window.charts()->clickPies(panel, QueryRows(g->query()), g->currentRow(), g->Tag,
                               statistics::pieModeOf(mode));
}

} // namespace

void TFrmTj::createCharts() {
    m_charts = new statistics::ChartBoard(this);
    connect(m_charts, &statistics::ChartBoard::pieModeChosen, this, &TFrmTj::pieModeChosen);
}

void TFrmTj::fillPiesCX(const QString& P) {
    m_charts->fillPies(PiePanel::CX, QueryRows(query(Grid::tj_avgcx)), P);
}

void TFrmTj::fillPiesCD(const QString& P) {
    m_charts->fillPies(PiePanel::CD, QueryRows(query(Grid::tj_avgcd)), P);
}

void TFrmTj::drawLinesMonthYear(const QString& P) {
    m_charts->drawLines(LinePanel::MonthYear, QueryRows(query(Grid::tj_avg)),
                        LineShape::MonthsOfYear, P);
}

void TFrmTj::drawLinesSD(const QString& P) {
    m_charts->drawLines(LinePanel::MonthYearSD, QueryRows(query(Grid::tj_avgSD)), LineShape::Slots,
                        P);
}

void TFrmTj::dbgtj_avgcxCellClick(int) {
    clickPies(*this, PiePanel::CX, Grid::tj_avgcx, PieModeCX);
}

void TFrmTj::dbgtj_avgcdCellClick(int) {
    clickPies(*this, PiePanel::CD, Grid::tj_avgcd, PieModeCD);
}

void TFrmTj::dbgtj_avgcxSDCellClick(int) {
    clickPies(*this, PiePanel::SDCX, Grid::tj_avgcxSD, PieModeSDCX);
}

void TFrmTj::dbgtj_avgcdSDCellClick(int) {
    clickPies(*this, PiePanel::SDCD, Grid::tj_avgcdSD, PieModeSDCD);
}

void TFrmTj::dbgtj_avgSDCellClick(int) {
    const ResultGrid* g = grid(Grid::tj_avgSD);
    if (g->query()->isOpen())
        m_charts->clickSlotLines(QueryRows(g->query()), g->currentRow(), g->Tag);
}

void TFrmTj::clearChartsCX() {
    m_charts->clearPies(PiePanel::CX);
}

void TFrmTj::clearChartsCD() {
    m_charts->clearPies(PiePanel::CD);
}

void TFrmTj::clearChartsSDCX() {
    m_charts->clearPies(PiePanel::SDCX);
}

void TFrmTj::clearChartsSDCD() {
    m_charts->clearPies(PiePanel::SDCD);
}

void TFrmTj::pieModeChosen(PiePanel panel, int mode) {
    switch (panel) {
    case PiePanel::CX:
        PieModeCX = mode;
        dbgtj_avgcxCellClick(0);
        break;
    case PiePanel::CD:
        PieModeCD = mode;
        dbgtj_avgcdCellClick(0);
        break;
    case PiePanel::SDCX:
        PieModeSDCX = mode;
        dbgtj_avgcxSDCellClick(0);
        break;
    case PiePanel::SDCD:
        PieModeSDCD = mode;
        dbgtj_avgcdSDCellClick(0);
        break;
    }
}
