// The run driver of the statistics window and its kind and period choices. A run holds the
// run-in-progress state (the progress bar shown) from the end of its deletes until its view
// is filled, errors included; meanwhile a second start and closing are refused.
#include "platform/database.h"
#include "platform/prompt.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/tfrmtj.h"
#include "statistics/windows/tfrmtj_captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using statistics::Kind;
using statistics::Mode;
using statistics::Panel;

namespace {

// Ends the run-in-progress state on every exit.
class RunState {
public:
    // Keeps a reference to the window's running flag and the bar but sets neither. The
    // run-in-progress state begins only when the plan observer reports its maximum in
    // computeWithProgress, so a run refused or ended before that point never shows the bar.
    RunState(bool& running, QProgressBar* bar) : m_running(running), m_bar(bar) {}
    // Runs on a normal return and also when a DbError leaves the computation or the view's
    // reading. Either way the bar is hidden and the flag cleared, so a failed run does not block
    // the next start.
    ~RunState() {
        m_bar->hide();
        m_running = false;
    }
    // Copying is deleted so that exactly one object clears the flag and hides the bar for each
    // run.
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

private:
    bool& m_running;
    QProgressBar* m_bar;
};

} // namespace

// Returns the kind of the first checked kind button, in index order; the cast assumes button i
// stands for Kind(i). With no button checked it falls back to Kind::Avg.
Kind TFrmTj::chosenKind() const {
    for (int i = 0; i < statistics::kKindCount; ++i)
        if (kindButtons[size_t(i)]->isChecked())
            return Kind(i);
    return Kind::Avg;
}

// The year radio wins. Otherwise the month text decides after trimming: for example a month box
// holding only spaces gives MonthsOfYear, and any other text gives a single Month.
Mode TFrmTj::chosenMode() const {
    if (rbYear->isChecked())
        return Mode::Year;
    return cbMonth->currentText().trimmed().isEmpty() ? Mode::MonthsOfYear : Mode::Month;
}

// Checks the inputs, builds a plan and then either shows the last stored result or computes
// afresh. A database error from any step, the checks included, ends in one error message, and any
// run already begun is closed by its RunState.
void TFrmTj::bbtnTJClick() {
    // Events are processed while a run computes (see computeWithProgress), so this handler can be
    // reached again during a run; the flag refuses that second start.
    if (m_running) {
        platform::prompt().information(QStringLiteral("有其他统计正在进行中，请稍候！"));
        return;
    }
    // Each mode reads its own year box. A blank box gets a prompt and the focus, and the click
    // stops there.
    const auto yearMissing = [](QComboBox* box) {
        if (!box->currentText().trimmed().isEmpty())
            return false;
        platform::prompt().information(QStringLiteral("请填写要统计的年份"));
        box->setFocus();
        return true;
    };
    if (rbMonth->isChecked() && yearMissing(edtYear))
        return;
    if (rbYear->isChecked() && yearMissing(edtYear1))
        return;

    const Kind kind = chosenKind();
    const Mode mode = chosenMode();
    // The panel is switched before the period is checked, so a refused or failed run still leaves
    // the run's panel shown.
    showPanel(statistics::runPanel(kind, mode));
    // Year mode reads the year-only box; both month modes read the other year box.
    const QString year = mode == Mode::Year ? edtYear1->currentText() : edtYear->currentText();
    const bool last = ckbLast->isChecked();
    try {
        // The period and the tables are checked before anything is read or deleted.
        statistics::RunPlan plan =
            statistics::buildRunPlan(kind, mode, year, cbMonth->currentText(), last, {});
        // A non-empty refusal text ends the click before any table is looked up.
        const QString refusal = statistics::periodRefusal(plan);
        if (!refusal.isEmpty()) {
            platform::prompt().information(refusal);
            return;
        }
        // Every missing table is named in one message, the names joined by the Chinese enumeration
        // comma.
        const QStringList missing = statistics::missingTables(connection(), plan);
        if (!missing.isEmpty()) {
            platform::prompt().error(
                statistics::kMissingTablesMessage.arg(missing.join(QStringLiteral("、"))));
            return;
        }
        // Only a fresh per-slot run rebuilds the plan with the section's slot codes. Showing the
        // last result, and the checks above, use the plan built with no slot codes.
        if (!last && statistics::perSlot(kind))
            plan = statistics::buildRunPlan(kind, mode, year, cbMonth->currentText(), last,
                                            statistics::slotCodes(connection()));
        // Showing the last result only reads. When it finds no rows and the user agrees, showLast
        // unchecks the box and the handler calls itself once more; the box is now unchecked, so
        // that second call computes and does not recurse again.
        if (last) {
            if (showLast(plan))
                bbtnTJClick();
            return;
        }
        runComputation(plan);
    } catch (const platform::DbError& e) {
        platform::prompt().error(QStringLiteral("统计时数据库出错，统计未完成：\n") + e.text());
    }
}

// Returns true only when the view has no rows and the user agrees to compute instead. In that case
// it unchecks the box, updates the caption and restores the start caption. When rows are shown, or
// the user declines, it returns false.
bool TFrmTj::showLast(const statistics::RunPlan& plan) {
    if (showView(plan.view, plan.period))
        return false;
    if (!platform::prompt().question(plan.noRowsQuestion))
        return false;
    ckbLast->setChecked(false);
    ckbLastClick();
    bbtnTJ->setText(statistics::kStartCaption);
    return true;
}

// Unlike runPlan, the view is shown while the RunState still lives, so the bar stays up and a
// second start stays refused until the view has been read.
void TFrmTj::runComputation(const statistics::RunPlan& plan) {
    RunState state(m_running, pb0);
    computeWithProgress(plan);
    // On a busy section the run's commit and the view's reading each take a good part of the
    // time a window may go without repainting: the window gets its turn between them.
    pendingEvents();
    showView(plan.view, plan.period);
}

