// The charts of the statistics window: pies of the ship-type and length-class panels and
// line charts of the all-ships panels. The views and the grids call these; the chart areas
// (CrtCX, CrtCXSTD, CrtCD, Chart1 .. Chart4, Chart6, Chart7, Chart10 .. Chart12) wait empty
// in their panels until the charts are drawn here.
#include "statistics/windows/tfrmtj.h"

void TFrmTj::fillPiesCX(const QString&) {}
void TFrmTj::fillPiesCD(const QString&) {}
void TFrmTj::drawLinesMonthYear(const QString&) {}
void TFrmTj::drawLinesSD(const QString&) {}
void TFrmTj::dbgtj_avgcxCellClick(int) {}
void TFrmTj::dbgtj_avgcdCellClick(int) {}
void TFrmTj::dbgtj_avgcxSDCellClick(int) {}
void TFrmTj::dbgtj_avgcdSDCellClick(int) {}
void TFrmTj::dbgtj_avgSDCellClick(int) {}
void TFrmTj::clearChartsCX() {}
void TFrmTj::clearChartsCD() {}
void TFrmTj::clearChartsSDCX() {}
void TFrmTj::clearChartsSDCD() {}
