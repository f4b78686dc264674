// The statistics window on a busy section (a year of one-day tasks, about 3,000 ships a day),
// driven offscreen as a user drives it: each of the eight kinds started with 开始统计 over the
// months of the year and over one month, its grid and charts drawn (the pies also upstream and
// downstream); then 显示上次统计结果 for each; then a click on every row of the slots grid of
// all months. Beside each run, the engine's own time for the same plan without the window; the
// two take turns for a few rounds and the best of each counts, since other work on the machine
// only ever adds time.
// Targets: the window adds at most 10 % (or 0.3 s, whichever is larger) to the engine's time;
// a shown result, a pie direction or a row change under 0.2 s; no gap between event-loop turns
// over 100 ms while the window works; peak memory under 200 MB. Last line: the verdict.
#include "busysection.h"
#include "platform/database.h"
#include "platform/windows/screenadaptation.h"
#include "printingprompt.h"
#include "statistics/resulttablemodel.h"
#include "statistics/runplan.h"
#include "statistics/windows/tfrmtj.h"
#include "verdict.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using statistics::Kind;
using statistics::Mode;

namespace {

const int year = 2025;
const int recordsPerDay = 3000;
const QString oneMonth = QStringLiteral("06");
const int rounds = 5;
const double addedShare = 0.10;
const double addedFloor = 0.3;   // seconds
const double shownTarget = 0.2;  // seconds
const double gapTarget = 100;    // milliseconds
const double memoryTarget = 200; // megabytes

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A time on the clock and the processor time of the window's thread in it.
struct Times {
    double wall = 1e300;
    double cpu = 1e300;
    void keepBest(const Times& t) {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

// The longest time the event loop went without a turn while the window worked: a precise
// 1 ms timer fires on every turn that finds it due, so the gap between two firings is the
// time the window kept the loop away.
class GapProbe : public QObject {
public:
    GapProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuMs();
        m_timer.start();
    }
    void stop() {
        turn();
        m_timer.stop();
    }
    double longestMs = 0;
    std::string longestDuring;
    std::string now;
    // Every gap over the target: its length, the processor time the window spent in it and its
    // action. A gap spent mostly waiting is another process holding the processor or the disk
    // taking its time to flush the run's commit.
    struct Gap {
        double ms;
        double cpuMs;
        std::string during;
    };
    std::vector<Gap> over;

private:
    void turn() {
        const double t = m_clock.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs();
        if (t - m_last > gapTarget)
            over.push_back({t - m_last, cpu - m_lastCpu, now});
        m_lastCpu = cpu;
        if (t - m_last > longestMs) {
            longestMs = t - m_last;
            longestDuring = now;
        }
        m_last = t;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_lastCpu = 0;
};

// Lets the window finish what the last input started: layouts, then the paint of the grid
// and the charts.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Run {
    Kind kind;
    Mode mode;
};

const char* kindName(Kind kind) {
    static const char* const names[] = {"rbavg",   "rbavgCX",   "rbavgCD",   "rbavgCXCD",
                                        "rbavgsd", "rbavgSDCX", "rbavgSDCD", "rbavgSDCXCD"};
    return names[int(kind)];
}

std::string runName(const Run& run) {
    return std::string(kindName(run.kind)) +
           (run.mode == Mode::MonthsOfYear ? " months of the year" : " one month");
}

// The pie-mode buttons (upstream, downstream, through) of the panel a kind shows, if any.
std::vector<QString> directionButtons(Kind kind) {
    switch (kind) {
    case Kind::AvgCX:
        return {"Button11", "Button12", "Button10"};
    case Kind::AvgCD:
        return {"Button5", "Button6", "Button4"};
    case Kind::AvgSDCX:
        return {"Button8", "Button9", "Button7"};
    case Kind::AvgSDCD:
        return {"Button1", "Button3", "Button2"};
    default:
        return {};
    }
}

// A click on the box or circle of a check box or radio button, which a wide one's middle
// may miss.
void tick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

class Driver {
public:
    Driver(TFrmTj& window, GapProbe& probe) : w(window), m_probe(probe) {}

