// The main menu: its items, the guards against a running entry and a running Excel, the
// hidden shortcuts and what each item opens.
#include "observation/windows/tfrmmain.h"
#include "programfolder.h"
#include "scriptedprompt.h"
#include "tst_menu_recorder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Expected notice for a report item when the process test says Excel is running. In the guard
// table it replaces both the entry message and the opened window for TJ_DMJC, TJ_DMHZ and TJ_GLHZ.
const QString kExcel = QStringLiteral("为保证报表正常生成，请关闭其他Excel文件！");

using Fixture = testing::MenuFixture;

// A dialog type with its own Tag field. registeredWindowGetsTagAndCaption uses it to check that a
// registered window type with such a field receives the tag; a plain QDialog is read through its
// "Tag" property instead.
struct TaggedDialog : QDialog {
    using QDialog::QDialog;
    int Tag = 0;
};

// Each separator becomes "-" so the expected lists show where separators sit. With visibleOnly
// true, hidden actions are dropped, which is why the menu bar list leaves out the hidden setup and
// database menus.
QStringList captionsOf(const QList<QAction*>& actions, bool visibleOnly) {
    QStringList out;
    for (QAction* a : actions) {
        if (!visibleOnly || a->isVisible())
            out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void menuBarShowsTheVisibleItemsInOrder();
    void hiddenMenusKeepTheirItems();
    void guardMatrix_data();
    void guardMatrix();
    void hiddenShortcutsWork_data();
    void hiddenShortcutsWork();
    void missingWindowShowsNotice();
    void closeGoesThroughTheCloseQuery();
    void firstItemStartsAndEndsTheEntry();
    void registeredWindowGetsTagAndCaption();
    void showModalWaitsAndReleases_data();
    void showModalWaitsAndReleases();
};

void TestMenu::menuBarShowsTheVisibleItemsInOrder() {
    Fixture f;
    QCOMPARE(captionsOf(f.main.menuBar()->actions(), true),
             (QStringList{"录入观测数据", "浏览观测数据", "录入综合统计数据", "统计及统计浏览",
                          "数据传送", "断面管理", "帮助", "退出"}));
    // Looks up a submenu by object name and lists every action, hidden ones included, because it
    // passes false.
    auto sub = [&](const char* name) {
        return captionsOf(f.main.findChild<QMenu*>(QString::fromLatin1(name))->actions(), false);
    };
    QCOMPARE(sub("mmluru"), (QStringList{"地方交通管理部门", "部海事管理部门"}));
    QCOMPARE(sub("mmTJ"), (QStringList{"数据统计分析及浏览", "生成报表制度附表1—6",
                                       "生成综合报表1—3", "生成综合报表5—6"}));
    QCOMPARE(sub("mmDataTrans"), (QStringList{"上报/导出数据", "接收数据"}));
    QCOMPARE(sub("mmHelp"),
             (QStringList{"帮助文档", "-", "关于我们...", "Halvorsk主页", "-", "关于本系统..."}));
    QCOMPARE(f.item("mmHelpMain")->shortcut(), QKeySequence(Qt::Key_F1));

    // The first item follows the entry state.
    f.main.setEntryInProgress(true);
    QCOMPARE(f.main.mmStartEnd->text(), QStringLiteral("结束本次录入"));
    f.main.setEntryInProgress(false);
    QCOMPARE(f.main.mmStartEnd->text(), QStringLiteral("录入观测数据"));
}

// The setup and database menus are hidden, but their actions keep their texts and Ctrl+Alt
// shortcuts; hiddenShortcutsWork relies on those shortcuts.
void TestMenu::hiddenMenusKeepTheirItems() {
    Fixture f;
    QVERIFY(!f.item("mmSetup")->isVisible());
    QVERIFY(!f.item("mmDataBase")->isVisible());
    QCOMPARE(f.item("mmSetupGLCD")->text(), QStringLiteral("干流观测船长设置"));
    QCOMPARE(f.item("mmSetupGLCD")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+O")));
    QCOMPARE(f.item("mmSetupZLCD")->text(), QStringLiteral("支流观测船长设置"));
    QCOMPARE(f.item("mmSetupZLCD")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    QCOMPARE(f.item("mmDatabaseOpen")->text(), QStringLiteral("打开数据库"));
    QCOMPARE(f.item("mmDatabaseOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
}

// Expands 15 items times four states into 60 rows, named like "mmLYData entry". Each row expects
// either exactly one information prompt or exactly one recorded opening.
void TestMenu::guardMatrix_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened");

    const QString browse = QStringLiteral("录入数据在进行中,不能进行浏览");
    const QString stats = QStringLiteral("录入数据在进行中,不能进行统计");
    const QString settings = QStringLiteral("录入数据在进行中,不能进行系统设置");
    const QString none;
    // The four outcome fields follow the state order built below: idle, entry only, Excel only,
    // and both.
    struct Row {
        const char* item;
        QString idle, entry, excel, excelEntry; // a message, or ">" and what opens
    };
    // TJ_DMJC and TJ_DMHZ show kExcel rather than the entry message when both hold, so the Excel
    // notice takes precedence. TJ_GLHZ has no entry guard. The survey entry and about items open
    // in every state.
    const QList<Row> rows = {
        {"mmLYData", ">picker 4 选择要浏览的观测断面：", browse, ">picker 4 选择要浏览的观测断面：",
         browse},
        {"TJ_1", ">picker 1 选择要统计的断面：", stats, ">picker 1 选择要统计的断面：", stats},
        {"TJ_DMJC", ">picker 5 选择要生成报表的断面：", stats, kExcel, kExcel},
        {"TJ_DMHZ", ">ReportDialog 2", "录入数据在进行中,不能生成综合报表", kExcel, kExcel},
        {"TJ_GLHZ", ">ReportDialog 3", ">ReportDialog 3", kExcel, kExcel},
        {"mmluruDF", ">SurveyEntry 1", ">SurveyEntry 1", ">SurveyEntry 1", ">SurveyEntry 1"},
        {"mmluruBHS", ">SurveyEntry 2", ">SurveyEntry 2", ">SurveyEntry 2", ">SurveyEntry 2"},
        {"mmSetupGLCD", ">picker 2 选择要进行设置的断面：", settings,
         ">picker 2 选择要进行设置的断面：", settings},
        {"mmSetupZLCD", ">picker 3 选择要进行设置的断面：", settings,
         ">picker 3 选择要进行设置的断面：", settings},
        {"mmDatabaseOpen", ">DatabaseFile 0", "录入数据在进行中,不能打开数据库", ">DatabaseFile 0",
         "录入数据在进行中,不能打开数据库"},
        {"N5", ">Export 0", "录入数据在进行中,不能上报/导出数据", ">Export 0",
         "录入数据在进行中,不能上报/导出数据"},
        {"N6", ">Import 0", "录入数据在进行中,不能接收数据", ">Import 0",
         "录入数据在进行中,不能接收数据"},
        {"mmDMdelete", ">SectionManagement 0", "录入数据在进行中,不能进行断面管理",
         ">SectionManagement 0", "录入数据在进行中,不能进行断面管理"},
        {"mmHelpAbout", ">FrmAbout", ">FrmAbout", ">FrmAbout", ">FrmAbout"},
        {"mmHelpAboutUs", ">FrmAboutUs", ">FrmAboutUs", ">FrmAboutUs", ">FrmAboutUs"},
    };
    for (const Row& row : rows) {
        const QList<std::tuple<const char*, bool, bool, QString>> states = {
            {"idle", false, false, row.idle},
            {"entry", true, false, row.entry},
            {"excel", false, true, row.excel},
            {"excel+entry", true, true, row.excelEntry},
        };
        for (const auto& [state, entry, excel, outcome] : states) {
            // A leading ">" splits the outcome into the two columns. For example, ">picker 4 …"
            // gives an empty message and an opened value of "picker 4 …", while the browse message
            // gives that message and an empty opened value.
            const bool opens = outcome.startsWith(u'>');
            QTest::addRow("%s %s", row.item, state)
                << QString::fromLatin1(row.item) << entry << excel << (opens ? none : outcome)
                << (opens ? outcome.mid(1) : none);
        }
    }
}

void TestMenu::guardMatrix() {
    QFETCH(QString, item);
    QFETCH(bool, entry);
    QFETCH(bool, excel);
    QFETCH(QString, message);
    QFETCH(QString, opened);

    Fixture f;
    f.main.setEntryInProgress(entry);
    f.recorder.excelRunning = excel;
    // Points the section connection at a known file so the final check can show the menu left it
    // there.
    f.main.ADOConn.pointAt(f.folder.file(QStringLiteral("task.mdb")));

    f.item(item)->trigger();

    QCOMPARE(f.prompt->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(f.prompt->messages.first().kind, testing::PromptMessage::Information);
    QCOMPARE(f.recorder.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Only the three report items ask whether Excel runs.
    const bool reportItem = item.startsWith(QStringLiteral("TJ_DM")) || item == "TJ_GLHZ";
    QCOMPARE(f.recorder.processNames,
             reportItem ? QStringList{QStringLiteral("EXCEL.EXE")} : QStringList());
    // The menu itself never moves the section connection.
    QCOMPARE(f.main.ADOConn.file(), f.folder.file(QStringLiteral("task.mdb")));
}

// Ctrl+Alt+O, P and Q reach the hidden setup and database items. The expected outcomes equal the
// idle and entry rows of the guard table for those items.
void TestMenu::hiddenShortcutsWork_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened");

    QTest::newRow("O idle") << int(Qt::Key_O) << false << QString()
                            << QStringLiteral("picker 2 选择要进行设置的断面：");
    QTest::newRow("P idle") << int(Qt::Key_P) << false << QString()
                            << QStringLiteral("picker 3 选择要进行设置的断面：");
    QTest::newRow("Q idle") << int(Qt::Key_Q) << false << QString()
                            << QStringLiteral("DatabaseFile 0");
    QTest::newRow("O entry") << int(Qt::Key_O) << true
                             << QStringLiteral("录入数据在进行中,不能进行系统设置") << QString();
    QTest::newRow("P entry") << int(Qt::Key_P) << true
                             << QStringLiteral("录入数据在进行中,不能进行系统设置") << QString();
    QTest::newRow("Q entry") << int(Qt::Key_Q) << true
                             << QStringLiteral("录入数据在进行中,不能打开数据库") << QString();
}

void TestMenu::hiddenShortcutsWork() {
    QFETCH(int, key);
    QFETCH(bool, entry);
    QFETCH(QString, message);
    QFETCH(QString, opened);

    Fixture f;
    // The window must be shown and active before the key click, or the window's shortcuts receive
    // nothing and nothing is recorded.
    f.main.show();
    f.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.main.setEntryInProgress(entry);

    QTest::keyClick(&f.main, Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);

    QCOMPARE(f.prompt->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.recorder.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
}

void TestMenu::missingWindowShowsNotice() {
    Fixture f;
    // An empty opener replaces the Export opener the recorder installed. The item then shows
    // kNotYetProvided instead of opening anything.
    observation::setOpener(observation::Window::Export, {});
    f.item("N5")->trigger();
    QCOMPARE(f.prompt->texts(), QStringList{observation::kNotYetProvided});
    QCOMPARE(f.recorder.opened, QStringList());
}

void TestMenu::closeGoesThroughTheCloseQuery() {
    Fixture f;
    f.main.show();
    f.main.setEntryInProgress(true);
    // While an entry is in progress, closing asks for confirmation. The queued false answer
    // refuses it, so the window stays visible.
    f.prompt->answers.enqueue(false);
    f.item("mmClose")->trigger();
    QCOMPARE(f.prompt->texts(), QStringList{QStringLiteral("是否确定已录入完毕，并退出？")});
    QVERIFY(f.main.isVisible());

    f.main.setEntryInProgress(false);
    f.item("mmClose")->trigger();
    QVERIFY(!f.main.isVisible());
}

void TestMenu::firstItemStartsAndEndsTheEntry() {
    Fixture f;
    QString opened;
    // The hook runs after the recorder has recorded the window. It keeps the class name, since the
    // recorder records only the object name of a non-picker window.
    f.recorder.onModal = [&opened](QWidget* window) {
        opened = QString::fromLatin1(window->metaObject()->className());
    };
    f.item("mmStartEnd")->trigger();
    QCOMPARE(opened, QStringLiteral("TFrmSetup"));
    // Removes the hook and the first opening so the later comparison sees only what TJ_1 opens.
    f.recorder.onModal = {};
    f.recorder.opened.clear();

    // Ending the entry frees the guarded items again.
    f.main.setEntryInProgress(true);
    // The queued true answer confirms ending the entry. After that the caption reverts and TJ_1
    // opens its picker with no guard message.
    f.prompt->answers.enqueue(true);
    f.item("mmStartEnd")->trigger();
    QCOMPARE(f.main.mmStartEnd->text(), QStringLiteral("录入观测数据"));
    QVERIFY(!f.main.entryInProgress());
    // Drops the question asked on ending, so the comparison below sees only prompts from TJ_1.
    f.prompt->messages.clear();
    f.item("TJ_1")->trigger();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(f.recorder.opened, QStringList{QStringLiteral("picker 1 选择要统计的断面：")});
}

void TestMenu::registeredWindowGetsTagAndCaption() {
    Fixture f;
    // modalWindow openers build real windows, which then pass through the recorder's modal hook,
    // instead of the recorder's own text-only openers.
    observation::setOpener(observation::Window::SurveyEntry,
                           observation::modalWindow<TaggedDialog>());
    observation::setOpener(observation::Window::Export, observation::modalWindow<QDialog>());
    QList<std::pair<int, QString>> seen;
    // TaggedDialog exposes its field; for any other window the "Tag" property is read.
    f.recorder.onModal = [&seen](QWidget* window) {
        const auto* tagged = dynamic_cast<TaggedDialog*>(window);
        seen.append(
            {tagged ? tagged->Tag : window->property("Tag").toInt(), window->windowTitle()});
    };
    f.item("mmluruBHS")->trigger();
    observation::open(observation::Window::Export, {&f.main, 7, "A", "导出"});
    // mmluruBHS gives tag 2 and no title. The direct open with tag 7 and caption "导出" sets that
    // caption as the window title.
    QCOMPARE(seen, (QList<std::pair<int, QString>>{{2, QString()}, {7, "导出"}}));
}

void TestMenu::showModalWaitsAndReleases_data() {
    QTest::addColumn<bool>("dialog");
    QTest::newRow("dialog") << true;
    QTest::newRow("plain window") << false;
}

void TestMenu::showModalWaitsAndReleases() {
    QFETCH(bool, dialog);
    // QPointer turns null once the widget is destroyed, which is how the last check sees showModal
    // release the window for both a dialog and a plain widget.
    QPointer<QWidget> window = dialog ? new QDialog : new QWidget;
    bool wasModal = false;
    // A zero-delay timer fires only when an event loop runs. Firing inside showModal proves that
    // showModal waits; if it returned at once, wasModal would stay false.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        wasModal = modal == window;
        if (modal)
            modal->close();
    });
    observation::showModal(window);
    QVERIFY(wasModal);
    QVERIFY(!window);
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
