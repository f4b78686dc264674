// An error escaping an event handler is shown and the program goes on; message boxes, file
// dialogs and windows fit the screen.
#include "platform/database.h"
#include "platform/windows/application.h"
#include "platform/windows/messageboxprompt.h"
#include "platform/windows/screenadaptation.h"
#include "screenscope.h"
#include "scriptedprompt.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// Each test opens the program's real message boxes, file dialogs or adapted windows and inspects
// them; main runs it under platform::Application rather than a stock test main.
class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void handlerErrorIsShownAndTheProgramGoesOn();
    void messageBoxesSpeakChinese_data();
    void messageBoxesSpeakChinese();
    void iconOfEachMessage_data();
    void iconOfEachMessage();
    void shortMessagesShowTheWholeCaption_data();
    void shortMessagesShowTheWholeCaption();
    void linesOfAMessageStandWhole_data();
    void linesOfAMessageStandWhole();
    void qtDialogsSpeakChinese();
    void placedChildrenFollowTheScreen_data();
    void placedChildrenFollowTheScreen();
    void fileDialogsShowNameSizeAndDateWhole_data();
    void fileDialogsShowNameSizeAndDateWhole();
};

// The first click throws out of the slot; the prompt must have received exactly that text as one
// Error message, and the second click must still reach the handler and bring the count to 2.
void TstApplication::handlerErrorIsShownAndTheProgramGoesOn() {
    testing::PromptScope prompt;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw platform::DbError(QStringLiteral("找不到数据库文件"));
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{QStringLiteral("找不到数据库文件")});
    QCOMPARE(prompt->messages[0].kind, testing::PromptMessage::Error);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
}

void TstApplication::messageBoxesSpeakChinese_data() {
    QTest::addColumn<bool>("clickYes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The real message box: caption, button texts, and the answer of the button clicked.
void TstApplication::messageBoxesSpeakChinese() {
    QFETCH(bool, clickYes);
    QStringList seen;
    // question() blocks in the box's own event loop, so this zero-delay timer, queued beforehand,
    // fires while the box is showing; it records the caption, the text and both button texts, then
    // clicks the chosen button to end the loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen << box->windowTitle() << box->text() << box->button(QMessageBox::Yes)->text()
             << box->button(QMessageBox::No)->text();
        box->button(clickYes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    platform::MessageBoxPrompt prompt;
    QCOMPARE(prompt.question(QStringLiteral("是否保存当前记录？"), platform::PromptIcon::Question),
             clickYes);
    QCOMPARE(seen, (QStringList{QStringLiteral("信息提示"), QStringLiteral("是否保存当前记录？"),
                                QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
}

// An error shows the information icon just like a notice; only notice() with PromptIcon::Error
// shows the critical icon, and a question keeps the question icon.
void TstApplication::iconOfEachMessage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("notice") << "information" << int(QMessageBox::Information);
    QTest::newRow("error") << "error" << int(QMessageBox::Information);
    QTest::newRow("printer message") << "printer" << int(QMessageBox::Critical);
    QTest::newRow("question") << "question" << int(QMessageBox::Question);
}

// Errors, refusals and notices show the information icon under the caption 信息提示; only a
// message that asks for the error icon shows it.
void TstApplication::iconOfEachMessage() {
    QFETCH(QString, kind);
    QFETCH(int, icon);
    QStringList seen;
    int shownIcon = -1;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen << box->windowTitle() << box->text();
        shownIcon = box->icon();
        // A question is closed with No and every other kind with Ok, so those boxes must offer an
        // Ok button.
        box->button(kind == "question" ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    platform::MessageBoxPrompt prompt;
    const QString text = QStringLiteral("断面数据库中缺少统计所需的表");
    if (kind == "information")
        prompt.information(text);
    else if (kind == "error")
        prompt.error(text);
    else if (kind == "printer")
        prompt.notice(text, platform::PromptIcon::Error);
    else
        prompt.question(text, platform::PromptIcon::Question);
    QCOMPARE(seen, (QStringList{QStringLiteral("信息提示"), text}));
    QCOMPARE(shownIcon, icon);
}

void TstApplication::shortMessagesShowTheWholeCaption_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("请进行选择") << "请进行选择";
    QTest::newRow("请选择航向") << "请选择航向";
    QTest::newRow("one character") << "?";
}

// A message box is never narrower than its caption needs, however short its text.
void TstApplication::shortMessagesShowTheWholeCaption() {
    QFETCH(QString, text);
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        // The minimum comes from platform::minimumPromptWidth for the box's own font; the last
        // check also requires this minimum to exceed the caption's width in the application font
        // by more than 100 pixels, so a box just as wide as the caption text would not pass.
        needed = platform::minimumPromptWidth(box->font());
        box->button(QMessageBox::Ok)->click();
    });
    platform::MessageBoxPrompt().information(text);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    QVERIFY(needed >
            QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("信息提示")) + 100);
}

void TstApplication::linesOfAMessageStandWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole"); // false: one long line, which the box may wrap
    QString line;
    // The slot pairs are zero-padded: s from 5 to 8 gives 04~05, 05~06, 06~07 and 07~08 after the
    // date, so one line holds four slots.
    for (int s = 5; s <= 8; ++s)
        line += QStringLiteral("2006-05-01， %1~%2； ")
                    .arg(s - 1, 2, 10, QLatin1Char('0'))
                    .arg(s, 2, 10, QLatin1Char('0'));
    // Lines here are separated by carriage returns and in the next row by a line feed; both must
    // act as breaks that are never wrapped further.
    QTest::newRow("four slots a line, carriage returns")
        << QStringLiteral("甲断面：\r以 2006-05-01 起始日期开始的观测任务中存在以下数据为空的观测"
                          "时段：\r\r") +
               line + u'\r' + line + QStringLiteral("\r您是否确定导出观测结果？")
        << true;
    QTest::newRow("a cause on its own line")
        << QStringLiteral("断面“한강”的名称不能用于上报数据：观测断面名称中的字符“한”（U+D55C）"
                          "无法用GBK编码保存，请改用其他字符\n请先在断面管理中更改该断面的名称")
        << true;
    // Sixty repeats make one line far wider than any screen, and the box must wrap it.
    QTest::newRow("one long line") << QStringLiteral("长江航道 ").repeated(60) << false;
}

// A text laid out in lines keeps each line whole, on the screen; one long line is wrapped.
void TstApplication::linesOfAMessageStandWhole() {
    QFETCH(QString, text);
    QFETCH(bool, whole);
    int height = 0;
    int unwrapped = 0;
    QRect box;
    QRect screen;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(shown);
        auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // The label's height at its shown width equals its height at 10000 pixels only when no
        // line wraps, so equal heights mean every line stands whole, while the long line must come
        // out taller.
        height = label->heightForWidth(label->width());
        unwrapped = label->heightForWidth(10000);
        // The frame, title bar included, must lie inside the screen's available area, which leaves
        // out reserved areas such as a taskbar.
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        shown->button(QMessageBox::Ok)->click();
    });
    platform::MessageBoxPrompt().information(text);
    QVERIFY(unwrapped > 0);
    QCOMPARE(height == unwrapped, whole);
    QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                  .arg(box.width())
                                                  .arg(box.height())
                                                  .arg(box.x())
                                                  .arg(box.y())));
}

