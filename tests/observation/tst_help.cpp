// The Help menu: the user manual through the desktop, the maker's home page and the two
// about boxes with their sizes, colours, texts and closing clicks.
#include "observation/windows/tfrmabout.h"
#include "observation/windows/tfrmaboutus.h"
#include "observation/windows/tfrmmain.h"
#include "platform/settings.h"
#include "programfolder.h"
#include "scriptedprompt.h"
#include "tst_menu_recorder.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The same name serves both to place a copy of the manual in the fixture's program folder and to
// find the copy that ships with the program, so both lookups must handle its non-ASCII characters.
const QString kManual = QStringLiteral("Sevrinta用户手册.doc");

using Fixture = testing::MenuFixture;

} // namespace

// Each slot builds its own Fixture, so nothing carries over between slots or data rows; each
// `_data` function supplies rows to the slot of the same name through the columns that QFETCH
// reads.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void shippedManualIsAWordReadableDocument();
    void manualOpensFromAnyState_data();
    void manualOpensFromAnyState();
    void homePageOpensInTheBrowser();
    void aboutBoxLooksAsDesigned();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutUsBoxClosesOnItsPicture();
};

// The shipped `.doc` must be HTML text that declares a UTF-8 charset, not a binary document; the
// file is decoded as UTF-8 before the checks run.
void TestHelp::shippedManualIsAWordReadableDocument() {
    QFile file(testing::shippedFile(kManual));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral("<html")));
    QVERIFY(text.contains(QStringLiteral("charset=utf-8")));
    // A section for the hidden items and for the keyboard protocol of the entry panel.
    QVERIFY(text.contains(QStringLiteral("Ctrl+Alt+Q")));
    // These are plain substring checks, so they pass wherever the texts appear in the file.
    QVERIFY(text.contains(QStringLiteral("回车顺序")));
}

// Four rows cover each pair of `present` and `entry` once, and the shortcut and menu routes are
// each used twice, e.g. the missing manual is reached once by F1 and once by the menu.
void TestHelp::manualOpensFromAnyState_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("byKey");

    QTest::newRow("present idle") << true << false << false;
    QTest::newRow("present entry F1") << true << true << true;
    QTest::newRow("missing idle F1") << false << false << true;
    QTest::newRow("missing entry") << false << true << false;
}

void TestHelp::manualOpensFromAnyState() {
    QFETCH(bool, present);
    QFETCH(bool, entry);
    QFETCH(bool, byKey);

    Fixture f;
    if (present)
        f.folder.addShipped(kManual);
    f.main.setEntryInProgress(entry);
    // F1 only reaches the main window once it is shown and active; if activation times out, the
    // row fails here and no key is sent.
    if (byKey) {
        f.main.show();
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        QTest::keyClick(&f.main, Qt::Key_F1);
    } else {
        f.trigger("mmHelpMain");
    }

    // With the manual present, the recorder holds exactly one URL, the local-file URL of the
    // folder's copy, and no prompt appears; with it missing, no URL is opened and one information
    // message is shown.
    if (present) {
        QCOMPARE(f.recorder.urls, QList<QUrl>{QUrl::fromLocalFile(f.folder.file(kManual))});
        QCOMPARE(f.prompt->texts(), QStringList());
    } else {
        QCOMPARE(f.recorder.urls, QList<QUrl>());
        QCOMPARE(f.prompt->texts(),
                 QStringList{QStringLiteral("请确认工程文件中存在Sevrinta用户手册Word文档")});
        // `first()` needs a message; the comparison just above already requires exactly one.
        QCOMPARE(f.prompt->messages.first().kind, testing::PromptMessage::Information);
    }
}

// The home page opens even while an entry is in progress, with no prompt, and the URL must equal
// what `platform::makerHomePage()` returns.
void TestHelp::homePageOpensInTheBrowser() {
    Fixture f;
    f.main.setEntryInProgress(true);
    f.trigger("mmHelpInternet");
    QCOMPARE(f.recorder.urls, QList<QUrl>{QUrl(platform::makerHomePage())});
    QCOMPARE(f.prompt->texts(), QStringList());
}

void TestHelp::aboutBoxLooksAsDesigned() {
    Fixture f;
    f.main.show();
    // The hook runs while the box is modal, before it closes; a failed check inside it returns
    // only from the lambda, but the failure is still recorded for the slot.
    f.recorder.onModal = [&f](QWidget* window) {
        auto* about = qobject_cast<TFrmAbout*>(window);
        QVERIFY(about);
        QCOMPARE(about->size(), QSize(435, 314));
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about->palette().color(QPalette::Window), QColor(166, 202, 240));
        QCOMPARE(about->Image1->geometry(), QRect(0, 0, 435, 243));
        QVERIFY(!about->Image1->pixmap().isNull());
        QCOMPARE(about->lblTitle->text(), QStringLiteral("Orlavex Version1.1"));
        QVERIFY(about->lblMaker->text().contains(QStringLiteral("Merovane")));
        QVERIFY(about->lblMaker->text().contains(QStringLiteral("Halvorsk")));
        QVERIFY(about->lblMaker->font().pointSizeF() < about->lblTitle->font().pointSizeF());
        QCOMPARE(about->BitBtn1->text(), QStringLiteral("确定"));
        QVERIFY(about->BitBtn1->isDefault());
        // The centres may differ by rounding: centres (400,300) and (401,301) give a Manhattan
        // length of 2, which passes.
        QVERIFY(
            (about->frameGeometry().center() - f.main.frameGeometry().center()).manhattanLength() <=
            2);
    };
    f.trigger("mmHelpAbout");
    // The recorder lists the object name of each modal window opened, so this also proves the box
    // was opened once and modally.
    QCOMPARE(f.recorder.opened, QStringList{"FrmAbout"});
}

// An empty `click` value selects the keyboard path in the slot; the other rows name the child
// widget to click.
void TestHelp::aboutBoxCloses_data() {
    QTest::addColumn<QString>("click");
    QTest::newRow("picture") << "Image1";
    QTest::newRow("确定") << "BitBtn1";
    QTest::newRow("Enter") << "";
}

void TestHelp::aboutBoxCloses() {
    QFETCH(QString, click);

    Fixture f;
    bool closed = false;
    // `closed` is sampled right after the click or key press, so the box must hide during that
    // event's handling, not later.
    f.recorder.onModal = [&](QWidget* window) {
        QVERIFY(window->isVisible());
        if (click.isEmpty())
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::mouseClick(window->findChild<QWidget*>(click), Qt::LeftButton);
        closed = !window->isVisible();
    };
    f.trigger("mmHelpAbout");
    // `closed` stays false if the hook never ran, so this also fails when the box is not opened
    // through the recorder.
    QVERIFY(closed);
}

void TestHelp::aboutUsBoxClosesOnItsPicture() {
    Fixture f;
    f.main.show();
    bool closed = false;
    f.recorder.onModal = [&](QWidget* window) {
        auto* box = qobject_cast<TFrmAboutUs*>(window);
        QVERIFY(box);
        QCOMPARE(box->size(), QSize(529, 313));
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        // The picture must fill the whole client area, so a click anywhere on the box lands on it
        // and closes it.
        QCOMPARE(box->Image1->geometry(), box->rect());
        QVERIFY(!box->Image1->pixmap().isNull());
        QVERIFY(
            (box->frameGeometry().center() - f.main.frameGeometry().center()).manhattanLength() <=
            2);
        QTest::mouseClick(box->Image1, Qt::LeftButton);
        closed = !box->isVisible();
    };
    f.trigger("mmHelpAboutUs");
    QVERIFY(closed);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
