// The statistics window: the user picks one of eight statistics kinds and a period; the run
// driver deletes the period's rows of that kind, runs the engine routines of its run plan
// and opens the result view, which fills the grid or the six all-ships boxes and starts the
// charts. The window can also live hidden, as the host of the statistics routines that the
// report dialog uses: nothing in its construction depends on being shown, and FormShow,
// FormCloseQuery and FormClose then never run.
// It works on the main window's section connection ADOConn (or the one it was given).
#pragma once

#include "statistics/resultview.h"
#include "statistics/runplan.h"
#include "statistics/statisticsengine.h"
#include "statistics/windows/resultgrid.h"

#include <QDialog>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform {
class DbConnection;
}
namespace statistics {
class ChartBoard;
class ResultTableModel;
enum class PiePanel;
} // namespace statistics

class TFrmTj : public QDialog {
    Q_OBJECT
public:
    // Without a connection the window works on FrmMain->ADOConn.
    explicit TFrmTj(QWidget* parent = nullptr, platform::DbConnection* connection = nullptr);
    ~TFrmTj() override;

    // The section's length-class and ship-type sets (t_yhxx cdlx, cxlx); 0 until set.
    int SectionCdlx = 0;
    int SectionCxlx = 0;
    // Modes of the four pie panels: 1 through, 2 upstream, 3 downstream.
    int PieModeCX = 1;
    int PieModeCD = 1;
    int PieModeSDCX = 1;
    int PieModeSDCD = 1;

    platform::DbConnection& connection() const { return *m_db; }
    // The statistics routines on the section connection with the current sets, as the report
    // dialog and the summary writer call them (engine().TjOnMonthCX(key)); they let the
    // window's pending events run and write the all-ships texts into PavgMonth's boxes.
    statistics::StatisticsEngine& engine();

    // Runs a plan's computation (deletes and routines) with this window's progress bar and
    // pending events, holding the run-in-progress state throughout; errors pass on.
    void runPlan(const statistics::RunPlan& plan);
    bool runInProgress() const { return m_running; }

    // The kind and mode the controls choose now.
    statistics::Kind chosenKind() const;
    statistics::Mode chosenMode() const;

    // Handlers.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void bbtnTJClick();
    void ckbLastClick();
    void rbMonthClick();
    void rbYearClick();
    void rbavgClick();
    void rbavgCXClick();
    void rbavgCDClick();
    void rbavgCXCDClick();
    void rbavgsdClick();
    void rbavgSDCXClick();
    void rbavgSDCDClick();
    void rbavgSDCXCDClick();

    // Clearing routines of the panels.
    void initPavgMonth();
    void initPavgMonthSD();
    void initPavgCX();
    void initPavgCD();
    void initPavgCXCD();
    void initPavgSDCX();
    void initPavgSDCD();
    void initPavgSDCXCD();

    // The 24 result views; P is 'yyyy-MM' in month mode, 'yyyy' otherwise. Each returns
    // whether its query holds a row (the show-last question tests that).
    bool showView(statistics::ViewId view, const QString& P);
    bool ShowGXdataAVG(const QString& P);
    bool ShowGXdataCX(const QString& P);
    bool ShowGXdataCD(const QString& P);
    bool ShowGXdataCXCD(const QString& P);
    bool ShowOnYearAVG(const QString& P);
    bool ShowOnYearCX(const QString& P);
    bool ShowOnYearCD(const QString& P);
    bool ShowOnYearCXCD(const QString& P);
    bool ShowGxdataYearAVG(const QString& P);
    bool ShowGxdataYearCX(const QString& P);
    bool ShowGxdataYearCD(const QString& P);
    bool ShowGxdataYearCXCD(const QString& P);
    bool ShowGxDataSDMAVG(const QString& P);
    bool ShowGxDataSDMCX(const QString& P);
    bool ShowGxDataSDMCD(const QString& P);
    bool ShowGxDataSDMCXCD(const QString& P);
    bool ShowOnYearSDAVG(const QString& P);
    bool ShowOnYearSDCX(const QString& P);
    bool ShowOnYearSDCD(const QString& P);
    bool ShowOnYearSDCXCD(const QString& P);
    bool ShowGxDataSDYAVG(const QString& P);
    bool ShowGxDataSDYCX(const QString& P);
    bool ShowGxDataSDYCD(const QString& P);
    bool ShowGxDataSDYCXCD(const QString& P);

