// The rules of the exchange that need no archive: the empty-slot list, the export's checks and
// archive name, and the manifest checks of the import.
#include "exchange/emptyslots.h"
#include "exchange/exchangecontext.h"
#include "exchange/manifest.h"
#include "exchange/monthexport.h"
#include "platform/inifile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using observation::TaskWindow;

// Table-driven tests of the exchange rules that work on plain values and, for the manifest, on one
// file written to a temporary folder; each *_data slot fills the rows its namesake fetches.
class TestExchangeRules : public QObject {
    Q_OBJECT
private slots:
    void emptySlots_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("endSlot");
        QTest::addColumn<QStringList>("filledOut"); // points without records
        // The expected list: each empty slot s of a day appears as "date， (s-1)~s； " with
        // two-digit hours, so slot 5 gives 04~05 and slot 24 gives 23~24.
        QTest::addColumn<QString>("list");
        // The window runs from 2006-05-01 slot 3 to 2006-05-02 slot 2, and the empty slots 5 and
        // 24 of the first day and slot 1 of the next fall inside it; a \r goes before slot 5 and
        // before slot 1 of the later day, but not before slot 24.
        QTest::newRow("a day from slot 3")
            << "2006-05-01" << 3 << "2006-05-02" << 2
            << QStringList({"2006-05-01/5", "2006-05-01/24", "2006-05-02/1"})
            << "\r2006-05-01， 04~05； 2006-05-01， 23~24； \r2006-05-02， 00~01； ";
        QTest::newRow("every slot filled")
            << "2006-05-01" << 1 << "2006-05-01" << 24 << QStringList() << "";
        // Slot 9 starts a line of its own even as the first slot of the window, so the list opens
        // with \r.
        QTest::newRow("the start slot of a later line")
            << "2006-05-01" << 9 << "2006-05-02" << 8 << QStringList({"2006-05-01/9"})
            << "\r2006-05-01， 08~09； ";
        // Slot 1 of the start day, unlike slot 1 of a later day, gets no \r before it.
        QTest::newRow("slot 1 of the start day has no break")
            << "2006-05-01" << 1 << "2006-05-01" << 24
            << QStringList({"2006-05-01/1", "2006-05-01/2"})
            << "2006-05-01， 00~01； 2006-05-01， 01~02； ";
        // A window whose end precedes its start yields an empty list.
        QTest::newRow("end before start")
            << "2006-05-02" << 1 << "2006-05-01" << 24 << QStringList({"2006-05-01/1"}) << "";
    }

    void emptySlots() {
        QFETCH(QString, start);
        QFETCH(int, startSlot);
        QFETCH(QString, end);
        QFETCH(int, endSlot);
        QFETCH(QStringList, filledOut);
        QFETCH(QString, list);
        const TaskWindow w{start, startSlot, end, endSlot};
        exchange::FilledSlots filled;
        // Marks every slot of 2006-04-30 through 2006-05-03 filled except the listed points, so
        // the days around each window hold no empty slot; filledOut names points as the date text,
        // '/', and the slot number.
        for (QDate d = QDate(2006, 4, 30); d <= QDate(2006, 5, 3); d = d.addDays(1))
            for (int s = 1; s <= 24; ++s)
                if (!filledOut.contains(observation::dateText(d) + u'/' + QString::number(s)))
                    filled.insert({observation::dateText(d), s});
        // As the rows show, a slot is listed only when it lies inside the window and is missing
        // from the filled set.
        QCOMPARE(exchange::emptySlotList(w, filled), list);
    }

    void question() {
        // The question puts the section name and a colon first, then the task's start date in the
        // sentence, then the list as given after two \r, then the closing question on a line of
        // its own.
        QCOMPARE(exchange::emptySlotQuestion("甲", "2006-05-01", "\rL； "),
                 QStringLiteral("甲：\r以 2006-05-01 起始日期开始的观测任务中存在以下数据为空的观测"
                                "时段：\r\rL； \r您是否确定导出观测结果？"));
    }

    void exportChecks_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("monthAfter");
        // Year and month are strings as typed; monthAfter is the month the check leaves in the
        // choice.
        QTest::newRow("ok") << "2006"
                            << "05" << true << ""
                            << "05";
        // A one-digit month is padded to two digits: "5" becomes "05".
        QTest::newRow("one digit month") << "2006"
                                         << "5" << true << ""
                                         << "05";
        QTest::newRow("month 13") << "2006"
                                  << "13" << true << exchange::kMonthMessage << "13";
        QTest::newRow("month 00") << "2006"
                                  << "00" << true << exchange::kMonthMessage << "00";
        QTest::newRow("empty month") << "2006"
                                     << "" << true << exchange::kMonthMessage << "";
        // Years 2005 through 3000 pass, while 2004 and 3001 are refused, as is a two-digit year.
        QTest::newRow("year 2004") << "2004"
                                   << "05" << true << exchange::kYearMessage << "05";
        QTest::newRow("year 2005") << "2005"
                                   << "05" << true << ""
                                   << "05";
        QTest::newRow("year 3000") << "3000"
                                   << "05" << true << ""
                                   << "05";
        QTest::newRow("year 3001") << "3001"
                                   << "05" << true << exchange::kYearMessage << "05";
        QTest::newRow("short year") << "21"
                                    << "05" << true << exchange::kYearMessage << "05";
        // With nothing chosen even a valid date fails. In the loop after this row, a one-character
        // pasted month such as "%" is refused yet comes back as "0%", so padding does not wait for
        // the digit check; longer ones like " 1" or "012" stay as typed.
        QTest::newRow("nothing chosen") << "2006"
                                        << "05" << false << exchange::kNothingChosenMessage << "05";
        // Only one or two digits: pasted text passed the comparison as text.
        for (const char* month : {"1%", "0_", "0a", "1-", "1 ", " 1", "%", "_", "+1", "012"})
            QTest::newRow(qPrintable(QStringLiteral("month \"%1\"").arg(month)))
                << "2006" << month << true << exchange::kMonthMessage
                << (QString::fromLatin1(month).size() == 1 ? "0" : "") + QString::fromLatin1(month);
        QTest::newRow("month 1") << "2006"
                                 << "1" << true << ""
                                 << "01";
        QTest::newRow("month 12") << "2006"
                                  << "12" << true << ""
                                  << "12";
    }

    void exportRefusesANameTheManifestCannotCarry_data() {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("refused"); // empty when the export may go on
        // Names GBK can encode pass, Latin letters and spaces included; each later row holds a
        // name the check rejects.
        QTest::newRow("GBK names") << QStringList{"甲断面", "Wuhan 武汉"} << "";
        QTest::newRow("CJK extension A") << QStringList{"甲断面", "\u48ba口断面"} << "\u48ba口断面";
        // The refusal names the offending section whether it comes first or second in the list.
        QTest::newRow("Hangul first") << QStringList{"한강", "甲断面"} << "한강";
        QTest::newRow("zero-width space") << QStringList{"\u200b"} << "\u200b";
    }

    void exportRefusesANameTheManifestCannotCarry() {
        QFETCH(QStringList, sections);
        QFETCH(QString, refused);
        // Year and month are valid here, so only a section name can bring a message.
        exchange::ExportChoice choice{sections, false, "2006", "05"};
        const QString message = exchange::checkExportChoice(choice);
        if (refused.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        // Only the start of the message is checked; the reason after the colon is not.
        QVERIFY2(
            message.startsWith(QStringLiteral("断面“%1”的名称不能用于上报数据：").arg(refused)),
            qPrintable(message));
    }

    void exportChecks() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(bool, chosen);
        QFETCH(QString, message);
        QFETCH(QString, monthAfter);
        // One section named 甲 when chosen, none otherwise; the check may rewrite choice.month,
        // which the last comparison reads back.
        exchange::ExportChoice choice{chosen ? QStringList{"甲"} : QStringList{}, false, year,
                                      month};
        QCOMPARE(exchange::checkExportChoice(choice), message);
        QCOMPARE(choice.month, monthAfter);
    }

    void archivePath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        // The .zip suffix is added unless the path already ends in it, in any case; another
        // extension stays and gets .zip after it.
        QTest::newRow("bare") << "/d/x"
                              << "/d/x.zip";
        QTest::newRow("with extension") << "/d/x.zip"
                                        << "/d/x.zip";
        QTest::newRow("upper case") << "/d/x.ZIP"
                                    << "/d/x.ZIP";
        QTest::newRow("other extension") << "/d/x.rar"
                                         << "/d/x.rar.zip";
    }

    void archivePath() {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(exchange::archivePathFor(chosen), path);
    }

    void manifestChecks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("names"); // empty with `refused`
        QTest::addColumn<bool>("refused");
        // The [all] section every row with it shares: the count of numbered sections, a generation
        // time, and the month 2006-05 that accepted rows must report.
        const QString tail = "[all]\ncount=%1\n生成时间 =2006-06-01 10:00:00\ndate=2006-05\n";
        // The archive's entries: the manifest, a section database and the summary database.
        const QStringList two = {"SetUp.ini", "甲.mdb", "zhtj.mdb"};
        QTest::newRow("two entries") << "[1]\n文件名=甲\n[2]\n文件名=zhtj\n" + tail.arg(2) << two
                                     << QStringList({"甲", "zhtj"}) << false;
        // Entry names match the manifest case-insensitively.
        QTest::newRow("member in another case")
            << "[1]\n文件名=甲\n[2]\n文件名=zhtj\n" + tail.arg(2)
            << QStringList({"setup.INI", "甲.MDB", "zhtj.mdb"}) << QStringList({"甲", "zhtj"})
            << false;
        // A count of 0 with no numbered sections is accepted and yields no names.
        QTest::newRow("count 0") << tail.arg(0) << QStringList({"SetUp.ini"}) << QStringList()
                                 << false;
        // Without a SetUp.ini entry nothing is written to the folder, and the read is refused.
        QTest::newRow("no manifest") << "" << QStringList({"甲.mdb"}) << QStringList() << true;
        QTest::newRow("huge count")
            << "[1]\n文件名=甲\n" + tail.arg(1000000) << two << QStringList() << true;
        QTest::newRow("count abc")
            << "[1]\n文件名=甲\n" + tail.arg("abc") << two << QStringList() << true;
        QTest::newRow("negative count") << tail.arg(-1) << two << QStringList() << true;
        // Each named section needs a .mdb entry; 丙.txt does not serve.
        QTest::newRow("missing member")
            << "[1]\n文件名=丙\n" + tail.arg(1) << QStringList({"SetUp.ini", "丙.txt"})
            << QStringList() << true;
        // What the manifest does not name is left alone, as the export's intermediate copies
        // in an archive of the whole working folder.
        QTest::newRow("unnamed member")
            << "[1]\n文件名=甲\n" + tail.arg(1) << two << QStringList({"甲"}) << false;
        // Entries beyond the named ones, a .zip among them, are ignored.
        QTest::newRow("the working folder packed whole")
            << "[1]\n文件名=甲\n[2]\n文件名=zhtj\n" + tail.arg(2)
            << QStringList(
                   {"SetUp.ini", "甲.mdb", "甲200605.mdb", "zhtj1.mdb", "zhtj.mdb", "x.zip"})
            << QStringList({"甲", "zhtj"}) << false;
        // This text has a one-digit month and no generation-time line, and is refused.
        QTest::newRow("bad date") << "[1]\n文件名=甲\n[all]\ncount=1\ndate=2006-5\n"
                                  << QStringList({"SetUp.ini", "甲.mdb"}) << QStringList() << true;
        // zhtj is accepted in lower case in the rows above, but ZHTJ is refused.
        QTest::newRow("summary in capitals")
            << "[1]\n文件名=ZHTJ\n" + tail.arg(1) << QStringList({"SetUp.ini", "ZHTJ.mdb"})
            << QStringList() << true;
        // A name listed twice is refused even though the count matches the sections.
        QTest::newRow("name twice")
            << "[1]\n文件名=甲\n[2]\n文件名=甲\n" + tail.arg(2) << two << QStringList() << true;
        // Received sections keep to the name rule of the setup and the rename.
        const QString longName(247, 'x');
        // Each of these is refused: path separators, a drive colon, a leading dot, an empty name,
        // '*', a quote, ';' and '..'.
        for (const char* bad :
             {"../x", "a/b", "a\\b", "C:x", ".hidden", "", "断面*\"1", "a;b", "a..b"})
            QTest::newRow(qPrintable(QStringLiteral("name %1").arg(bad)))
                << "[1]\n文件名=" + QString::fromUtf8(bad) + "\n" + tail.arg(1)
                << QStringList({"SetUp.ini", QString::fromUtf8(bad) + ".mdb"}) << QStringList()
                << true;
        // A name of 247 characters is refused though every character is a plain letter.
        QTest::newRow("name of 247 characters")
            << "[1]\n文件名=" + longName + "\n" + tail.arg(1)
            << QStringList({"SetUp.ini", longName + ".mdb"}) << QStringList() << true;
    }

    void manifestChecks() {
        QFETCH(QString, text);
        QFETCH(QStringList, members);
        QFETCH(QStringList, names);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // Only SetUp.ini is written, encoded as GBK, under the member's own spelling, and every
        // row holding it lists it first. The .mdb entries are never created, so readManifest
        // checks them against members, not against the folder.
        if (members.contains("SetUp.ini", Qt::CaseInsensitive)) {
            QFile f(folder + members.first());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QStringEncoder gbk("GBK");
            f.write(gbk.encode(text));
        }
        // Refused rows expect exchange::ExchangeError and compare nothing else.
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(exchange::ExchangeError,
                                     exchange::readManifest(folder, members));
            return;
        }
        const exchange::Manifest m = exchange::readManifest(folder, members);
        QCOMPARE(m.names, names);
        // Every accepted row's text carries date=2006-05.
        QCOMPARE(m.date, QStringLiteral("2006-05"));
    }
};

// Runs the tests with a QCoreApplication, since none of them needs widgets.
QTEST_GUILESS_MAIN(TestExchangeRules)
#include "tst_exchangerules.moc"
