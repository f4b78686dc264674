/*
 * Keeps a table of mode factories keyed by Tag, plus the output steps that runs share. Registering
 * an empty factory removes the Tag, after which makeReportMode returns null. chooseReportOutput
 * does all its refusing before a run begins, and openReport hands a saved file to the desktop.
 */
#include "reports/windows/tfrmtjbb_mode.h"

#include "platform/desktop.h"
#include "platform/filefailure.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace reports {

namespace {
std::map<int, ReportModeFactory>& factories() {
    // A function-local static is constructed on first use, so a registration made during the
    // static initialisation of another file still finds it.
    static std::map<int, ReportModeFactory> table;
    return table;
}
} // namespace

void setReportMode(int tag, ReportModeFactory factory) {
    if (factory)
        factories()[tag] = std::move(factory);
    else
        factories().erase(tag);
}

bool hasReportMode(int tag) {
    return factories().count(tag) != 0;
}

std::unique_ptr<ReportMode> makeReportMode(int tag) {
    const auto found = factories().find(tag);
    return found == factories().end() ? nullptr : found->second();
}

QString chooseReportOutput(const QString& name) {
    const QString chosen = platform::prompt().saveFileName(QStringLiteral("保存统计报表"),
                                                           QDir::homePath() + u'/' + name,
                                                           QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (chosen.isEmpty())
        return {};
    const QString folder = QFileInfo(chosen).absolutePath();
    if (int error = 0; !platform::folderIsWritable(folder, error)) {
        platform::prompt().information(
            platform::fileFailureText(QStringLiteral("报表不能保存到文件夹"), folder, error));
        return {};
    }
    // The chosen file name is dropped: picking D:/x/mine.xlsx gives D:/x/ followed by the fixed
    // name.
    const QString output = folder + u'/' + name;
    // A non-zero result is the error to report when a folder already bears the output's name.
    if (const int error = platform::folderInTheWay(output)) {
        platform::prompt().information(
            platform::fileFailureText(QStringLiteral("报表不能保存为"), output, error));
        return {};
    }
    if (QFileInfo::exists(output) &&
        !platform::prompt().question(
            QStringLiteral("文件“%1”已经存在，是否替换？").arg(QDir::toNativeSeparators(output))))
        return {};
    return output;
}

void openReport(const QString& path) {
    const QString notice = platform::openSavedFile(QStringLiteral("报表"), path);
    if (!notice.isEmpty())
        platform::prompt().information(notice);
}

} // namespace reports