    // The period and the kind, chosen with the mouse as a user does.
    void choose(const Run& run, bool last) {
        tick(w.rbMonth);
        w.edtYear->setCurrentText(QString::number(year));
        w.cbMonth->setCurrentIndex(run.mode == Mode::MonthsOfYear ? 0 : oneMonth.toInt());
        tick(w.kindButtons[size_t(run.kind)]);
        if (w.ckbLast->isChecked() != last)
            tick(w.ckbLast);
        settle();
        if (w.chosenKind() != run.kind || w.chosenMode() != run.mode ||
            w.ckbLast->isChecked() != last) {
            std::fprintf(stderr, "the window did not take the choice of %s\n",
                         runName(run).c_str());
            ++missedChoices;
        }
    }
    int missedChoices = 0;

    // The time from a click until what it started is drawn.
    double click(QWidget* widget, const std::string& what, const QPoint& at = {}) {
        return timedClick(widget, what, at).wall;
    }
    Times timedClick(QWidget* widget, const std::string& what, const QPoint& at = {}) {
        m_probe.now = what;
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        m_probe.start();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        settle();
        m_probe.stop();
        return {seconds(timer), (threadCpuMs() - cpu) / 1e3};
    }

    QPushButton* button(const QString& name) const { return w.findChild<QPushButton*>(name); }

    TFrmTj& w;

private:
    GapProbe& m_probe;
};

// The engine alone on the same plan and the window's section sets: no window, no pending
// events, no view.
Times engineTime(platform::DbConnection& db, const TFrmTj& window, const Run& run) {
    const statistics::RunPlan plan = statistics::buildRunPlan(
        run.kind, run.mode, QString::number(year),
        run.mode == Mode::MonthsOfYear ? QString() : oneMonth, false, statistics::slotCodes(db));
    statistics::StatisticsEngine engine(db, window.SectionCxlx, window.SectionCdlx);
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuMs();
    statistics::executePlan(plan, db, engine);
    return {seconds(timer), (threadCpuMs() - cpu) / 1e3};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto prompt = std::make_shared<bench::PrintingPrompt>();
    platform::setPrompt(prompt);
    QTemporaryDir dir;

    QElapsedTimer timer;
    timer.start();
    const bench::BusySection section =
        bench::buildBusySection(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"),
                                dir.filePath("busy.mdb"), year, recordsPerDay);
    std::printf("busy section: %lld records in one-day tasks over %d, generated in %.1f s\n",
                section.records, year, seconds(timer));

    platform::DbConnection db(QStringLiteral("bench"));
    db.pointAt(section.file);
    // The window as the design screen shows it.
    platform::setScreenSizeOverride({1024, 768});
    TFrmTj window(nullptr, &db);
    window.show();
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1024, 768);
    settle();

    GapProbe probe;
    Driver drive(window, probe);
    bench::Verdict verdict;
    std::vector<Run> runs;
    for (Mode mode : {Mode::MonthsOfYear, Mode::Month})
        for (int k = 0; k < statistics::kKindCount; ++k)
            runs.push_back({Kind(k), mode});

