// Archives that must never damage the office: each is refused with a message, nothing lands
// outside the working folder and every local database keeps its bytes.
#include "archivefixture.h"
#include "exchange/monthexport.h"
#include "exchange/monthimport.h"
#include "exchangefixture.h"
#include "observation/overlapcheck.h"
#include "platform/archive.h"
#include "reports/surveystore.h"
#include "reports/surveytables.h"
#include "scriptedprompt.h"
#include "statistics/statisticsengine.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QStringEncoder>
#include <QTest>
#include <csignal>
#include <functional>
#include <limits>
#include <sys/resource.h>

using testing::RawMember;
using testing::Station;

// These declarations let QTest data columns hold the types; hostileReceivedSection's rows carry
// their expected ImportEnd as a column.
Q_DECLARE_METATYPE(std::function<QString()>)
Q_DECLARE_METATYPE(exchange::ImportEnd)

namespace {
const QString kA = QStringLiteral("甲断面");
// The message prefix for a received database that cannot be used. Rows that expect it leave the
// cause empty, so only this prefix is checked and no second line is required.
const QString kDbMessage = QStringLiteral("收到的数据文件");

// Empty bytes when the file cannot be opened; initTestCase checks for exactly that.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records and the survey tables rebuilt without column types, as a foreign file may hold
// them, so that any value fits any column.
const QStringList kUntypedRecords = {
    "create table q as select * from t_qvclgcb", "drop table t_qvclgcb",
    "create table t_qvclgcb (sn integer primary key, gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
    "weather, wind, gcff, hlbh, czsj)",
    "insert into t_qvclgcb select * from q", "drop table q"};
// The task table recreated empty and without types, so that the one task inserted after it can
// carry text or a real where the program expects whole numbers.
const QStringList kUntypedTasks = {
    "drop table t_gcdatetime",
    "create table t_gcdatetime (gctable, StartDate, StartTime, EndDate, EndTime, tjDate)"};
// The survey table recreated empty and without types; each test inserts its own rows after it.
const QStringList kUntypedSurvey = {
    "drop table jtzhtj",
    "create table jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, lxsnhsjys, jxsyh, jxsnh, jxsnhsjys, "
    "gcrysl, gcjlsbsl, njftrje, dwfzr, tjfzr, tbr, lxdh, ifhs, ifYS)"};
// One received record of the month copy (its last slot) changed.
QString lastRecordSet(const QString& assignment) {
    // Targets the record with the highest sn, which is the last one the fixture inserted.
    return QStringLiteral("update t_qvclgcb set %1 where sn = (select max(sn) from t_qvclgcb)")
        .arg(assignment);
}

// Writes the manifest in the layout the import reads: one numbered section per name, then an [all]
// section with the count text and the month, encoded as GBK. The count is passed as text so that
// rows can give a wrong or non-numeric count. For example, names {kA, "zhtj"} with count 3 declare
// one file more than the manifest lists.
QByteArray manifest(const QStringList& names, const QString& count) {
    QString text;
    for (int i = 0; i < names.size(); ++i)
        text += QStringLiteral("[%1]\r\n文件名=%2\r\n").arg(i + 1).arg(names[i]);
    text += QStringLiteral("[all]\r\ncount=%1\r\n生成时间 =2006-06-01 10:00:00\r\ndate=2006-05\r\n")
                .arg(count);
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}
} // namespace

