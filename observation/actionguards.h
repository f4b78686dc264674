// The guards of the main menu: which items an entry in progress or a running Excel refuses,
// and with which message. The entry guard keeps ADOConn on the section of the running task.
#pragma once

#include <QString>
#include <functional>

namespace observation {

// Every item of the main menu that has a handler.
enum class MenuItem {
    StartEnd,
    LYData,
    LuruDF,
    LuruBHS,
    TJ_1,
    TJ_DMJC,
    TJ_DMHZ,
    TJ_GLHZ,
    SetupGLCD,
    SetupZLCD,
    DatabaseOpen,
    N5,
    N6,
    DMdelete,
    HelpMain,
    HelpAboutUs,
    HelpInternet,
    HelpAbout,
    Close,
};

struct ActionGuard {
    // Refused while a process named like Excel runs; tested before the entry guard.
    bool excel = false;
    // The refusal while an entry is in progress; empty when the item is never refused.
    QString entryRefusal;
};

inline const QString kExcelRunningRefusal =
    QStringLiteral("为保证报表正常生成，请关闭其他Excel文件！");
inline const QString kExcelProcessName = QStringLiteral("EXCEL.EXE");

ActionGuard guardOf(MenuItem item);

using ProcessTest = std::function<bool(const QString& name)>;

// The message that refuses the item in this state, empty when the item may run. The
// process test is asked only for the items with the Excel guard.
QString refusalOf(MenuItem item, bool entryInProgress, const ProcessTest& processRunning);

// The process test of the Excel guard: platform::isProcessRunning unless a test installs
// another; an empty function restores it.
bool processRunning(const QString& name);
void setProcessTest(ProcessTest test);

} // namespace observation
