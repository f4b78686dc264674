// The small platform services: GBK byte counts, screen fitting, process test, computer name.
#include "platform/system.h"
#include "platform/textencoding.h"
#include "platform/windows/screenadaptation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

void TstServices::gbkByteLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("ascii") << "abc-123" << 7;
    QTest::newRow("ten Chinese") << QString(10, u'观') << 20;
    QTest::newRow("mixed") << "长江A段" << 7;
    QTest::newRow("fullwidth tilde") << "0～30" << 5;
    QTest::newRow("empty") << "" << 0;
}

void TstServices::gbkByteLength() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(platform::gbkByteLength(text), qsizetype(bytes));
}

void TstServices::fitToScreen_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("panel300");
    QTest::newRow("design screen") << 1024 << 768 << 600 << 400 << false << 300;
    QTest::newRow("wider") << 1280 << 1024 << 750 << 533 << true << 375;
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
    QTest::newRow("excel") << "excel.exe" << true;
    QTest::newRow("contains the name") << "myexcel.exe" << true;
    QTest::newRow("other") << "soffice.bin" << false;
}

void TstServices::processTest() {
    QFETCH(QString, comm);
    QFETCH(bool, excelRuns);
    QTemporaryDir proc;
    QDir(proc.path()).mkpath("1234");
    QDir(proc.path()).mkpath("self");
    QFile f(proc.path() + "/1234/comm");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(comm.toUtf8() + "\n");
    f.close();
    QCOMPARE(platform::isProcessRunningIn(proc.path(), "EXCEL.EXE"), excelRuns);
}

void TstServices::upperAsciiLeavesOtherLetters() {
    QCOMPARE(platform::upperAscii("host-a"), QStringLiteral("HOST-A"));
    QCOMPARE(platform::upperAscii("äb观"), QStringLiteral("äB观"));
    QVERIFY(platform::computerName().size() <= 15);
}

QTEST_GUILESS_MAIN(TstServices)
#include "tst_services.moc"
