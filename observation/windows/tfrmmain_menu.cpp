// The menu bar of the main window and its handlers: guards first, then a fresh modal window.
#include "observation/actionguards.h"
#include "observation/sectionchoices.h"
#include "observation/windows/tfrmabout.h"
#include "observation/windows/tfrmaboutus.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmtjselect.h"
#include "observation/windows/windowdispatch.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "platform/settings.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

using observation::MenuItem;
using observation::OpenRequest;
using observation::Window;

namespace {

// The manual's path is DataPath followed by this name, with no separator added between them.
const QString kManualName = QStringLiteral("Sevrinta用户手册.doc");
const QString kManualMissing = QStringLiteral("请确认工程文件中存在Sevrinta用户手册Word文档");

// Creates an action owned by the main window, connects its trigger to the given member handler and
// adds it to the menu or the bar. An empty shortcut leaves the action without one.
QAction* addItem(TFrmMain* main, QWidget* menu, const char* name, const QString& caption,
                 void (TFrmMain::*handler)(), const QKeySequence& shortcut = {}) {
    auto* action = new QAction(caption, main);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, main, handler);
    menu->addAction(action);
    return action;
}

// Gives the same name to both the menu and its menu action, so a lookup by name finds either.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Shows the refusal of the item, if any; a refused item does nothing else.
bool refused(const TFrmMain& main, MenuItem item) {
    // An empty refusal means the item may run. The guard receives the entry state and a way to ask
    // whether a process is running.
    const QString refusal =
        observation::refusalOf(item, main.entryInProgress(), [&main](const QString& name) {
            return main.IsProcessRunning(name);
        });
    if (refusal.isEmpty())
        return false;
    platform::prompt().information(refusal);
    return true;
}

// Each call makes a new picker. Its Tag carries the mode, and its prompt label is set from that
// mode before the picker is shown modally.
void openPicker(TFrmMain* main, int mode) {
    auto* picker = new TFrmTjSelect(main);
    picker->Tag = mode;
    picker->Label1->setText(observation::pickerPrompt(mode));
    observation::showModal(picker);
}

} // namespace

