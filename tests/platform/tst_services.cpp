// The small platform services: GBK byte counts, screen fitting, process test, computer name,
// the desktop opener, file failure causes.
#include "fakeopener.h"
#include "platform/desktop.h"
#include "platform/filefailure.h"
#include "platform/system.h"
#include "platform/textencoding.h"
#include "platform/windows/screenadaptation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

// Tests of the small free functions in platform; each *_data slot feeds rows to its namesake.
class TstServices : public QObject {
    Q_OBJECT

private slots:
    void gbkByteLength_data();
    void gbkByteLength();
    void fitToScreen_data();
    void fitToScreen();
    void processTest_data();
    void processTest();
    void upperAsciiLeavesOtherLetters();
    void fileFailureCauseIsChinese_data();
    void fileFailureCauseIsChinese();
    void desktopOpenerReadsTheExitStatus_data();
    void desktopOpenerReadsTheExitStatus();
    void desktopOpenerStillRunningHasOpened();
};

void TstServices::gbkByteLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    // The GBK length counts one byte for each ASCII character.
    QTest::newRow("ascii") << "abc-123" << 7;
    // Each Chinese character counts two bytes, so ten of them give 20.
    QTest::newRow("ten Chinese") << QString(10, u'观') << 20;
    // Three Chinese characters and one ASCII letter: 3 × 2 + 1 = 7.
    QTest::newRow("mixed") << "长江A段" << 7;
    // The fullwidth tilde counts two bytes like a Chinese character, so "0～30" gives 1 + 2 + 2 =
    // 5.
    QTest::newRow("fullwidth tilde") << "0～30" << 5;
    QTest::newRow("empty") << "" << 0;
}

void TstServices::gbkByteLength() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(platform::gbkByteLength(text), qsizetype(bytes));
}

void TstServices::fileFailureCauseIsChinese_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no permission") << EACCES << "没有读写权限";
    QTest::newRow("disk full") << ENOSPC << "磁盘已满";
    QTest::newRow("name taken") << EEXIST << "同名的文件已存在";
    QTest::newRow("another disk") << EXDEV << "不能跨磁盘移动文件";
    QTest::newRow("link loop") << ELOOP << "路径中的链接太多";
    QTest::newRow("file too large") << EFBIG << "文件太大";
    // Any errno outside the table gets a general text that carries the number; 71 is the value
    // EPROTO has where this test runs.
    QTest::newRow("anything else") << EPROTO << "系统错误（错误号71）";
}

// The cause reaches the user as it is: it never carries the C library's English text.
void TstServices::fileFailureCauseIsChinese() {
    QFETCH(int, error);
    QFETCH(QString, cause);
    QCOMPARE(platform::fileFailureCause(error), cause);
}

void TstServices::fitToScreen_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("panel300");
    // The window is designed as 600×400 for a 1024×768 screen, so this screen leaves it unchanged
    // and "changed" is false.
    QTest::newRow("design screen") << 1024 << 768 << 600 << 400 << false << 300;
    // Width scales by the ratio of screen widths and height by the ratio of screen heights,
    // rounded down: 600 × 1280/1024 = 750, 400 × 1024/768 = 533.3 → 533, and a 300 panel becomes
    // 375.
    QTest::newRow("wider") << 1280 << 1024 << 750 << 533 << true << 375;
    // Rounding down also holds when shrinking: 600 × 800/1024 = 468.75 → 468, 400 × 600/768 =
    // 312.5 → 312, 300 × 0.78125 = 234.375 → 234.
    QTest::newRow("narrower") << 800 << 600 << 468 << 312 << true << 234;
}

void TstServices::fitToScreen() {
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, changed);
    QFETCH(int, panel300);
    const auto fit = platform::fitToScreen(screenWidth, screenHeight, 600, 400);
    QCOMPARE(fit.width, width);
    QCOMPARE(fit.height, height);
    QCOMPARE(fit.changed, changed);
    QCOMPARE(platform::scaledWidth(300, screenWidth), panel300);
}

void TstServices::processTest_data() {
    QTest::addColumn<QString>("comm");
    QTest::addColumn<bool>("excelRuns");
    // The name given is in upper case and the comm file holds it in lower case, so the match
    // ignores letter case.
    QTest::newRow("excel") << "excel.exe" << true;
    // A comm value that only contains the name still counts as the process running.
    QTest::newRow("contains the name") << "myexcel.exe" << true;
    QTest::newRow("other") << "soffice.bin" << false;
}