    // Charts (tfrmtj_charts.cpp). The views call these after opening their query.
    // Pies of a one-period whole-day view, drawn from all rows with through values.
    void fillPiesCX(const QString& P);
    void fillPiesCD(const QString& P);
    // Line charts of a view: Chart10..12 for the months of a year, Chart4, 6, 7 for slots.
    void drawLinesMonthYear(const QString& P);
    void drawLinesSD(const QString& P);
    // Grid click handlers (the column is not used; they work on the grid's current row).
    void dbgtj_avgcxCellClick(int column);
    void dbgtj_avgcdCellClick(int column);
    void dbgtj_avgcxSDCellClick(int column);
    void dbgtj_avgcdSDCellClick(int column);
    void dbgtj_avgSDCellClick(int column);
    // Empty every series of the panel's charts (called by the clearing routines).
    void clearChartsCX();
    void clearChartsCD();
    void clearChartsSDCX();
    void clearChartsSDCD();
    // Pie-mode buttons Button1 .. Button12: set the panel's mode, then redraw through the
    // panel grid's click handler.
    void pieModeChosen(statistics::PiePanel panel, int mode);
    // The twelve charts, in their chart areas.
    statistics::ChartBoard* charts() const { return m_charts; }

    // Choice area.
    QRadioButton* rbMonth = nullptr;
    QComboBox* edtYear = nullptr;
    QComboBox* cbMonth = nullptr;
    QRadioButton* rbYear = nullptr;
    QComboBox* edtYear1 = nullptr;
    QPushButton* bbtnTJ = nullptr;
    QCheckBox* ckbLast = nullptr;
    QPushButton* bbtnCancel = nullptr;
    QProgressBar* pb0 = nullptr;
    // Kind buttons, in the order the run driver tests them.
    QRadioButton* rbavg = nullptr;
    QRadioButton* rbavgCX = nullptr;
    QRadioButton* rbavgCD = nullptr;
    QRadioButton* rbavgCXCD = nullptr;
    QRadioButton* rbavgsd = nullptr;
    QRadioButton* rbavgSDCX = nullptr;
    QRadioButton* rbavgSDCD = nullptr;
    QRadioButton* rbavgSDCXCD = nullptr;
    std::array<QRadioButton*, statistics::kKindCount> kindButtons{};

    // Result panels, indexed by statistics::Panel.
    std::array<QWidget*, statistics::kPanelCount> panels{};
    QWidget* panel(statistics::Panel p) const { return panels[size_t(p)]; }
    // The six all-ships boxes of PavgMonth and the six per-slot boxes of PavgMonthSD.
    QLineEdit* edtavgThrough = nullptr;
    QLineEdit* edtavgStdThrough = nullptr;
    QLineEdit* edtavgUp = nullptr;
    QLineEdit* edtavgStdUp = nullptr;
    QLineEdit* edtavgDown = nullptr;
    QLineEdit* edtavgStdDown = nullptr;
    std::array<QLineEdit*, 6> monthBoxes{};
    std::array<QLineEdit*, 6> slotBoxes{};

    // Grids and their view queries, indexed by statistics::Grid.
    std::array<ResultGrid*, statistics::kGridCount> grids{};
    ResultGrid* grid(statistics::Grid g) const { return grids[size_t(g)]; }
    statistics::ResultTableModel* query(statistics::Grid g) const;
    ResultGrid* dbgtj_avg = nullptr;
    ResultGrid* dbgtj_avgSD = nullptr;
    ResultGrid* dbgtj_avgcx = nullptr;
    ResultGrid* dbgtj_avgcxSD = nullptr;
    ResultGrid* dbgtj_avgcd = nullptr;
    ResultGrid* dbgtj_avgcdSD = nullptr;
    ResultGrid* dbgtj_avgcxcd = nullptr;
    ResultGrid* dbgtj_avgcxcdSD = nullptr;

    // The chart of that name (CrtCX, CrtCXSTD, CrtCD, Chart1 .. Chart4, Chart6, Chart7,
    // Chart10 .. Chart12); the panels are built with empty areas of these names, which the
    // chart board replaces by the charts with their buttons.
    QWidget* chartArea(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private:
    void FormCreate();
    void createChoiceArea(QLayout* into);
    QWidget* createPanels();
    QWidget* createBoxPanel(const QString& name, const QStringList& labels,
                            std::array<QLineEdit*, 6>& boxes);
    QWidget* createGridPanel(statistics::Panel panel, statistics::Grid grid,
                             const QStringList& charts);
    void createCharts();
    void showPanel(statistics::Panel panel);
    void kindChosen(statistics::Kind kind);
    void runComputation(const statistics::RunPlan& plan);
    void computeWithProgress(const statistics::RunPlan& plan);
    bool showLast(const statistics::RunPlan& plan);
    void showAverageTexts(const statistics::AverageTexts& texts);
    // Lets pending window events run: at once between steps, at most every few
    // milliseconds inside the routines.
    void pendingEvents();
    void pendingEventsThrottled();

    platform::DbConnection* m_db;
    std::unique_ptr<statistics::StatisticsEngine> m_engine;
    QButtonGroup* m_kinds = nullptr;
    statistics::ChartBoard* m_charts = nullptr;
    bool m_running = false;
    bool m_shown = false;
    qint64 m_lastPump = 0;
    // Where the run's progress bar stands; the bar itself follows at the event loop's turns.
    int m_barPosition = 0;
    qint64 m_lastBarMove = 0;
};