// Computes only; the view on screen is left as it was.
void TFrmTj::runPlan(const statistics::RunPlan& plan) {
    RunState state(m_running, pb0);
    computeWithProgress(plan);
}

// The observer's callbacks each do one job. The one given a maximum sets the flag, resets the bar
// and shows it. The next processes pending events. The third only records a position, and the
// fourth is left empty. The bar's value is therefore set just once, after executePlan returns.
void TFrmTj::computeWithProgress(const statistics::RunPlan& plan) {
    const statistics::PlanObserver observer{[this](int maximum) {
                                                m_running = true;
                                                pb0->setRange(0, maximum);
                                                pb0->setValue(0);
                                                pb0->show();
                                            },
                                            [this] { pendingEvents(); },
                                            [this](int position) { m_barPosition = position; },
                                            {}};
    // Reset so that a plan that reports no position leaves the bar at 0 rather than at the
    // previous run's position.
    m_barPosition = 0;
    statistics::executePlan(plan, connection(), engine(), observer);
    pb0->setValue(m_barPosition);
}

// Keeps the button's caption in step with the box: a checked box means the click shows the last
// result instead of computing.
void TFrmTj::ckbLastClick() {
    bbtnTJ->setText(ckbLast->isChecked() ? statistics::kShowLastCaption
                                         : statistics::kStartCaption);
}

// Only the panel whose index equals shown stays visible; raise then puts it above its siblings.
void TFrmTj::showPanel(Panel shown) {
    for (int i = 0; i < statistics::kPanelCount; ++i)
        panels[size_t(i)]->setVisible(Panel(i) == shown);
    panel(shown)->raise();
}

// Shows the kind's panel and clears that kind's previous results. The all-ships kinds clear their
// boxes unless the mode is MonthsOfYear. The other kinds close their grid's query, and the
// single-breakdown kinds also clear their pies.
void TFrmTj::kindChosen(Kind kind) {
    // The mode is read now; a later change of the month list waits for the next choice.
    const Mode mode = chosenMode();
    showPanel(statistics::choicePanel(kind, mode));
    switch (kind) {
    case Kind::Avg:
        if (mode != Mode::MonthsOfYear)
            initPavgMonth();
        break;
    case Kind::AvgSD:
        if (mode != Mode::MonthsOfYear)
            initPavgMonthSD();
        break;
    case Kind::AvgCX:
        initPavgCX();
        break;
    case Kind::AvgCD:
        initPavgCD();
        break;
    case Kind::AvgCXCD:
        initPavgCXCD();
        break;
    case Kind::AvgSDCX:
        initPavgSDCX();
        break;
    case Kind::AvgSDCD:
        initPavgSDCD();
        break;
    case Kind::AvgSDCXCD:
        initPavgSDCXCD();
        break;
    }
}

void TFrmTj::rbavgClick() {
    kindChosen(Kind::Avg);
}
void TFrmTj::rbavgCXClick() {
    kindChosen(Kind::AvgCX);
}
void TFrmTj::rbavgCDClick() {
    kindChosen(Kind::AvgCD);
}
void TFrmTj::rbavgCXCDClick() {
    kindChosen(Kind::AvgCXCD);
}
void TFrmTj::rbavgsdClick() {
    kindChosen(Kind::AvgSD);
}
void TFrmTj::rbavgSDCXClick() {
    kindChosen(Kind::AvgSDCX);
}
void TFrmTj::rbavgSDCDClick() {
    kindChosen(Kind::AvgSDCD);
}
void TFrmTj::rbavgSDCXCDClick() {
    kindChosen(Kind::AvgSDCXCD);
}

// Enables the month controls before choosing the panel, while rbYearClick chooses first and
// disables afterwards. chosenMode reads only the radio state and the month text, neither of which
// depends on whether a control is enabled, so the order does not change which panel is shown.
void TFrmTj::rbMonthClick() {
    edtYear1->setEnabled(false);
    edtYear->setEnabled(true);
    cbMonth->setEnabled(true);
    kindChosen(chosenKind());
}

void TFrmTj::rbYearClick() {
    kindChosen(chosenKind());
    edtYear1->setEnabled(true);
    edtYear->setEnabled(false);
    cbMonth->setEnabled(false);
}

// These are the boxes that showView's one-row path fills, so clearing them removes the last
// all-ships result.
void TFrmTj::initPavgMonth() {
    for (QLineEdit* box : monthBoxes)
        box->clear();
}
// The per-slot all-ships kind keeps its results in the slot boxes instead of the month boxes.
void TFrmTj::initPavgMonthSD() {
    for (QLineEdit* box : slotBoxes)
        box->clear();
}
// A closed query also disarms the grid: clickPies checks isOpen and draws nothing until a view
// opens the query again.
void TFrmTj::initPavgCX() {
    query(statistics::Grid::tj_avgcx)->close();
    clearChartsCX();
}
void TFrmTj::initPavgCD() {
    query(statistics::Grid::tj_avgcd)->close();
    clearChartsCD();
}
// The combined breakdown has no pies, so closing its query is all that is needed.
void TFrmTj::initPavgCXCD() {
    query(statistics::Grid::tj_avgcxcd)->close();
}
void TFrmTj::initPavgSDCX() {
    query(statistics::Grid::tj_avgcxSD)->close();
    clearChartsSDCX();
}
void TFrmTj::initPavgSDCD() {
    query(statistics::Grid::tj_avgcdSD)->close();
    clearChartsSDCD();
}
void TFrmTj::initPavgSDCXCD() {
    query(statistics::Grid::tj_avgcxcdSD)->close();
}
