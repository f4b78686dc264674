// The menu bar of the main window.
#include "observation/tfrmmain.h"

#include <QMenuBar>

void TFrmMain::createMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("录入观测数据"));
    // mmStartEnd is the action of the top menu itself, not an item inside it.
    mmStartEnd = file->menuAction();
    mmStartEnd->setObjectName(QStringLiteral("mmStartEnd"));
    QMenu* database = menuBar()->addMenu(QStringLiteral("数据库管理"));
    // The database menu is hidden from the bar while its open action is still created.
    database->menuAction()->setVisible(false);
    mmDatabaseOpen = database->addAction(QStringLiteral("打开数据库"));
    mmDatabaseOpen->setObjectName(QStringLiteral("mmDatabaseOpen"));
}