// Archives, files and altered copies are written under m_dir. Each test function builds its own
// office Station, so the rows do not share databases.
class TestExchangeHostile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_section; // a good month copy of 甲断面
    // The good archive's summary database and, on the next line, its manifest, both unpacked once
    // from the export in initTestCase.
    QByteArray m_summary;
    QByteArray m_goodManifest;
    QString m_goodArchive;
    // Numbers every file written under m_dir, so no two rows share a path even when their contents
    // are the same.
    int m_serial = 0;

    // Writes the members exactly as given, with no check by the export, encrypted with the
    // exchange password by the named method. An empty method writes them unencrypted, which the
    // "unencrypted" row relies on.
    QString raw(const QList<RawMember>& members, const QString& encryption = "aes256") {
        const QString path = m_dir.filePath(QStringLiteral("h%1.zip").arg(++m_serial));
        testing::writeRawZip(path, members, testing::kExchangePassword, encryption);
        return path;
    }
    // A file of the given bytes, under a fresh name with the extension.
    QString bytes(const QByteArray& data, const QString& extension = QStringLiteral("zip")) {
        const QString path =
            m_dir.filePath(QStringLiteral("b%1.%2").arg(++m_serial).arg(extension));
        QFile f(path);
        // A short write ends the whole test run, since a row built on half-written bytes would
        // test something other than its name.
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // A good copy with statements run on it.
    QByteArray altered(const QByteArray& copy, const QStringList& statements) {
        // The copy goes to its own file and is changed through a connection that is closed when
        // the inner block ends. It is read back only after that, so the returned bytes include
        // every statement's change.
        const QString path = bytes(copy, QStringLiteral("mdb"));
        {
            platform::DbConnection db(QStringLiteral("alter"));
            db.pointAt(path);
            for (const QString& sql : statements)
                db.exec(sql);
        }
        return readFile(path);
    }
    QByteArray alteredSection(const QString& sql) { return altered(m_section, {sql}); }

private slots:
    // One station exports a month holding one filled one-day task. The archive is kept whole for
    // the truncation, working-folder and accepted rows, and its three members are unpacked once so
    // that later rows can reassemble or alter them.
    void initTestCase() {
        testing::PromptScope prompt;
        Station station;
        station.addSection(kA);
        station.addTask(kA, QDate(2006, 5, 1), 3, 1);
        m_goodArchive = m_dir.filePath("good.zip");
        QCOMPARE(station.exportMonth({{kA}, true, "2006", "05"}, m_goodArchive),
                 exchange::ExportEnd::Done);
        const QString parts = m_dir.filePath("parts");
        QDir().mkpath(parts);
        platform::extractProtectedZip(m_goodArchive, testing::kExchangePassword, parts);
        m_section = readFile(parts + "/" + kA + ".mdb");
        m_summary = readFile(parts + "/zhtj.mdb");
        m_goodManifest = readFile(parts + "/SetUp.ini");
        QVERIFY(!m_section.isEmpty() && !m_summary.isEmpty() && !m_goodManifest.isEmpty());
    }

    // Each row pairs an archive with the first line the prompt must start with. Archive faults
    // also give a cause that the second line must contain; database faults leave the cause empty.
    void refused_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause"); // on a line of its own, naming the archive
        const QString faulty = exchange::kFaultyArchiveMessage;
        const QByteArray whole = readFile(m_goodArchive);
        // The three good members in their usual order, with only the manifest swapped; most rows
        // change just one thing from this.
        const auto good = [&](const QByteArray& manifestBytes) {
            return QList<RawMember>{{"QvTemp/zhtj.mdb", m_summary},
                                    {"QvTemp/" + kA + ".mdb", m_section},
                                    {"QvTemp/SetUp.ini", manifestBytes}};
        };
        {
            // A second station exports under another password; the import tries the usual one, so
            // the archive cannot be opened.
            Station other;
            other.addSection(kA);
            const QString path = m_dir.filePath("other.zip");
            QCOMPARE(other.exportMonth({{}, true, "2006", "05"}, path, "another password"),
                     exchange::ExportEnd::Done);
            QTest::newRow("wrong password")
                << path << faulty << QStringLiteral("内容已损坏，或者密码不对");
        }
        // Two thirds of the good archive, so the records at the archive's end are gone.
        QTest::newRow("truncated") << bytes(whole.left(whole.size() * 2 / 3)) << faulty
                                   << QStringLiteral("不是完整的压缩包");
        // Only the last 12 bytes are cut, fewer than the 22 bytes a zip end record takes at its
        // shortest, so the cut falls inside that record.
        QTest::newRow("cut inside the end record")
            << bytes(whole.left(whole.size() - 12)) << faulty << QStringLiteral("不是完整的压缩包");
        // The good members written with no encryption at all.
        QTest::newRow("unencrypted")
            << raw(good(m_goodManifest), "") << faulty << QStringLiteral("压缩包中有未加密的文件");
        // A database file given where an archive is expected.
        QTest::newRow("not a zip") << bytes(m_section) << faulty << QStringLiteral("不是ZIP压缩包");
        QTest::newRow("a text file")
            << bytes(QStringLiteral("[all]\r\ncount=1\r\n").toUtf8(), QStringLiteral("txt"))
            << faulty << QStringLiteral("不是ZIP压缩包");
        QTest::newRow("a 7z archive")
            << bytes(QByteArray("7z\xbc\xaf\x27\x1c\x00\x04", 8) + m_section, "7z") << faulty
            << QStringLiteral("不是ZIP压缩包");
        // mid(0, 2) keeps the summary and the section but drops the manifest.
        QTest::newRow("no manifest") << raw(good(m_goodManifest).mid(0, 2)) << faulty
                                     << QStringLiteral("压缩包中没有清单文件");
        // The manifest names one section while the archive holds another; the cause names the
        // missing member with .mdb added.
        QTest::newRow("names a missing member")
            << raw({{"QvTemp/丁.mdb", m_section}, {"QvTemp/SetUp.ini", manifest({"丙"}, "1")}})
            << faulty << QStringLiteral("压缩包中缺少文件“丙.mdb”");
        // The count is right for the names; one of them is missing.
        QTest::newRow("names a missing member beside a present one")
            << raw({{"QvTemp/" + kA + ".mdb", m_section},
                    {"QvTemp/SetUp.ini", manifest({kA, "丙"}, "2")}})
            << faulty << QStringLiteral("压缩包中缺少文件“丙.mdb”");
        // Two names with count 3, then an absurd count and a non-number; the cause quotes the
        // count text back as given.
        QTest::newRow("count past its entries") << raw(good(manifest({kA, "zhtj"}, "3"))) << faulty
                                                << QStringLiteral("清单中的文件个数“3”有误");
        QTest::newRow("count 1000000") << raw(good(manifest({kA, "zhtj"}, "1000000"))) << faulty
                                       << QStringLiteral("清单中的文件个数“1000000”有误");
        QTest::newRow("count abc") << raw(good(manifest({kA, "zhtj"}, "abc"))) << faulty
                                   << QStringLiteral("清单中的文件个数“abc”有误");
        // Member names with parent steps or an absolute path. "a/../../x" climbs out of its folder
        // only once its second step is applied.
        QTest::newRow("climbing member")
            << raw({{"../x.mdb", m_section}, {"QvTemp/SetUp.ini", manifest({"x"}, "1")}}) << faulty
            << QStringLiteral("压缩包中有不可用的文件名");
        QTest::newRow("absolute member")
            << raw({{"/abs/x.mdb", m_section}, {"QvTemp/SetUp.ini", manifest({"x"}, "1")}})
            << faulty << QStringLiteral("压缩包中有不可用的文件名");
        QTest::newRow("climbing later")
            << raw({{"a/../../x", m_section}, {"QvTemp/SetUp.ini", manifest({"x"}, "1")}}) << faulty
            << QStringLiteral("压缩包中有不可用的文件名");
        // A member stored as a link whose target is a system path, written as a link by the raw
        // writer.
        QTest::newRow("symlink member")
            << raw({{"QvTemp/" + kA + ".mdb", "/etc/passwd", RawMember::Link},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << faulty << QStringLiteral("压缩包中有链接或设备文件");
        // The encrypted member's content is only a path. Its Unix mode is set afterwards so that
        // it reads as a link, and the row expects the link to be found from the mode.
        QTest::newRow("encrypted symlink member") << [&] {
            const QString path = raw(
                {{"QvTemp/" + kA + ".mdb", "/etc/passwd"}, {"QvTemp/SetUp.ini", m_goodManifest}});
            testing::setUnixMode(path, "QvTemp/" + kA + ".mdb", 0120777);
            return path;
        }() << faulty << QStringLiteral("压缩包中有链接或设备文件");
        // The member itself is well named; only the manifest's entry has a separator in it.
        QTest::newRow("manifest name with a separator")
            << raw({{"QvTemp/x.mdb", m_section}, {"QvTemp/SetUp.ini", manifest({"../x"}, "1")}})
            << faulty << QStringLiteral("清单中的文件名“../x”不能使用");
        // From this row on, the archive itself is sound and a received database is at fault, so
        // the prompt is the database message with no cause line.
        QTest::newRow("received file is not SQLite")
            << raw({{"QvTemp/" + kA + ".mdb", QByteArray(8192, 'x')},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        QTest::newRow("received file without records")
            << raw({{"QvTemp/" + kA + ".mdb", alteredSection("drop table t_qvclgcb")},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        // The trigger would delete every record when a task row is inserted into the received
        // file. The row expects the file refused instead.
        QTest::newRow("received file with a trigger")
            << raw({{"QvTemp/" + kA + ".mdb",
                     alteredSection("create trigger t after insert on t_gcdatetime begin delete "
                                    "from t_qvclgcb; end")},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        // Replaces the record view by a table of the same name that counts each record as ten.
        QTest::newRow("received file with a table for its record view")
            << raw({{"QvTemp/" + kA + ".mdb",
                     altered(m_section, {"drop view t_qvclgcbTJ",
                                         "create table t_qvclgcbTJ as select gcrq, sddm, hxmc, "
                                         "cxdm, cddm, 1.0 as cdstd, 10 as 记录数 from t_qvclgcb"})},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        // The program's own record view needs each length class's factor.
        QTest::newRow("received length classes without factors")
            << raw({{"QvTemp/" + kA + ".mdb",
                     altered(m_section,
                             {"create table c as select cddm, cdfw, cdlx from tc_cbcd",
                              "drop table tc_cbcd", "create table tc_cbcd as select * from c"})},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        // Days set to -1 on the one received task.
        QTest::newRow("received task of negative length")
            << raw({{"QvTemp/" + kA + ".mdb",
                     alteredSection("update t_gcdatetime set tjDate = -1")},
                    {"QvTemp/SetUp.ini", manifest({kA}, "1")}})
            << kDbMessage << QString();
        // The section's month copy sent under the summary's name.
        QTest::newRow("summary file that is a section")
            << raw({{"QvTemp/zhtj.mdb", m_section}, {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}})
            << kDbMessage << QString();
        // The summary is listed first and is sound, but the section after it is not. The whole
        // archive is still refused, and refused's snapshot check shows the summary did not merge
        // either.
        QTest::newRow("a good entry before a bad one")
            << raw({{"QvTemp/zhtj.mdb", m_summary},
                    {"QvTemp/" + kA + ".mdb", QByteArray(8192, 'x')},
                    {"QvTemp/SetUp.ini", manifest({"zhtj", kA}, "2")}})
            << kDbMessage << QString();
        // 3 MiB of zeros after the summary, over the 2 MiB member bound that refused sets.
        QTest::newRow("too large")
            << raw({{"QvTemp/zhtj.mdb", m_summary + QByteArray(3 << 20, '\0')},
                    {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}})
            << faulty << QStringLiteral("过大");
        // Each member's header declares 1000 MiB while its content stays small, so the declared
        // size alone must exceed the bound.
        QTest::newRow("declared sizes over the bound") << [&] {
            const QString path = raw(good(m_goodManifest));
            testing::declareSize(path, "QvTemp/zhtj.mdb", 1000u << 20);
            testing::declareSize(path, "QvTemp/" + kA + ".mdb", 1000u << 20);
            return path;
        }() << faulty << QStringLiteral("过大");
        // The older zip encryption, which has a cause of its own.
        QTest::newRow("ZipCrypto") << raw(good(m_goodManifest), "zipcrypt") << faulty
                                   << QStringLiteral("不安全的旧式加密");
        // Three one-byte members each declare 1900 KiB, 5700 KiB in all. Each size stays under the
        // 2 MiB member bound, so only the ratio of unpacked to packed size is left to refuse them.
        QTest::newRow("out of proportion") << [&] {
            const QList<RawMember> members = {{"QvTemp/zhtj.mdb", "x"},
                                              {"QvTemp/" + kA + ".mdb", "x"},
                                              {"QvTemp/SetUp.ini", m_goodManifest}};
            const QString path = raw(members);
            for (const RawMember& m : members)
                testing::declareSize(path, m.name, 1900u << 10);
            return path;
        }() << faulty << QStringLiteral("解压后的大小与压缩包不相称");
        // A member the manifest does not name is still held to the size bound.
        QTest::newRow("an unnamed member too large")
            << raw(good(m_goodManifest) +
                   QList<RawMember>{{"QvTemp/other.mdb", QByteArray(3 << 20, '\0')}})
            << faulty << QStringLiteral("过大");
    }

    // Every row must end Faulty with exactly one prompt and leave every file of the office byte
    // for byte as it was. The office holds a section and an April task, so the received files have
    // local data to disturb.
    void refused() {
        QFETCH(QString, archive);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        testing::PromptScope prompt;
        Station office;
        office.addSection(kA);
        office.addTask(kA, QDate(2006, 4, 1), 1, 1);
        const auto before = office.snapshot();
        exchange::ExchangeContext c = office.context();
        // A 2 MiB member bound and a 1 MiB expansion floor, matched to the "too large" and "out of
        // proportion" rows built above.
        c.limits.maxMemberBytes = 2 << 20;
        c.limits.expansionFloorBytes = 1 << 20;
        // Faulty is the end for a bad archive or received file, as opposed to Failed, which the
        // working-folder tests expect for local trouble.
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Faulty);
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY2(prompt->last().startsWith(message), qPrintable(prompt->last()));
        // For an archive fault the prompt is exactly two lines: the fixed message, then a line
        // that starts with the quoted archive path and holds the cause.
        if (!cause.isEmpty()) {
            const QStringList lines = prompt->last().split(u'\n');
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], message);
            QVERIFY2(lines[1].startsWith(QStringLiteral("压缩包“%1”").arg(archive)),
                     qPrintable(lines[1]));
            QVERIFY2(lines[1].contains(cause), qPrintable(lines[1]));
        }
        QCOMPARE(office.snapshot(), before);
        // Whatever the import extracted is gone again.
        QCOMPARE(testing::filesBelow(office.work.path()), QStringList());
    }

    // Rows that differ from the good archive yet must be taken: AES-128 instead of AES-256, a
    // leading folder entry, and the good archive placed inside the working folder itself.
    void accepted_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("inWorkFolder");
        const QList<RawMember> members = {{"QvTemp/zhtj.mdb", m_summary},
                                          {"QvTemp/" + kA + ".mdb", m_section},
                                          {"QvTemp/SetUp.ini", m_goodManifest}};
        QTest::newRow("AES-128") << raw(members, "aes128") << false;
        QTest::newRow("folder entry")
            << raw(QList<RawMember>{{"QvTemp/", {}, RawMember::Folder}} + members) << false;
        QTest::newRow("inside the working folder") << m_goodArchive << true;
    }

    // An empty office gains the section whole, with one registry row and the 24 records of the
    // one-day task, and no prompt is shown.
    void accepted() {
        QFETCH(QString, archive);
        QFETCH(bool, inWorkFolder);
        testing::PromptScope prompt;
        Station office;
        QString chosen = archive;
        // The copy sits in the working folder that the import prepares, so the byte check at the
        // end shows that preparing the folder leaves the chosen archive alone.
        if (inWorkFolder) {
            QDir().mkpath(office.workFolder());
            chosen = office.workFolder() + "received.zip";
            QVERIFY(QFile::copy(archive, chosen));
        }
        const QByteArray bytes = readFile(chosen);
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, chosen), exchange::ImportEnd::Finished);
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(office.rows("Data.dll", "select gcdm from tc_gcdm"), QStringList({kA}));
        QCOMPARE(office.count(kA + ".mdb", "select count(*) from t_qvclgcb"), 24);
        // The archive the user chose is never deleted.
        QCOMPARE(readFile(chosen), bytes);
    }

    void aWorkingFolderThatCannotBePrepared_data() {
        QTest::addColumn<QString>("folder"); // below the station's working area; absolute as is
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a file in its place") << "QvTemp/" << true << "路径中有一项不是文件夹";
        QTest::newRow("no parent folder") << "gone/QvTemp/" << false << "文件或文件夹不存在";
        // Files that even the superuser cannot delete.
        QTest::newRow("files that cannot be deleted")
            << "/proc/self/fdinfo/" << false << "没有读写权限";
    }

    void aWorkingFolderThatCannotBePrepared() {
        QFETCH(QString, folder);
        QFETCH(bool, fileInItsPlace);
        QFETCH(QString, cause);
        testing::PromptScope prompt;
        Station office;
        exchange::ExchangeContext c = office.context();
        // Relative rows land under the station's temporary area; the absolute row is used exactly
        // as written.
        c.workFolder = folder.startsWith(u'/') ? folder : office.work.filePath(folder);
        if (fileInItsPlace) {
            // chopped(1) drops the trailing slash, so the file takes the working folder's own
            // name.
            QFile file(c.workFolder.chopped(1));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const auto before = office.snapshot();
        // The archive itself is good, so the end is Failed rather than Faulty, and the one message
        // names the folder and its cause.
        QCOMPARE(exchange::runImport(c, m_goodArchive), exchange::ImportEnd::Failed);
        QCOMPARE(prompt->texts(),
                 QStringList({QStringLiteral("无法准备数据交换文件夹“%1”：%2，无法完成数据导入!")
                                  .arg(c.workFolder, cause)}));
        QCOMPARE(office.snapshot(), before);
    }

    // An archive that is sound but cannot be unpacked into the working folder: the user hears
    // of the folder, not of a faulty archive, and nothing unpacked stays behind.
    void aWorkingFolderThatCannotTakeTheArchive_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("inTheWay"); // a folder made where a member would land
        QTest::addColumn<QString>("problem");
        QTest::newRow("a folder where the manifest would land") << m_goodArchive << "SetUp.ini"
                                                                << "写不进去（同名的文件已存在）";
        // Sizes declared beyond the free space of the working folder's disk.
        const qint64 declared = 0xfffffffe;
        // Enough members that their declared sizes together pass the disk's free space. For
        // example, 10 GiB free divided by just under 4 GiB per member gives 2, plus 2 makes 4
        // members, about 16 GiB in all.
        const qint64 members = QStorageInfo(m_dir.path()).bytesAvailable() / declared + 2;
        QList<RawMember> big;
        for (qint64 i = 0; i < members; ++i)
            big.append({QStringLiteral("QvTemp/%1.mdb").arg(i), "x"});
        const QString path = raw(big);
        for (const RawMember& m : big)
            testing::declareSize(path, m.name, quint32(declared));
        QTest::newRow("a disk too small") << path << ""
                                          << "所在的磁盘空间不足";
    }

    void aWorkingFolderThatCannotTakeTheArchive() {
        QFETCH(QString, archive);
        QFETCH(QString, inTheWay);
        QFETCH(QString, problem);
        testing::PromptScope prompt;
        Station office;
        office.addSection(kA);
        // With an empty inTheWay this only creates the working folder itself; otherwise it creates
        // a folder where a member would be written.
        QVERIFY(QDir().mkpath(office.workFolder() + inTheWay));
        const auto before = office.snapshot();
        exchange::ExchangeContext c = office.context();
        // Every limit is lifted, so neither row can be refused as faulty and the failure must come
        // from the folder.
        c.limits.maxMemberBytes = c.limits.maxTotalBytes = c.limits.maxExpansion =
            std::numeric_limits<qint64>::max();
        c.limits.maxMembers = std::numeric_limits<int>::max();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Failed);
        QCOMPARE(prompt->texts(),
                 QStringList({QStringLiteral("无法解压压缩包“%1”：数据交换文件夹“%2”%3，无法完成"
                                             "数据导入!")
                                  .arg(archive, c.workFolder, problem)}));
        QCOMPARE(office.snapshot(), before);
        QCOMPARE(testing::filesBelow(office.work.path()), QStringList());
    }

    // Received task and record rows that would put wrong data into the office's statistics;
    // each refuses its entry before anything of it merges (the summary after it not reached).
    void hostileReceivedSection_data() {
        QTest::addColumn<QStringList>("alteration");
        QTest::addColumn<QDate>("localStart"); // a task of the office's own, when valid
        QTest::addColumn<int>("localSlot");
        QTest::addColumn<int>("localDays");
        QTest::addColumn<exchange::ImportEnd>("end");
        QTest::addColumn<QString>("message");
        // Most rows alter only the received copy, add no local task, and expect Faulty with the
        // database message.
        const auto row = [](const char* name, const QStringList& alteration) {
            QTest::newRow(name) << alteration << QDate() << 0 << 0 << exchange::ImportEnd::Faulty
                                << kDbMessage;
        };
        const QString task = QStringLiteral("update t_gcdatetime set ");
        // Each task column is set to null on its own; the next row nulls two at once.
        row("null start date", {task + "StartDate = null"});
        row("null start slot", {task + "StartTime = null"});
        row("null end date", {task + "EndDate = null"});
        row("null end slot", {task + "EndTime = null"});
        row("null days", {task + "tjDate = null"});
        row("nulls in slot and days",
            {task + "StartDate = '2006-05-05', StartTime = null, "
                    "EndDate = '2006-05-06', EndTime = 2, tjDate = null"});
        // The end fields are moved while days stays 1. The good task ends on the next day in slot
        // 2, so a later end year, or slot 3, disagrees with its length.
        row("end a century late", {task + "EndDate = '2106-05-01', EndTime = 2"});
        row("end one slot late", {task + "EndTime = 3"});
        // An end on the start day with days still 1.
        row("end a day early", {task + "EndDate = '2006-05-01'"});
        // Zero days, with an end in slot 2 of the start day, one slot before the start slot 3.
        row("no days", {task + "tjDate = 0, EndDate = '2006-05-01', EndTime = 2"});
        // A one-day task crossing the month's end.
        row("into the next month",
            {task + "StartDate = '2006-05-31', EndDate = '2006-06-01', EndTime = 2"});
        // A task that is consistent in itself but lies in the month after the manifest's.
        row("a month not the manifest's",
            {task + "StartDate = '2006-06-01', EndDate = '2006-06-02', EndTime = 2"});
        // A start date written without leading zeros.
        row("a date of another form",
            {task + "StartDate = '2006-5-1', EndDate = '2006-05-02', EndTime = 2"});
        // The untyped table lets the start slot be stored as text and the days as a real. Each row
        // inserts the only task of the file.
        row("start slot as text",
            kUntypedTasks + QStringList{"insert into t_gcdatetime values ('t_qvclgcb', "
                                        "'2006-05-01', '3', '2006-05-02', 2, 1)"});
        row("days as a fraction",
            kUntypedTasks + QStringList{"insert into t_gcdatetime values ('t_qvclgcb', "
                                        "'2006-05-01', 3, '2006-05-02', 2, 1.0)"});
        // Values of the wrong type in one record, possible only in the untyped record table.
        row("slot x", kUntypedRecords + QStringList{lastRecordSet("sddm = 'x'")});
        row("type abc", kUntypedRecords + QStringList{lastRecordSet("cxdm = 'abc'")});
        row("class as a fraction", kUntypedRecords + QStringList{lastRecordSet("cddm = 1.5")});
        row("route as text", kUntypedRecords + QStringList{lastRecordSet("hlbh = '一'")});
        // Slots out of the 1 to 24 range, or missing, in the typed table.
        row("slot 0", {lastRecordSet("sddm = 0")});
        row("slot 25", {lastRecordSet("sddm = 25")});
        row("no slot", {lastRecordSet("sddm = null")});
        // Two received tasks over one slot would both be merged and their records counted
        // twice; a task listed twice likewise.
        const QString secondTask = QStringLiteral("insert into t_gcdatetime (StartDate, StartTime, "
                                                  "EndDate, EndTime, tjDate) values ");
        // A second task from slot 5 of the first day, inside the first task's window from slot 3
        // to slot 2 of the next day.
        row("two received tasks over one slot",
            {secondTask + "('2006-05-01', 5, '2006-05-02', 4, 1)"});
        row("a received task twice", {secondTask + "('2006-05-01', 3, '2006-05-02', 2, 1)"});
        // Three days from slot 1 contain the whole received one-day task.
        row("a received task inside a longer one",
            {secondTask + "('2006-05-01', 1, '2006-05-03', 24, 3)"});
        // A station lengthened a task of the office's start and sent the month again: the
        // office already holds the records of the shorter task, which would come in twice.
        QTest::newRow("a received task of a local start, lengthened")
            << QStringList{task + "tjDate = 2, EndDate = '2006-05-03'"} << QDate(2006, 5, 1) << 3
            << 1 << exchange::ImportEnd::Overlap << observation::kAppendOverlapMessage;
        // No alteration: the office's own task from the same start runs two days, so it covers the
        // received one.
        QTest::newRow("a local task of the received start, lengthened")
            << QStringList() << QDate(2006, 5, 1) << 3 << 2 << exchange::ImportEnd::Overlap
            << observation::kAppendOverlapMessage;
        // The office holds a task of April that runs into May, from before such tasks were
        // refused: the received month is new here, and still overlaps it.
        QTest::newRow("overlap on a new month")
            << QStringList() << QDate(2006, 4, 30) << 3 << 2 << exchange::ImportEnd::Overlap
            << observation::kAppendOverlapMessage;
        // A local one-day task from slot 20 of the first day overlaps the received task from slot
        // 3.
        QTest::newRow("overlap on an append")
            << QStringList() << QDate(2006, 5, 1) << 20 << 1 << exchange::ImportEnd::Overlap
            << observation::kAppendOverlapMessage;
    }

    // The office always holds an April task. A local start in May makes the received month an
    // append, which first asks a question answered yes, so two prompts are expected. An invalid
    // date's month is 0, so rows with no local task count as new months.
    void hostileReceivedSection() {
        QFETCH(QStringList, alteration);
        QFETCH(QDate, localStart);
        QFETCH(int, localSlot);
        QFETCH(int, localDays);
        QFETCH(exchange::ImportEnd, end);
        QFETCH(QString, message);
        testing::PromptScope prompt;
        Station office;
        office.addSection(kA);
        office.addTask(kA, QDate(2006, 4, 1), 1, 1);
        if (localStart.isValid())
            office.addTask(kA, localStart, localSlot, localDays);
        const bool append = localStart.month() == 5;
        if (append)
            prompt->answers.append(true);
        const auto before = office.snapshot();
        const QString archive = raw({{"QvTemp/" + kA + ".mdb", altered(m_section, alteration)},
                                     {"QvTemp/zhtj.mdb", m_summary},
                                     {"QvTemp/SetUp.ini", manifest({kA, "zhtj"}, "2")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), end);
        QCOMPARE(prompt->texts().size(), append ? 2 : 1);
        QVERIFY2(prompt->last().startsWith(message), qPrintable(prompt->last()));
        QCOMPARE(office.snapshot(), before);
    }

    // The statistics of a section that arrives whole read its records through the program's own
    // record view, whatever view the file brought.
    void aNewSectionIsCountedThroughTheProgramsOwnView_data() {
        QTest::addColumn<QStringList>("alteration");
        const QString columns = QStringLiteral("select q.gcrq as gcrq, q.sddm as sddm, q.hxmc as "
                                               "hxmc, q.cxdm as cxdm, q.cddm as cddm, ");
        // A table of the numbers 1 to 10; joined to the records, it repeats each record ten times.
        const QString tenRows = QStringLiteral(
            "create table ten as with recursive n(i) as (select 1 union all select i + 1 from n "
            "where i < 10) select i from n");
        QTest::newRow("every record ten times")
            << QStringList{tenRows, "drop view t_qvclgcbTJ",
                           "create view t_qvclgcbTJ as " + columns +
                               "9.5 as cdstd, 1 as 记录数 from t_qvclgcb as q, ten"};
        // A view whose name differs only in letter case and that counts each record as ten.
        QTest::newRow("a record counting ten")
            << QStringList{"drop view t_qvclgcbTJ", "create view T_QVCLGCBTJ as " + columns +
                                                        "1.0 as cdstd, 10 as 记录数 from "
                                                        "t_qvclgcb as q"};
        // An extra view; the end of the test checks that only the program's record view remains.
        QTest::newRow("another view beside it")
            << QStringList{"create view t_other as select 1 as x"};
    }

    // The sender's own averages are the expectation. The first text is 49, from 25 added records
    // plus the one-day task's 24 filled slots, and the office must compute the same from the
    // altered file.
    void aNewSectionIsCountedThroughTheProgramsOwnView() {
        QFETCH(QStringList, alteration);
        testing::PromptScope prompt;
        const auto monthAverages = [](Station& s) {
            // The engine reads through the section connection, so that connection is pointed at
            // the section's file first.
            s.section.pointAt(s.folder.file(kA + ".mdb"));
            statistics::StatisticsEngine engine(s.section, 1, 1);
            const auto texts = engine.TjOnMonthAVG(QStringLiteral("2006-05"));
            return QStringList(texts.begin(), texts.end());
        };
        Station sender;
        sender.addSection(kA);
        sender.addTask(kA, QDate(2006, 5, 1), 3, 1);
        sender.addRecords(kA, "2006-05-01", 5, 25);
        const QStringList expected = monthAverages(sender);
        QCOMPARE(expected.first(), QStringLiteral("49"));
        const QString archive = m_dir.filePath(QStringLiteral("view%1.zip").arg(++m_serial));
        QCOMPARE(sender.exportMonth({{kA}, false, "2006", "05"}, archive),
                 exchange::ExportEnd::Done);
        const QString parts = m_dir.filePath(QStringLiteral("view%1").arg(m_serial));
        QDir().mkpath(parts);
        platform::extractProtectedZip(archive, testing::kExchangePassword, parts);
        const QString hostile = raw(
            {{"QvTemp/" + kA + ".mdb", altered(readFile(parts + "/" + kA + ".mdb"), alteration)},
             {"QvTemp/SetUp.ini", manifest({kA}, "1")}});

        Station office;
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, hostile), exchange::ImportEnd::Finished);
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(monthAverages(office), expected);
        QCOMPARE(office.rows(kA + ".mdb", "select name from sqlite_schema where type = 'view'"),
                 QStringList{"t_qvclgcbTJ"});
    }

    // A received survey row with nothing but its key: every other value arrives as an empty
    // text, 0 or false, whether the row is new here or replaces one.
    void missingSurveyValuesArriveEmpty() {
        testing::PromptScope prompt;
        Station office;
        // The office's own row of this unit has values, so one received row replaces it and the
        // other is new; both must come out with the same empty values.
        office.addSurveyRow("2006", "甲局", 3, true);
        const QByteArray summary =
            altered(m_summary,
                    {"delete from jtzhtj", "insert into jtzhtj (nf, tbdw) values ('2006', '甲局'), "
                                           "('2007', '甲局')"});
        const QString archive =
            raw({{"QvTemp/zhtj.mdb", summary}, {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Finished);
        // quote shows an empty text as '' and a null as NULL, so the expected strings prove the
        // values are empty texts.
        QCOMPARE(office.rows("zhtj.mdb",
                             "select nf, quote(jgdm), quote(dwfzr), quote(tjfzr), quote(tbr), "
                             "quote(lxdh), lxsyh, njftrje, ifhs, ifYS from jtzhtj order by nf"),
                 QStringList({"2006|''|''|''|''|''|0|0|0|1", "2007|''|''|''|''|''|0|0|0|0"}));
    }

    // Received survey rows that the survey window's save would refuse: the summary file is
    // refused before any entry merges, the section listed before it included.
    void hostileSurveyRow_data() {
        QTest::addColumn<QStringList>("rows"); // value lists of (nf, tbdw, jgdm, lxsyh, lxsnh,
                                               // lxsnhsjys, gcrysl, njftrje, lxdh, ifhs)
        QTest::addColumn<QString>("detail");
        const auto row = [](const char* name, const QStringList& rows, const QString& detail) {
            QTest::newRow(name) << rows << detail;
        };
        // Builds the tail of a detail message from a field name given as UTF-8 and the value as
        // the prompt quotes it.
        const auto wrong = [](const char* field, const QString& value) {
            return QStringLiteral("的%1“%2”有误").arg(QString::fromUtf8(field), value);
        };
        // Several faults in one archive; only the first is named, the infinite coastal count of
        // the first row. The 9e999 literal overflows to infinity in SQLite.
        row("infinite, negative, fractional; a row without year and unit",
            {"'2006', '甲局', '1', 9e999, -5, 0, 2.5, 1e300, '', false",
             "'abcd', '', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("综合统计数据（年份“2006”，填报单位“甲局”）的连续式观测断面沿海个数“inf”"
                           "有误"));
        row("year abcd", {"'abcd', '乙局', '', 1, 1, 0, 1, 1, '', false"}, wrong("年份", "abcd"));
        row("no unit", {"'2006', '  ', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("（年份“2006”，填报单位“”）的填报单位为空"));
        row("negative inland count", {"'2006', '甲局', '', 1, -5, 0, 1, 1, '', false"},
            wrong("连续式观测断面内河个数", "-5"));
        row("fractional workload", {"'2006', '甲局', '', 1, 1, 0, 2.5, 1, '', false"},
            wrong("观测人员工作量", "2.5"));
        row("infinite funds", {"'2006', '甲局', '', 1, 1, 0, 1, 9e999, '', false"},
            wrong("年经费投入金额", "inf"));
        row("negative funds", {"'2006', '甲局', '', 1, 1, 0, 1, -0.5, '', false"},
            wrong("年经费投入金额", "-0.5"));
        row("grade IV above its whole", {"'2006', '甲局', '', 1, 5, 6, 1, 1, '', false"},
            wrong("连续式观测断面内河四级以上个数", "6"));
        // A count past the 32-bit range, which must be named with its full value.
        row("compared count past 32 bits",
            {"'2006', '甲局', '', 1, 3000000000, 0, 1, 1, '', false"},
            wrong("连续式观测断面内河个数", "3000000000"));
        row("maritime row without code", {"'2006', '甲局', null, 1, 1, 0, 1, 1, '', true"},
            QStringLiteral("的机构代码为空"));
        // 51 characters of unit give a message with the first 40 and an ellipsis.
        row("unit of 51 Chinese",
            {"'2006', '" + QString(51, QChar(u'航')) + "', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("的填报单位“%1…”过长").arg(QString(40, QChar(u'航'))));
        row("telephone with letters", {"'2006', '甲局', '', 1, 1, 0, 1, 1, '027-abc', false"},
            wrong("联系电话", "027-abc"));
        row("count as text", {"'2006', '甲局', '', 'many', 1, 0, 1, 1, '', false"},
            wrong("连续式观测断面沿海个数", "many"));
        row("a good row, then a bad one",
            {"'2005', '丙局', '', 1, 1, 0, 1, 1, '', false",
             "'2006', '甲局', '', 1, 1, 0, -1, 1, '', false"},
            wrong("观测人员工作量", "-1"));
        // A kind is a boolean, 0 or 1, or one of their text forms.
        row("kind yes", {"'2006', '甲局', '1', 1, 1, 0, 1, 1, '', 'yes'"},
            wrong("部门类别", "yes"));
        row("kind 2", {"'2006', '甲局', '1', 1, 1, 0, 1, 1, '', 2"}, wrong("部门类别", "2"));
        row("kind 0.5", {"'2006', '甲局', '1', 1, 1, 0, 1, 1, '', 0.5"}, wrong("部门类别", "0.5"));
        row("kind ' true'", {"'2006', '甲局', '1', 1, 1, 0, 1, 1, '', ' true'"},
            wrong("部门类别", " true"));
        // Texts without control characters or characters that stand for no text.
        row("unit a blob of one zero byte", {"'2006', x'00', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("（年份“2006”，填报单位“\ufffd”）的填报单位含有控制字符（U+0000）"));
        // A control character is shown as U+FFFD inside the quoted unit, and then named by its
        // code point.
        row("unit with a line break",
            {"'2006', '甲' || char(10) || '局', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("（年份“2006”，填报单位“甲\ufffd局”）的填报单位含有控制字符（U+000A）"));
        // Bytes that do not form valid text are named as U+FFFD, apart from the control-character
        // case.
        row("unit of invalid bytes", {"'2006', x'e794b2ff', '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("的填报单位含有无效字符（U+FFFD）"));
        row("unit with U+FFFF", {"'2006', '甲' || char(65535), '', 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("的填报单位含有无效字符（U+FFFF）"));
        row("code with an escape", {"'2006', '甲局', 'a' || char(27), 1, 1, 0, 1, 1, '', false"},
            QStringLiteral("的行政区划代码含有控制字符（U+001B）"));
    }

    // The ten listed values are followed by 0, 0, 0 and 1 for the four remaining counts, so each
    // row departs from an acceptable one only where its list does. The sound section listed first
    // must not merge either.
    void hostileSurveyRow() {
        QFETCH(QStringList, rows);
        QFETCH(QString, detail);
        testing::PromptScope prompt;
        Station office;
        office.addSurveyRow("2006", "甲局", 3, true);
        const auto before = office.snapshot();
        QStringList alteration = kUntypedSurvey;
        for (const QString& values : rows)
            alteration << QStringLiteral("insert into jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, "
                                         "lxsnhsjys, gcrysl, njftrje, lxdh, ifhs, jxsyh, jxsnh, "
                                         "jxsnhsjys, gcjlsbsl) values (%1, 0, 0, 0, 1)")
                              .arg(values);
        const QString archive = raw({{"QvTemp/" + kA + ".mdb", m_section},
                                     {"QvTemp/zhtj.mdb", altered(m_summary, alteration)},
                                     {"QvTemp/SetUp.ini", manifest({kA, "zhtj"}, "2")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Faulty);
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY2(prompt->last().startsWith(QStringLiteral("收到的数据文件“zhtj.mdb”不能使用：")),
                 qPrintable(prompt->last()));
        QVERIFY2(prompt->last().contains(detail), qPrintable(prompt->last()));
        // The office cannot type a received row again.
        QVERIFY2(!prompt->last().contains(QStringLiteral("重新填写")), qPrintable(prompt->last()));
        QCOMPARE(office.snapshot(), before);
    }

    // A received kind is read one way by the windows, the survey tables and the merge: the
    // received file copied whole while the office has no summary database, or merged into the
    // one it has.
    void aReceivedKindIsReadOneWay_data() {
        // Ten spellings of the kind, each used once copied whole into an office without a summary
        // and once merged into one, giving twenty rows. They cover text in either letter case, 0
        // and 1 as text, bare booleans, 1.0 and null.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("maritime");
        QTest::addColumn<bool>("summaryHere");
        for (const bool here : {false, true})
            for (const auto& [kind, maritime] :
                 std::initializer_list<std::pair<const char*, bool>>{{"'false'", false},
                                                                     {"'true'", true},
                                                                     {"'FALSE'", false},
                                                                     {"'True'", true},
                                                                     {"'0'", false},
                                                                     {"'1'", true},
                                                                     {"false", false},
                                                                     {"true", true},
                                                                     {"1.0", true},
                                                                     {"null", false}})
                QTest::addRow("%s, %s", kind, here ? "merged" : "copied whole")
                    << QString::fromUtf8(kind) << maritime << here;
    }

    void aReceivedKindIsReadOneWay() {
        QFETCH(QString, kind);
        QFETCH(bool, maritime);
        QFETCH(bool, summaryHere);
        testing::PromptScope prompt;
        Station office;
        // Removing the office's summary file makes the import copy the received one whole instead
        // of merging it.
        if (!summaryHere)
            QVERIFY(QFile::remove(office.folder.file("zhtj.mdb")));
        const QByteArray summary = altered(
            m_summary,
            kUntypedSurvey + QStringList{"insert into jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, "
                                         "lxsnhsjys, jxsyh, jxsnh, jxsnhsjys, gcrysl, gcjlsbsl, "
                                         "njftrje, ifhs) values ('2006', '甲局', '12345678', 1, "
                                         "1, 0, 1, 1, 0, 1, 1, 1, " +
                                         kind + ")"});
        const QString archive =
            raw({{"QvTemp/zhtj.mdb", summary}, {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Finished);
        QCOMPARE(prompt->texts(), QStringList());

        platform::DbConnection zhtj(QStringLiteral("kinds"));
        zhtj.pointAt(office.folder.file("zhtj.mdb"));
        // The units of the stored rows of one kind, read as the survey window reads them.
        const auto units = [&](reports::SurveyKind k) {
            QStringList out;
            for (const reports::SurveyRow& row : reports::readSurveyRows(zhtj, k))
                out.append(row.text(reports::SurveyField::tbdw));
            return out;
        };
        const QStringList unit{QStringLiteral("甲局")};
        QCOMPARE(units(reports::SurveyKind::Maritime), maritime ? unit : QStringList());
        QCOMPARE(units(reports::SurveyKind::Local), maritime ? QStringList() : unit);
        // The year's tables must place the row in the same kind as the row readers above.
        const reports::SurveyTables tables = reports::surveyTables(
            reports::readSurveyYear(zhtj, "2006"), "2006", std::nullopt, QDate(2007, 1, 5));
        QCOMPARE(tables.maritime.rows, maritime ? 1 : 0);
        QCOMPARE(tables.local.rows, maritime ? 0 : 1);
    }

    // Received rows that the survey window would store: a row without a kind is a local
    // administration's, a count held as text or as a whole real is stored as its number, texts
    // are stored trimmed.
    void receivedSurveyRowsStoredAsTyped() {
        testing::PromptScope prompt;
        Station office;
        // Values follow the table's column order. The expected row shows the padded texts trimmed,
        // the null code as an empty text, the text '12' stored as the real 12.0, 5.0 stored as 5,
        // the large whole numbers kept, and the null kind stored as 0.
        const QByteArray summary = altered(
            m_summary,
            kUntypedSurvey + QStringList{"insert into jtzhtj values (2006, ' 甲局 ', null, '12', "
                                         "5.0, 5, 0, 2147483647, 2147483647, 99999999999, 2, "
                                         "'0.25', ' 张三 ', null, '', '027-1', null, true)"});
        const QString archive =
            raw({{"QvTemp/zhtj.mdb", summary}, {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Finished);
        QCOMPARE(office.rows("zhtj.mdb",
                             "select nf, tbdw, quote(jgdm), quote(lxsyh), lxsnh, jxsnh, gcrysl, "
                             "njftrje, dwfzr, quote(tjfzr), ifhs, ifYS from jtzhtj"),
                 QStringList{"2006|甲局|''|12.0|5|2147483647|99999999999|0.25|张三|''|0|0"});
    }

    // An archive of the whole working folder after an export: an intermediate copy beside the
    // members, and a summary the manifest does not name, are left unmerged.
    void membersTheManifestDoesNotNameAreLeftAlone() {
        testing::PromptScope prompt;
        Station station, office;
        station.addSection(kA);
        station.addTask(kA, QDate(2006, 5, 1), 3, 1);
        office.addSurveyRow("2006", "甲局", 3, true);
        QCOMPARE(station.exportMonth({{kA}, false, "2006", "05"}, m_dir.filePath("w.zip")),
                 exchange::ExportEnd::Done);
        QList<RawMember> folder;
        QStringList names;
        // Every file the export left in the working folder becomes a member, the export's own
        // manifest among them.
        for (const QFileInfo& f : QDir(station.workFolder()).entryInfoList(QDir::Files)) {
            folder.append({"QvTemp/" + f.fileName(), readFile(f.filePath())});
            names.append(f.fileName());
        }
        QVERIFY2(names.contains(kA + ".mdb"), qPrintable(names.join(u' ')));
        // The intermediate whole copy an export of an older installation leaves there.
        folder.append({"QvTemp/" + kA + "200605.mdb", readFile(station.folder.file(kA + ".mdb"))});
        folder.append({"QvTemp/zhtj.mdb", m_summary});
        const QByteArray summaryBefore = office.snapshot().value("zhtj.mdb");
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, raw(folder)), exchange::ImportEnd::Finished);
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(office.rows("Data.dll", "select gcdm from tc_gcdm"), QStringList({kA}));
        QCOMPARE(office.count(kA + ".mdb", "select count(*) from t_qvclgcb"), 24);
        QCOMPARE(office.snapshot().value("zhtj.mdb"), summaryBefore);
    }

    // A summary database here that cannot be written is said to be so, not to lack its log.
    void aSummaryThatCannotBeWrittenIsSaidToBeSo() {
        testing::PromptScope prompt;
        Station office;
        office.addSurveyRow("2006", "甲局", 3, true);
        {
            platform::DbConnection db(QStringLiteral("drop log"));
            db.pointAt(office.folder.file("zhtj.mdb"));
            db.exec("drop table if exists t_log");
        }
        QVERIFY(testing::refuseWrites(office.folder.file("zhtj.mdb")));
        const auto before = office.snapshot();
        const QString archive =
            raw({{"QvTemp/zhtj.mdb", m_summary}, {"QvTemp/SetUp.ini", manifest({"zhtj"}, "1")}});
        exchange::ExchangeContext c = office.context();
        QCOMPARE(exchange::runImport(c, archive), exchange::ImportEnd::Failed);
        QCOMPARE(prompt->texts().size(), 1);
        QVERIFY2(prompt->last().contains(QStringLiteral("zhtj.mdb")), qPrintable(prompt->last()));
        QVERIFY2(prompt->last().contains(QStringLiteral("不能写入")), qPrintable(prompt->last()));
        QCOMPARE(office.snapshot(), before);
    }

    // A new section's file that cannot be written whole into the program folder says why,
    // naming the file; nothing of it stays.
    void aNewSectionThatCannotBeCopiedSaysWhy() {
        testing::PromptScope prompt;
        Station office;
        const auto before = office.snapshot();
        const QString archive =
            raw({{"QvTemp/" + kA + ".mdb", m_section}, {"QvTemp/SetUp.ini", manifest({kA}, "1")}});
        exchange::ExchangeContext c = office.context();
        // The archive is unpacked and checked before the merge starts; from then on no file may
        // grow past a few kilobytes, as on a full disk.
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // The current limits are kept so they can be restored. SIGXFSZ is ignored so that a write
        // past the limit fails with an error instead of ending the test process.
        const rlimit unlimited = limit;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        exchange::ImportProgress progress;
        // Only the soft limit is lowered, to 4096 bytes; the hard limit stays, so the later
        // setrlimit can raise the soft limit back.
        progress.started = [&](int) {
            rlimit small = unlimited;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
        };
        const exchange::ImportEnd end = exchange::runImport(c, archive, progress);
        // Restored before any QCOMPARE, because a failed comparison returns from the test function
        // and would leave the limit and the signal handler changed for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(end, exchange::ImportEnd::Failed);
        QCOMPARE(prompt->texts(),
                 QStringList({QStringLiteral("导入数据时出错：无法复制断面数据文件“%1”：文件太大")
                                  .arg(office.folder.file(kA + ".mdb"))}));
        QCOMPARE(office.snapshot(), before);
    }

    // A name with an apostrophe goes through export, import and a second import. The second import
    // asks to append and is answered yes, and the count stays 24, so the month's records are not
    // counted twice.
    void anApostropheInASectionName() {
        testing::PromptScope prompt;
        const QString name = QStringLiteral("汉江'二号");
        Station station, office;
        station.addSection(name);
        station.addTask(name, QDate(2006, 5, 1), 3, 1);
        const QString archive = m_dir.filePath("apostrophe.zip");
        QCOMPARE(station.exportMonth({{name}, false, "2006", "05"}, archive),
                 exchange::ExportEnd::Done);
        exchange::ExchangeContext o = office.context();
        QCOMPARE(exchange::runImport(o, archive), exchange::ImportEnd::Finished);
        QCOMPARE(office.rows("Data.dll", "select gcdm from tc_gcdm"), QStringList({name}));
        QCOMPARE(office.count(name + ".mdb", "select count(*) from t_qvclgcb"), 24);
        // Imported again, the month is appended to the same file.
        prompt->answers.append({true});
        QCOMPARE(exchange::runImport(o, archive), exchange::ImportEnd::Finished);
        QCOMPARE(office.count(name + ".mdb", "select count(*) from t_qvclgcb"), 24);
    }

    // The office already has a file for the section in another letter case, without a registry
    // row. The import writes the records into that file and creates no second file in the received
    // letter case.
    void aSectionFileInAnotherLetterCase() {
        testing::PromptScope prompt;
        Station station, office;
        station.addSection("jiangyin");
        station.addTask("jiangyin", QDate(2006, 5, 1), 3, 1);
        office.folder.addSection("Jiangyin");
        const QString archive = m_dir.filePath("case.zip");
        QCOMPARE(station.exportMonth({{"jiangyin"}, false, "2006", "05"}, archive),
                 exchange::ExportEnd::Done);
        exchange::ExchangeContext o = office.context();
        QCOMPARE(exchange::runImport(o, archive), exchange::ImportEnd::Finished);
        QCOMPARE(office.count("Jiangyin.mdb", "select count(*) from t_qvclgcb"), 24);
        QVERIFY(!QFile::exists(office.folder.file("jiangyin.mdb")));
    }
};

QTEST_GUILESS_MAIN(TestExchangeHostile)
#include "tst_exchangehostile.moc"
