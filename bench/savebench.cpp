// Save latency of the entry panel on a busy section: from the save (Enter on 保存) to the
// committed records, the updated record grid and count, for a one-day and a month-long task,
// one ship and nine at a time; and the peak memory with the month-long task's grid open.
// Runs the real main window on the offscreen platform. Targets: a median save under 20 ms in
// every case, peak memory under 120 MB. Last line: the verdict over all of them.
#include "busysection.h"
#include "observation/sectioninfo.h"
#include "observation/windows/radiogroup.h"
#include "observation/windows/tfrmmain.h"
#include "printingprompt.h"
#include "verdict.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int year = 2025;
const int recordsPerDay = 3000;
const int savesPerCase = 41;
const double targetMs = 20;
const double targetMb = 120;

double milliseconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

struct Task {
    const char* name;
    QDate start;
    int days;
};

// Opens the task in the main window as the task setup would: the section's lists, the task
// window and the grid over it.
double startTask(TFrmMain& main, const Task& task) {
    QElapsedTimer timer;
    timer.start();
    main.InitGL();
    main.ckbGKeepTime->setChecked(false);
    main.TaskStartDate = task.start.toString(QStringLiteral("yyyy-MM-dd"));
    main.TaskStartSlot = QStringLiteral("1");
    main.TaskEndDate = task.start.addDays(task.days - 1).toString(QStringLiteral("yyyy-MM-dd"));
    main.TaskEndSlot = QStringLiteral("24");
    main.setEntryInProgress(true);
    const double panel = milliseconds(timer);
    main.bbtnGFindClick();
    const double grid = milliseconds(timer) - panel;
    QCoreApplication::processEvents();
    std::printf("%s: panel loaded in %.1f ms, grid read in %.1f ms and shown in %.1f ms\n",
                task.name, panel, grid, milliseconds(timer) - panel - grid);
    return milliseconds(timer);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Saves `ships` ships at a time, savesPerCase times; the median milliseconds of one save.
double saveMedian(TFrmMain& main, const Task& task, int ships) {
    std::vector<double> times;
    const int before = main.dbgt_qvclgcb->model()->rowCount();
    for (int i = 0; i < savesPerCase; ++i) {
        main.dtpGDate->setDate(task.start.addDays(i % task.days));
        main.cbGSddm->setCurrentIndex(i % 24);
        main.rgGhx->setItemIndex(i % 2);
        main.rgG1->setItemIndex(i % 5);
        main.rgGcbDX->setItemIndex(i % 5);
        main.rbST[ships - 1]->setChecked(true);
        // The choices are shown before Enter, as when they are keyed.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        main.bbtnGSaveClick();
        // The grid and the count memo repaint before the observer keys the next ship.
        QCoreApplication::processEvents();
        times.push_back(milliseconds(timer));
    }
    const int after = main.dbgt_qvclgcb->model()->rowCount();
    if (after != before + savesPerCase * ships)
        std::fprintf(stderr, "grid holds %d rows, expected %d\n", after,
                     before + savesPerCase * ships);
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setPrompt(std::make_shared<bench::PrintingPrompt>());
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), folder + "Data.dll");
    QFile::setPermissions(folder + "Data.dll", QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/zhtj.mdb"), folder + "zhtj.mdb");
    QFile::setPermissions(folder + "zhtj.mdb", QFile::ReadOwner | QFile::WriteOwner);

    QElapsedTimer timer;
    timer.start();
    const bench::BusySection section =
        bench::buildBusySection(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"),
                                folder + "繁忙断面.mdb", year, recordsPerDay);
    std::printf("busy section: %lld records, generated in %.1f s\n", section.records,
                milliseconds(timer) / 1000);

    TFrmMain main(folder);
    main.show();
    main.FormShow();
    main.ADOConn.pointAt(section.file);

    const Task tasks[] = {{"one-day task", QDate(year, 3, 10), 1},
                          {"month-long task", QDate(year, 3, 1), 31}};
    timer.restart();
    const int observers = int(observation::observerNames(main.ADOConn).size());
    std::printf("observer list of the panel: %d names in %.1f ms\n", observers,
                milliseconds(timer));

    bench::Verdict verdict;
    double monthPeak = 0;
    for (const Task& task : tasks) {
        const double opened = startTask(main, task);
        std::printf("%s: %d records in the grid, panel and grid opened in %.1f ms\n", task.name,
                    main.dbgt_qvclgcb->model()->rowCount(), opened);
        for (int ships : {1, 9}) {
            const double ms = saveMedian(main, task, ships);
            const std::string name = std::string(task.name) + ", " + std::to_string(ships) +
                                     (ships == 1 ? " ship" : " ships") + " a save";
            std::printf("%s: median %.2f ms from Enter to committed rows, grid and count "
                        "(target under %.0f ms): %s\n",
                        name.c_str(), ms, targetMs, verdict.target(name, ms < targetMs));
        }
        if (task.days > 1)
            monthPeak = bench::peakMegabytes();
    }
    std::printf("peak memory with the month-long grid open: %.1f MB (target under %.0f MB): %s\n",
                monthPeak, targetMb,
                verdict.target("peak memory with the month-long grid open", monthPeak < targetMb));
    return verdict.finish();
}