    // 开始统计: the window and the engine alone take turns; the best of each counts.
    std::printf("开始统计 until the grid and the charts are shown, beside the engine alone "
                "(target: adds at most %.0f %% or %.1f s, whichever is larger):\n",
                addedShare * 100, addedFloor);
    double slowestRedraw = 0;
    std::string slowestRedrawName;
    for (const Run& run : runs) {
        Times windowBest;
        Times engineBest;
        for (int round = 0; round < rounds; ++round) {
            engineBest.keepBest(engineTime(db, window, run));
            drive.choose(run, false);
            windowBest.keepBest(drive.timedClick(window.bbtnTJ, "开始统计 " + runName(run)));
        }
        // The other directions of the pies, as the user looks at them after the run.
        for (const QString& name : directionButtons(run.kind)) {
            const double t =
                drive.click(drive.button(name), runName(run) + " " + name.toStdString());
            if (t > slowestRedraw) {
                slowestRedraw = t;
                slowestRedrawName = runName(run) + " " + name.toStdString();
            }
        }
        const double added = windowBest.wall - engineBest.wall;
        const double allowed = std::max(addedShare * engineBest.wall, addedFloor);
        const std::string name = "开始统计 " + runName(run) + " adds at most 10 % or 0.3 s";
        std::printf("  %-36s window %6.3f s, engine %6.3f s, adds %6.3f s (%5.1f %%; processor "
                    "%.3f s against %.3f s): %s\n",
                    runName(run).c_str(), windowBest.wall, engineBest.wall, added,
                    added / engineBest.wall * 100, windowBest.cpu, engineBest.cpu,
                    verdict.target(name, added <= allowed));
    }
    std::printf("slowest pie direction (上行/下行/通过断面饼图显示): %.3f s, %s (target under "
                "%.1f s): %s\n",
                slowestRedraw, slowestRedrawName.c_str(), shownTarget,
                verdict.target("a pie direction under 0.2 s", slowestRedraw < shownTarget));

    // 显示上次统计结果 of every run above.
    std::printf("显示上次统计结果 until the grid and the charts are shown (target under %.1f s):\n",
                shownTarget);
    for (const Run& run : runs) {
        drive.choose(run, true);
        const double t = drive.click(window.bbtnTJ, "显示上次统计结果 " + runName(run));
        const std::string name = "显示上次统计结果 " + runName(run) + " under 0.2 s";
        std::printf("  %-36s %.3f s: %s\n", runName(run).c_str(), t,
                    verdict.target(name, t < shownTarget));
    }

    // Every row of the slots grid of all months, one click each, top to bottom.
    drive.choose({Kind::AvgSD, Mode::MonthsOfYear}, true);
    drive.click(window.bbtnTJ, "显示上次统计结果 rbavgsd months of the year");
    ResultGrid* grid = window.dbgtj_avgSD;
    const int rows = grid->query()->rowCount();
    std::vector<double> rowTimes;
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = grid->model()->index(r, 0);
        grid->scrollTo(index);
        settle();
        rowTimes.push_back(drive.click(grid->viewport(),
                                       "row " + std::to_string(r + 1) + " of the slots grid",
                                       grid->visualRect(index).center()));
    }
    std::sort(rowTimes.begin(), rowTimes.end());
    const double slowestRow = rowTimes.empty() ? 0 : rowTimes.back();
    std::printf(
        "a walk through the %d rows of the slots grid of all months: median %.3f s, "
        "slowest %.3f s (target under %.1f s): %s\n",
        rows, rowTimes.empty() ? 0 : rowTimes[rowTimes.size() / 2], slowestRow, shownTarget,
        verdict.target("a row change under 0.2 s", rows == 12 * 24 && slowestRow < shownTarget));

    std::printf("longest gap between event-loop turns while the window worked: %.1f ms, during "
                "%s (target at most %.0f ms): %s\n",
                probe.longestMs, probe.longestDuring.c_str(), gapTarget,
                verdict.target("no gap over 100 ms", probe.longestMs <= gapTarget));
    for (const GapProbe::Gap& gap : probe.over)
        std::printf("  a gap of %.1f ms (%.1f ms of it working) during %s\n", gap.ms, gap.cpuMs,
                    gap.during.c_str());
    const double peak = bench::peakMegabytes();
    std::printf("peak memory: %.1f MB (target under %.0f MB): %s\n", peak, memoryTarget,
                verdict.target("peak memory under 200 MB", peak < memoryTarget));
    std::printf("choices the window did not take: %d (expected none): %s\n", drive.missedChoices,
                verdict.target("every choice taken", drive.missedChoices == 0));
    std::printf("messages shown: %d (expected none): %s\n", prompt->said,
                verdict.target("no message", prompt->said == 0));
    return verdict.finish();
}