void TstServices::processTest() {
    QFETCH(QString, comm);
    QFETCH(bool, excelRuns);
    QTemporaryDir proc;
    // A fake process tree: one numbered folder with a comm file, plus a "self" entry beside it,
    // under a root passed to the function in place of the system's.
    QDir(proc.path()).mkpath("1234");
    QDir(proc.path()).mkpath("self");
    QFile f(proc.path() + "/1234/comm");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The written line ends in a newline, as a process's comm file does.
    f.write(comm.toUtf8() + "\n");
    f.close();
    QCOMPARE(platform::isProcessRunningIn(proc.path(), "EXCEL.EXE"), excelRuns);
}

void TstServices::upperAsciiLeavesOtherLetters() {
    QCOMPARE(platform::upperAscii("host-a"), QStringLiteral("HOST-A"));
    // Only ASCII letters are raised: "ä" and "观" come back as they are.
    QCOMPARE(platform::upperAscii("äb观"), QStringLiteral("äB观"));
    // Whatever the host's name, the returned computer name is held to at most 15 characters.
    QVERIFY(platform::computerName().size() <= 15);
}

void TstServices::desktopOpenerReadsTheExitStatus_data() {
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("call"); // %1 the file
    QTest::addColumn<bool>("opened");
    // Exit status 0 from the opener means the file was opened; the call is recorded with the file
    // path in place of %1.
    QTest::newRow("gio opens") << QStringList{"gio"} << 0 << "gio open %1" << true;
    // A nonzero status from gio means not opened.
    QTest::newRow("gio finds no program") << QStringList{"gio"} << 2 << "gio open %1" << false;
    QTest::newRow("xdg-open opens") << QStringList{"xdg-open"} << 0 << "xdg-open %1" << true;
    QTest::newRow("xdg-open finds no method")
        << QStringList{"xdg-open"} << 3 << "xdg-open %1" << false;
    // With both programs present, gio is run first and its status alone decides; xdg-open is never
    // called.
    QTest::newRow("gio before xdg-open")
        << QStringList{"xdg-open", "gio"} << 4 << "gio open %1" << false;
    // When no opener program is found, nothing runs and the file counts as not opened.
    QTest::newRow("no opener program") << QStringList() << 0 << "" << false;
}

// The opener program runs and its exit status decides; when the file was not opened the
// user is told where it is.
void TstServices::desktopOpenerReadsTheExitStatus() {
    QFETCH(QStringList, programs);
    QFETCH(int, status);
    QFETCH(QString, call);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    // The file name holds Chinese, digits and a dash character, so the recorded call shows whether
    // the path is passed through unchanged.
    const QString file = dir.filePath(QStringLiteral("2024-03报表制度附表1—6.xlsx"));
    testing::FakeOpenerProgram opener(programs, status);
    QCOMPARE(platform::openWithDesktop(QUrl::fromLocalFile(file)), opened);
    // The fake records each command line it receives; exactly one call is expected, or none when
    // no opener exists.
    QCOMPARE(opener.calls(), call.isEmpty() ? QStringList() : QStringList{call.arg(file)});
    // openSavedFile gives an empty text when the file opened and otherwise a message that names
    // where the report was saved.
    QCOMPARE(platform::openSavedFile(QStringLiteral("报表"), file),
             opened ? QString()
                    : QStringLiteral("报表已保存为“%1”，但无法用电子表格程序打开。").arg(file));
}

// An xdg-open without a known desktop runs the spreadsheet program itself and ends only with
// it: still running after the wait means it started.
void TstServices::desktopOpenerStillRunningHasOpened() {
    // The fake would end with status 1, which alone means failure; the call still counts as opened
    // because the program has not ended when the 300 ms wait given below runs out.
    testing::FakeOpenerProgram opener({"xdg-open"}, 1, 3);
    QVERIFY(platform::openWithCommand(platform::desktopOpenerCommand(),
                                      QUrl::fromLocalFile(QStringLiteral("/tmp/a.xlsx")),
                                      std::chrono::milliseconds(300)));
}

QTEST_GUILESS_MAIN(TstServices)
#include "tst_services.moc"
