// The GBK INI reader and writer of the exchange manifest.
#include "platform/inifile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using platform::IniFile;

// Qt Test runs each private slot as one test; a slot ending in _data supplies the rows for the
// slot of the same name without it, which reads them with QFETCH.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // The writer keeps every key exactly as given, including the trailing blank in "生成时间 ", writes
    // the sections in the order they were first set, and ends every line with CRLF; the whole
    // output is compared byte for byte against the GBK encoding of that text.
    void writesGbkWithTheKeysAsGiven() {
        IniFile ini;
        ini.setValue("1", "文件名", "港区");
        ini.setValue("all", "count", "1");
        ini.setValue("all", "生成时间 ", "2006-05-31 10:00:00");
        QStringEncoder gbk("GBK");
        const QByteArray expected = gbk.encode(QStringLiteral(
            "[1]\r\n文件名=港区\r\n[all]\r\ncount=1\r\n生成时间 =2006-05-31 10:00:00\r\n"));
        QCOMPARE(ini.toBytes(), expected);
        QVERIFY(expected.contains("\xce\xc4\xbc\xfe\xc3\xfb=")); // 文件名= in GBK
    }

    void savesAndLoads() {
        QTemporaryDir dir;
        IniFile ini;
        ini.setValue("1", "文件名", "长江 一号");
        QVERIFY(ini.save(dir.filePath("SetUp.ini")));
        IniFile back;
        QVERIFY(back.load(dir.filePath("SetUp.ini")));
        QCOMPARE(back.value("1", "文件名"), QStringLiteral("长江 一号"));
        // A failed load returns false and also drops what the earlier load held, so the value read
        // before is gone, as the next line checks.
        QVERIFY(!back.load(dir.filePath("missing.ini")));
        QCOMPARE(back.value("1", "文件名"), QString());
    }

    // Each row gives the file text, the section and key to look up, the expected text and the
    // expected integer; a missing or non-numeric value reads as an empty text and 0.
    void readsLeniently_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("number");
        QTest::newRow("exact") << "[all]\ncount=3\n"
                               << "all"
                               << "count"
                               << "3" << 3;
        // Section and key names match whatever their letter case, and CRLF line ends read the same
        // as LF.
        QTest::newRow("letter case") << "[ALL]\r\nCount=3\r\n"
                                     << "all"
                                     << "COUNT"
                                     << "3" << 3;
        // Blanks inside the brackets and around the key and the value are dropped when reading.
        QTest::newRow("blanks around") << "[ all ]\n  count  =  3  \n"
                                       << "all"
                                       << "count"
                                       << "3" << 3;
        // Because blanks around a key are trimmed, the key written with a trailing blank is found
        // without it; its value "x" is no number, so integer() gives 0.
        QTest::newRow("key with a trailing blank") << "[all]\n生成时间 =x\n"
                                                   << "all"
                                                   << "生成时间"
                                                   << "x" << 0;
        QTest::newRow("missing key") << "[all]\ndate=2006-05\n"
                                     << "all"
                                     << "count"
                                     << "" << 0;
        QTest::newRow("missing section") << "[1]\ncount=5\n"
                                         << "all"
                                         << "count"
                                         << "" << 0;
        QTest::newRow("not a number") << "[all]\ncount=abc\n"
                                      << "all"
                                      << "count"
                                      << "abc" << 0;
        // When a key appears twice in one section, the first one wins.
        QTest::newRow("first of two") << "[all]\ncount=1\ncount=2\n"
                                      << "all"
                                      << "count"
                                      << "1" << 1;
        // A key before any section header belongs to no section, so it is not found under "all"
        // even though that section follows.
        QTest::newRow("key before any section") << "count=1\n[all]\n"
                                                << "all"
                                                << "count"
                                                << "" << 0;
    }

    void readsLeniently() {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, number);
        QStringEncoder gbk("GBK");
        // fromBytes takes GBK bytes, so each row's text is encoded first, just as a file on disk
        // would hold it.
        const IniFile ini = IniFile::fromBytes(gbk.encode(text));
        QCOMPARE(ini.value(section, key), value);
        QCOMPARE(ini.integer(section, key), number);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
