/*
 * Maps each menu item to its guard with a switch, then combines that guard with the entry state
 * and a process test to choose the refusal text. The process test is a replaceable std::function
 * kept in a function-local static, so tests can stand in for the platform process lookup.
 */
#include "observation/actionguards.h"

#include "platform/system.h"

namespace observation {

namespace {
const QString kNoBrowsing = QStringLiteral("录入数据在进行中,不能进行浏览");
const QString kNoStatistics = QStringLiteral("录入数据在进行中,不能进行统计");
const QString kNoSettings = QStringLiteral("录入数据在进行中,不能进行系统设置");
// These items re-point or close ADOConn as well.
const QString kNoSummaryReport = QStringLiteral("录入数据在进行中,不能生成综合报表");
const QString kNoDatabaseOpen = QStringLiteral("录入数据在进行中,不能打开数据库");
const QString kNoExport = QStringLiteral("录入数据在进行中,不能上报/导出数据");
const QString kNoImport = QStringLiteral("录入数据在进行中,不能接收数据");
const QString kNoSectionManagement = QStringLiteral("录入数据在进行中,不能进行断面管理");

ProcessTest& installedTest() {
    static ProcessTest test;
    return test;
}
} // namespace

ActionGuard guardOf(MenuItem item) {
    switch (item) {
    case MenuItem::LYData:
        return {false, kNoBrowsing};
    case MenuItem::TJ_1:
        return {false, kNoStatistics};
    case MenuItem::TJ_DMJC:
        return {true, kNoStatistics};
    case MenuItem::TJ_DMHZ:
        return {true, kNoSummaryReport};
    case MenuItem::TJ_GLHZ:
        // The general summary has the Excel guard but no entry refusal, so it stays allowed while
        // an entry is in progress.
        return {true, QString()};
    case MenuItem::SetupGLCD:
    case MenuItem::SetupZLCD:
        return {false, kNoSettings};
    case MenuItem::DatabaseOpen:
        return {false, kNoDatabaseOpen};
    case MenuItem::N5:
        return {false, kNoExport};
    case MenuItem::N6:
        return {false, kNoImport};
    case MenuItem::DMdelete:
        return {false, kNoSectionManagement};
    // These items fall through to the default guard: no Excel check and an empty refusal, so they
    // are never refused.
    case MenuItem::StartEnd:
    case MenuItem::LuruDF:
    case MenuItem::LuruBHS:
    case MenuItem::HelpMain:
    case MenuItem::HelpAboutUs:
    case MenuItem::HelpInternet:
    case MenuItem::HelpAbout:
    case MenuItem::Close:
        break;
    }
    return {};
}

QString refusalOf(MenuItem item, bool entryInProgress, const ProcessTest& processRunning) {
    const ActionGuard guard = guardOf(item);
    // The && short-circuits, so the process test is called only for guarded items. An Excel
    // refusal wins over the entry refusal when both apply.
    if (guard.excel && processRunning(kExcelProcessName))
        return kExcelRunningRefusal;
    if (entryInProgress)
        return guard.entryRefusal;
    return QString();
}

bool processRunning(const QString& name) {
    // An empty std::function tests false, which is why installing an empty one falls back to the
    // platform lookup.
    return installedTest() ? installedTest()(name) : platform::isProcessRunning(name);
}

void setProcessTest(ProcessTest test) {
    installedTest() = std::move(test);
}

} // namespace observation