// Qt's own translations must be loaded, checked here through the file dialog's Save button text.
void TstApplication::qtDialogsSpeakChinese() {
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("保存(&S)"));
}

// Layouts are designed for 1024×768: x and width scale with screen width/1024, y and height with
// screen height/768. On 1600×1000 the label's x is 72×1600/1024 = 112.5, expected as 113, its y
// 16×1000/768 ≈ 20.8, expected as 21, and the window width 360×1600/1024 = 562.5, expected as 562.
void TstApplication::placedChildrenFollowTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QSize>("window");
    QTest::newRow("design screen") << QSize(1024, 768) << QRect(72, 16, 200, 24) << QSize(360, 170);
    // Across with the width, down with the height, as the window.
    QTest::newRow("wider") << QSize(1600, 1000) << QRect(113, 21, 313, 31) << QSize(562, 221);
    QTest::newRow("wide") << QSize(1920, 1080) << QRect(135, 23, 375, 34) << QSize(675, 239);
    QTest::newRow("taller") << QSize(1280, 1024) << QRect(90, 21, 250, 32) << QSize(450, 226);
    QTest::newRow("smaller") << QSize(800, 600) << QRect(56, 13, 156, 19) << QSize(281, 132);
}

// A window placed by hand grows as a whole: its children move and grow with it, so nothing
// stays crammed in a corner of a larger window, and nothing leaves it on a wide screen.
void TstApplication::placedChildrenFollowTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QRect, placed);
    QFETCH(QSize, window);
    QDialog dialog;
    dialog.resize(360, 170);
    auto* label = new QLabel(QStringLiteral("接收"), &dialog);
    label->setGeometry(72, 16, 200, 24);
    // The lowest child ends 20 pixels above the window's bottom edge.
    auto* button = new QPushButton(QStringLiteral("关闭"), &dialog);
    // After scaling, rounding must not push this button's bottom past the window edge, which the
    // last check catches.
    button->setGeometry(175, 125, 97, 25);
    // A laid-out child is left to its layout.
    auto* group = new QWidget(&dialog);
    // The group is placed by hand, so it moves down with the height, to 100×1000/768 ≈ 130 on the
    // wider screen, while the label inside it stays with its layout.
    group->setGeometry(0, 100, 100, 50);
    auto* inner = new QLabel(QStringLiteral("布局"), group);
    (new QVBoxLayout(group))->addWidget(inner);
    // The target screen size is passed in, so each row runs whatever screen the machine has.
    platform::adaptToScreen(&dialog, false, screen);
    QCOMPARE(label->geometry(), placed);
    QCOMPARE(dialog.size(), window);
    QCOMPARE(group->y(), qRound(100 * screen.height() / 768.0));
    QVERIFY2(dialog.rect().contains(button->geometry()),
             qPrintable(QStringLiteral("the button ends at %1 in a window %2 high")
                            .arg(button->geometry().bottom())
                            .arg(dialog.height())));
}

