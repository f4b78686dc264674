// The 24 result views of the statistics window. A view only reads: it opens its grid's query
// (or fills the six all-ships boxes), sets the grid's view code and starts the panel's charts.
#include "platform/database.h"
#include "statistics/displayformat.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/tfrmtj.h"

#include <QLineEdit>

using statistics::Breakdown;
using statistics::ChartStart;
using statistics::Grid;
using statistics::PeriodShape;
using statistics::ViewId;

// Returns whether there is data to show. For the one-row all-ships view that means whether a
// stored row exists; for any other view it means whether the opened query has a row. The panel's
// charts are started even when the query is empty.
bool TFrmTj::showView(ViewId view, const QString& P) {
    const statistics::ViewSpec shown = statistics::viewSpec(view);
    if (shown.oneRow) {
        // A period without a stored row leaves the boxes as they were.
        const auto row =
            statistics::readAllShipsRow(connection(), view.shape == PeriodShape::Year, P);
        if (!row)
            return false;
        // Box i takes field i of the row, so the row must not hold more fields than there are
        // month boxes.
        for (size_t i = 0; i < row->size(); ++i)
            monthBoxes[i]->setText(statistics::editBoxText((*row)[i]));
        return true;
    }
    ResultGrid* g = grid(shown.grid);
    // A view code of 0 keeps the grid's previous Tag. The click handlers pass Tag on to the chart
    // board.
    if (shown.viewCode != 0)
        g->Tag = shown.viewCode;
    statistics::ResultTableModel* q = g->query();
    // The statement is built from the view, the period and the window's two section fields, and
    // the query is reopened on each call.
    q->open(connection(), statistics::viewStatement(view, P, SectionCxlx, SectionCdlx));
    // The query stands on its first row.
    if (q->rowCount() > 0)
        g->setCurrentIndex(q->index(0, 0));
    switch (shown.charts) {
    case ChartStart::None:
        break;
    // Fill draws the pies from the whole query. A ship-type breakdown goes to the CX pies, and any
    // other breakdown to the CD pies.
    case ChartStart::Fill:
        if (view.breakdown == Breakdown::ShipType)
            fillPiesCX(P);
        else
            fillPiesCD(P);
        break;
    // MonthsOfYear draws the month lines, and every other shape draws the slot lines.
    case ChartStart::Lines:
        if (view.shape == PeriodShape::MonthsOfYear)
            drawLinesMonthYear(P);
        else
            drawLinesSD(P);
        break;
    // Click draws the charts of the first row by calling the grid's own click handler, which reads
    // the current row set above. Any grid not listed here goes to the all-ships slot grid's
    // handler.
    case ChartStart::Click:
        switch (shown.grid) {
        case Grid::tj_avgcx:
            dbgtj_avgcxCellClick(0);
            break;
        case Grid::tj_avgcd:
            dbgtj_avgcdCellClick(0);
            break;
        case Grid::tj_avgcxSD:
            dbgtj_avgcxSDCellClick(0);
            break;
        case Grid::tj_avgcdSD:
            dbgtj_avgcdSDCellClick(0);
            break;
        default:
            dbgtj_avgSDCellClick(0);
            break;
        }
        break;
    }
    return q->rowCount() > 0;
}

// Each generated method forwards its shape and breakdown with the period. For example,
// ShowOnYearCX(P) shows {Year, ShipType} for P and returns what showView returns.
#define SEVRINTA_VIEW(name, shape, breakdown)                                                      \
    bool TFrmTj::name(const QString& P) {                                                          \
        return showView({PeriodShape::shape, Breakdown::breakdown}, P);                            \
    }

SEVRINTA_VIEW(ShowGXdataAVG, Month, AllShips)
SEVRINTA_VIEW(ShowGXdataCX, Month, ShipType)
SEVRINTA_VIEW(ShowGXdataCD, Month, LengthClass)
SEVRINTA_VIEW(ShowGXdataCXCD, Month, TypeAndClass)
SEVRINTA_VIEW(ShowOnYearAVG, Year, AllShips)
SEVRINTA_VIEW(ShowOnYearCX, Year, ShipType)
SEVRINTA_VIEW(ShowOnYearCD, Year, LengthClass)
SEVRINTA_VIEW(ShowOnYearCXCD, Year, TypeAndClass)
SEVRINTA_VIEW(ShowGxdataYearAVG, MonthsOfYear, AllShips)
SEVRINTA_VIEW(ShowGxdataYearCX, MonthsOfYear, ShipType)
SEVRINTA_VIEW(ShowGxdataYearCD, MonthsOfYear, LengthClass)
SEVRINTA_VIEW(ShowGxdataYearCXCD, MonthsOfYear, TypeAndClass)
SEVRINTA_VIEW(ShowGxDataSDMAVG, SlotsOfMonth, AllShips)
SEVRINTA_VIEW(ShowGxDataSDMCX, SlotsOfMonth, ShipType)
SEVRINTA_VIEW(ShowGxDataSDMCD, SlotsOfMonth, LengthClass)
SEVRINTA_VIEW(ShowGxDataSDMCXCD, SlotsOfMonth, TypeAndClass)
SEVRINTA_VIEW(ShowOnYearSDAVG, SlotsOfYear, AllShips)
SEVRINTA_VIEW(ShowOnYearSDCX, SlotsOfYear, ShipType)
SEVRINTA_VIEW(ShowOnYearSDCD, SlotsOfYear, LengthClass)
SEVRINTA_VIEW(ShowOnYearSDCXCD, SlotsOfYear, TypeAndClass)
SEVRINTA_VIEW(ShowGxDataSDYAVG, SlotsOfMonthsOfYear, AllShips)
SEVRINTA_VIEW(ShowGxDataSDYCX, SlotsOfMonthsOfYear, ShipType)
SEVRINTA_VIEW(ShowGxDataSDYCD, SlotsOfMonthsOfYear, LengthClass)
SEVRINTA_VIEW(ShowGxDataSDYCXCD, SlotsOfMonthsOfYear, TypeAndClass)

#undef SEVRINTA_VIEW