// Builds the bar in display order. The first item and the open-database item are kept in fields,
// because the entry state changes the first item's caption and OpenDataBase disables the open
// item.
void TFrmMain::createMenus() {
    QMenuBar* bar = menuBar();
    mmStartEnd = addItem(this, bar, "mmStartEnd", QStringLiteral("录入观测数据"),
                         &TFrmMain::mmStartEndClick);
    addItem(this, bar, "mmLYData", QStringLiteral("浏览观测数据"), &TFrmMain::mmLYDataClick);

    QMenu* luru = addMenu(bar, "mmluru", QStringLiteral("录入综合统计数据"));
    addItem(this, luru, "mmluruDF", QStringLiteral("地方交通管理部门"), &TFrmMain::mmluruDFClick);
    addItem(this, luru, "mmluruBHS", QStringLiteral("部海事管理部门"), &TFrmMain::mmluruBHSClick);

    QMenu* tj = addMenu(bar, "mmTJ", QStringLiteral("统计及统计浏览"));
    addItem(this, tj, "TJ_1", QStringLiteral("数据统计分析及浏览"), &TFrmMain::TJ_1Click);
    addItem(this, tj, "TJ_DMJC", QStringLiteral("生成报表制度附表1—6"), &TFrmMain::TJ_DMJCClick);
    addItem(this, tj, "TJ_DMHZ", QStringLiteral("生成综合报表1—3"), &TFrmMain::TJ_DMHZClick);
    addItem(this, tj, "TJ_GLHZ", QStringLiteral("生成综合报表5—6"), &TFrmMain::TJ_GLHZClick);

    // The two hidden menus are never shown; their items live on the window as well, so that
    // their shortcuts work.
    QMenu* setup = addMenu(bar, "mmSetup", QStringLiteral("系统设置"));
    setup->menuAction()->setVisible(false);
    addAction(addItem(this, setup, "mmSetupGLCD", QStringLiteral("干流观测船长设置"),
                      &TFrmMain::mmSetupGLCDClick, QKeySequence(QStringLiteral("Ctrl+Alt+O"))));
    addAction(addItem(this, setup, "mmSetupZLCD", QStringLiteral("支流观测船长设置"),
                      &TFrmMain::mmSetupZLCDClick, QKeySequence(QStringLiteral("Ctrl+Alt+P"))));
    QMenu* database = addMenu(bar, "mmDataBase", QStringLiteral("数据库管理"));
    database->menuAction()->setVisible(false);
    mmDatabaseOpen =
        addItem(this, database, "mmDatabaseOpen", QStringLiteral("打开数据库"),
                &TFrmMain::mmDatabaseOpenClick, QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    addAction(mmDatabaseOpen);

    QMenu* trans = addMenu(bar, "mmDataTrans", QStringLiteral("数据传送"));
    addItem(this, trans, "N5", QStringLiteral("上报/导出数据"), &TFrmMain::N5Click);
    addItem(this, trans, "N6", QStringLiteral("接收数据"), &TFrmMain::N6Click);

    // This item and the exit item sit directly on the bar, not inside a menu.
    addItem(this, bar, "mmDMdelete", QStringLiteral("断面管理"), &TFrmMain::mmDMdeleteClick);

    QMenu* help = addMenu(bar, "mmHelp", QStringLiteral("帮助"));
    addItem(this, help, "mmHelpMain", QStringLiteral("帮助文档"), &TFrmMain::mmHelpMainClick,
            QKeySequence(Qt::Key_F1));
    help->addSeparator();
    addItem(this, help, "mmHelpAboutUs", QStringLiteral("关于我们..."),
            &TFrmMain::mmHelpAboutUsClick);
    addItem(this, help, "mmHelpInternet", QStringLiteral("Halvorsk主页"),
            &TFrmMain::mmHelpInternetClick);
    help->addSeparator();
    addItem(this, help, "mmHelpAbout", QStringLiteral("关于本系统..."),
            &TFrmMain::mmHelpAboutClick);

    addItem(this, bar, "mmClose", QStringLiteral("退出"), &TFrmMain::mmCloseClick);
}

// Passed to refusalOf through the refused helper as its process check.
bool TFrmMain::IsProcessRunning(const QString& name) const {
    return observation::processRunning(name);
}

// Runs no guard. During an entry it ends the entry; when idle it opens the task setup.
void TFrmMain::mmStartEndClick() {
    if (entryInProgress())
        EndEntry();
    else
        OpenTaskSetup();
}

void TFrmMain::mmLYDataClick() {
    if (!refused(*this, MenuItem::LYData))
        openPicker(this, observation::PickDataBrowser);
}

// Opens the survey entry without a guard; this item passes 1 and the next item passes 2.
void TFrmMain::mmluruDFClick() {
    observation::open(Window::SurveyEntry, {this, 1});
}

void TFrmMain::mmluruBHSClick() {
    observation::open(Window::SurveyEntry, {this, 2});
}

void TFrmMain::TJ_1Click() {
    if (!refused(*this, MenuItem::TJ_1))
        openPicker(this, observation::PickStatistics);
}

void TFrmMain::TJ_DMJCClick() {
    if (!refused(*this, MenuItem::TJ_DMJC))
        openPicker(this, observation::PickAnnexReport);
}

// Both report items open the same dialog, 2 from this item and 3 from the next.
void TFrmMain::TJ_DMHZClick() {
    if (!refused(*this, MenuItem::TJ_DMHZ))
        observation::open(Window::ReportDialog, {this, 2});
}

void TFrmMain::TJ_GLHZClick() {
    if (!refused(*this, MenuItem::TJ_GLHZ))
        observation::open(Window::ReportDialog, {this, 3});
}

void TFrmMain::mmSetupGLCDClick() {
    if (!refused(*this, MenuItem::SetupGLCD))
        openPicker(this, observation::PickMainStreamLengths);
}

void TFrmMain::mmSetupZLCDClick() {
    if (!refused(*this, MenuItem::SetupZLCD))
        openPicker(this, observation::PickTributaryLengths);
}

void TFrmMain::mmDatabaseOpenClick() {
    if (!refused(*this, MenuItem::DatabaseOpen))
        observation::open(Window::DatabaseFile, {this});
}

void TFrmMain::N5Click() {
    if (!refused(*this, MenuItem::N5))
        observation::open(Window::Export, {this});
}

void TFrmMain::N6Click() {
    if (!refused(*this, MenuItem::N6))
        observation::open(Window::Import, {this});
}

void TFrmMain::mmDMdeleteClick() {
    if (!refused(*this, MenuItem::DMdelete))
        observation::open(Window::SectionManagement, {this});
}

void TFrmMain::mmHelpMainClick() {
    // The shell reported a missing file; other failures of the opener show nothing.
    const QString manual = DataPath + kManualName;
    // Only the file's existence is checked before the desktop opener is asked to open it.
    if (!QFileInfo::exists(manual)) {
        platform::prompt().information(kManualMissing);
        return;
    }
    platform::openWithDesktop(QUrl::fromLocalFile(manual));
}

void TFrmMain::mmHelpAboutUsClick() {
    observation::showModal(new TFrmAboutUs(this));
}

void TFrmMain::mmHelpInternetClick() {
    platform::openWithDesktop(QUrl(platform::makerHomePage()));
}

void TFrmMain::mmHelpAboutClick() {
    observation::showModal(new TFrmAbout(this));
}

// close() goes through closeEvent like any other close request.
void TFrmMain::mmCloseClick() {
    close();
}