// Each dialog kind at the design size, and the open dialog again on a larger screen.
void TstApplication::fileDialogsShowNameSizeAndDateWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("kind"); // 0 open, 1 save, 2 folder
    QTest::newRow("open at 1024x768") << QSize(1024, 768) << 0;
    QTest::newRow("save at 1024x768") << QSize(1024, 768) << 1;
    QTest::newRow("folder at 1024x768") << QSize(1024, 768) << 2;
    QTest::newRow("open at 1600x1000") << QSize(1600, 1000) << 0;
}

// The real file dialogs in their detail view: every file's name, size, kind and date fits its
// column, every column lies inside the list, and the dialog inside the screen.
void TstApplication::fileDialogsShowNameSizeAndDateWhole() {
    QFETCH(QSize, screen);
    QFETCH(int, kind);
    const testing::ScreenScope scope(screen);
    QTemporaryDir dir;
    const struct {
        const char* name;
        qint64 size;
    } files[] = {{"长江某某航道观测断面.mdb", 1560 * 1024 + 200},
                 {"A.mdb", 155 * 1024 + 300},
                 {"Data.dll", 987 * 1024 * 1024}};
    // The files give the size column values near 155 KB, 1.5 MB and 987 MB, and the name column
    // one long Chinese name; each file gets a fixed modification time for the date column.
    for (const auto& f : files) {
        QFile file(dir.filePath(QString::fromUtf8(f.name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(f.size));
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 28), QTime(23, 58)),
                                 QFileDevice::FileModificationTime));
    }
    // Every kind of dialog lists the subfolder, which is why the folder dialog expects exactly one
    // row.
    QDir(dir.path()).mkdir(QStringLiteral("备份"));
    QStringList cut;
    QSize dialogSize;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The guard rejects the dialog on every exit from this lambda after this point, including
        // an early return from a failed QVERIFY, so the blocking dialog call below returns.
        const auto close = qScopeGuard([&] { dialog->reject(); });
        dialog->setViewMode(QFileDialog::Detail);
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(list);
        // The open dialog filters to *.mdb: two files and the folder make 3; the save dialog lists
        // *.mdb and *.dll: three files and the folder make 4; the folder dialog lists only the
        // folder.
        const int rows = kind == 0 ? 3 : kind == 1 ? 4 : 1;
        // The file system model fills in asynchronously, so the count is polled until it matches;
        // the event pass after it lets the columns settle before they are measured.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), rows);
        QCoreApplication::processEvents();
        dialogSize = dialog->frameGeometry().size();
        const QHeaderView* header = list->header();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            for (int column : {0, 1, 2, 3}) {
                const QModelIndex index = list->model()->index(row, column, list->rootIndex());
                const int right =
                    header->sectionViewportPosition(column) + header->sectionSize(column);
                // A cell counts as cut when its content wants more width than its column, or when
                // its column reaches past the visible part of the list; its text is collected to
                // show which cell failed.
                if (list->sizeHintForIndex(index).width() > header->sectionSize(column) ||
                    right > list->viewport()->width())
                    cut << index.data().toString();
            }
    });
    // Each of these calls blocks until the timer's lambda has rejected the dialog.
    platform::MessageBoxPrompt prompt;
    if (kind == 0)
        prompt.openFileName(QStringLiteral("打开数据文件"), dir.path(),
                            QStringLiteral("ACCESS数据文件 (*.mdb);;所有文件 (*.dll)"));
    else if (kind == 1)
        prompt.saveFileName(QStringLiteral("保存统计报表"), dir.filePath(QStringLiteral("x.mdb")),
                            QStringLiteral("所有文件 (*.mdb *.dll)"));
    else
        prompt.existingDirectory(QStringLiteral("选择文件夹"), dir.path());
    QCOMPARE(cut, QStringList());
    QVERIFY2(
        dialogSize.width() <= screen.width() && dialogSize.height() <= screen.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(dialogSize.width()).arg(dialogSize.height())));
}

// The program's own application object is created, so the tests run with the same application
// setup as the program.
int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    TstApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
