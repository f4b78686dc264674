// The protected ZIP layer: what it writes can be read back and by an independent reader, and
// every archive it was not made to carry is refused without a file landing anywhere.
#include "archivefixture.h"
#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::ArchiveError;
using platform::ArchiveMember;
using testing::RawMember;

namespace {
const QString kPassword = QStringLiteral("qv2007hz");

QByteArray bytes(int n, char seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString source(const QString& name) const { return m_dir.filePath("src/" + name); }

    // An archive of two members as the export writes them.
    QString goodArchive(const QString& password = kPassword) {
        QDir(m_dir.path()).mkpath("src");
        writeFile(source("港区 1.mdb"), bytes(300000, 3));
        writeFile(source("SetUp.ini"), QByteArray("[all]\r\ncount=1\r\n"));
        const QString path = m_dir.filePath("good-" + password + ".zip");
        platform::writeProtectedZip(path,
                                    {{"QvTemp/港区 1.mdb", source("港区 1.mdb")},
                                     {"QvTemp/SetUp.ini", source("SetUp.ini")}},
                                    password);
        return path;
    }

private slots:
    void readsBackWhatItWrote() {
        const QString archive = goodArchive();
        QTemporaryDir out;
        const QStringList names = platform::extractProtectedZip(archive, kPassword, out.path());
        QCOMPARE(names, QStringList({"港区 1.mdb", "SetUp.ini"}));
        QCOMPARE(readFile(out.filePath("港区 1.mdb")), readFile(source("港区 1.mdb")));
        QCOMPARE(testing::filesBelow(out.path()), QStringList({"SetUp.ini", "港区 1.mdb"}));
    }

    void replacesAnOlderArchive() {
        const QString path = m_dir.filePath("again.zip");
        writeFile(path, bytes(5000000, 1));
        QDir(m_dir.path()).mkpath("src");
        writeFile(source("a.mdb"), "abc");
        platform::writeProtectedZip(path, {{"QvTemp/a.mdb", source("a.mdb")}}, kPassword);
        QVERIFY(QFileInfo(path).size() < 1000);
        QVERIFY(!QFile::exists(path + ".part"));
    }

    void anIndependentReaderOpensIt() {
        const QString sevenZip = QStandardPaths::findExecutable("7z");
        if (sevenZip.isEmpty())
            QFAIL("7z (p7zip-full) is needed as the independent reader");
        const QString archive = goodArchive();
        QTemporaryDir out;
        QProcess p;
        p.start(sevenZip, {"x", "-y", "-p" + kPassword, "-o" + out.path(), archive});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readFile(out.filePath("QvTemp/港区 1.mdb")), readFile(source("港区 1.mdb")));
        QProcess list;
        list.start(sevenZip, {"l", "-slt", "-p" + kPassword, archive});
        QVERIFY(list.waitForFinished(60000));
        const QString listing = QString::fromUtf8(list.readAllStandardOutput());
        QCOMPARE(listing.count("Encrypted = +"), 2);
        QCOMPARE(listing.count("AES-256"), 2);
    }

    void refused_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("maxMembers");
        QTest::addColumn<qint64>("maxMemberBytes");
        QTest::addColumn<QString>("placedLink");

        const QString good = goodArchive();
        const QByteArray whole = readFile(good);
        const auto variant = [&](const QString& name, const QByteArray& data) {
            writeFile(m_dir.filePath(name), data);
            return m_dir.filePath(name);
        };
        const auto raw = [&](const QString& name, const QList<RawMember>& members,
                             const QString& encryption = QStringLiteral("aes256")) {
            const QString path = m_dir.filePath(name);
            testing::writeRawZip(path, members, kPassword, encryption);
            return path;
        };
        const qint64 big = qint64(1) << 30;
        QTest::newRow("wrong password") << goodArchive("other") << 64 << big << "";
        QTest::newRow("cut in the middle")
            << variant("half.zip", whole.left(whole.size() / 2)) << 64 << big << "";
        QTest::newRow("cut inside the end record")
            << variant("tail.zip", whole.left(whole.size() - 10)) << 64 << big << "";
        QTest::newRow("not a zip") << variant("text.zip", QByteArray(4000, 'x')) << 64 << big << "";
        QTest::newRow("empty file") << variant("empty.zip", {}) << 64 << big << "";
        QTest::newRow("unencrypted")
            << raw("plain.zip", {{"QvTemp/SetUp.ini", "x"}}, "") << 64 << big << "";
        QTest::newRow("old zip encryption")
            << raw("zipcrypt.zip", {{"QvTemp/SetUp.ini", "x"}}, "zipcrypt") << 64 << big << "";
        QTest::newRow("one member added unencrypted") << [&] {
            // A protected archive that someone without the password added a member to.
            const QString path = m_dir.filePath("mixed.zip");
            QFile::copy(good, path);
            writeFile(source("extra.mdb"), "extra");
            QProcess p;
            p.start(QStandardPaths::findExecutable("7z"),
                    {"a", "-tzip", path, source("extra.mdb")});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                qFatal("7z could not add a member");
            return path;
        }() << 64 << big << "";
        QTest::newRow("symlink member")
            << raw("link.zip", {{"QvTemp/x.mdb", "/etc/passwd", RawMember::Link}}) << 64 << big
            << "";
        QTest::newRow("folder member")
            << raw("folder.zip", {{"QvTemp/sub/", {}, RawMember::Folder}}) << 64 << big << "";
        QTest::newRow("climbing name") << raw("up.zip", {{"../x.mdb", "x"}}) << 64 << big << "";
        QTest::newRow("absolute name") << raw("abs.zip", {{"/abs/x.mdb", "x"}}) << 64 << big << "";
        QTest::newRow("climbing later")
            << raw("later.zip", {{"a/../../x", "x"}}) << 64 << big << "";
        QTest::newRow("names equal but for case")
            << raw("case.zip", {{"QvTemp/a.mdb", "1"}, {"QvTemp/A.MDB", "2"}}) << 64 << big << "";
        QTest::newRow("too many members")
            << raw("many.zip", {{"1", "1"}, {"2", "2"}, {"3", "3"}}) << 2 << big << "";
        QTest::newRow("member too large")
            << raw("large.zip", {{"QvTemp/x.mdb", bytes(100000, 5)}}) << 64 << qint64(50000) << "";
        QTest::newRow("link waiting in the folder")
            << raw("aimed.zip", {{"QvTemp/x.mdb", "x"}}) << 64 << big << "x.mdb";
    }

    void refused() {
        QFETCH(QString, archive);
        QFETCH(int, maxMembers);
        QFETCH(qint64, maxMemberBytes);
        QFETCH(QString, placedLink);
        QTemporaryDir root;
        QDir(root.path()).mkpath("work");
        const QString work = root.filePath("work");
        if (!placedLink.isEmpty())
            QVERIFY(QFile::link(root.filePath("outside"), QDir(work).filePath(placedLink)));
        platform::ExtractLimits limits;
        limits.maxMembers = maxMembers;
        limits.maxMemberBytes = maxMemberBytes;
        QVERIFY_THROWS_EXCEPTION(ArchiveError,
                                 platform::extractProtectedZip(archive, kPassword, work, limits));
        QCOMPARE(testing::filesBelow(root.path()),
                 placedLink.isEmpty() ? QStringList() : QStringList({"work/" + placedLink}));
        QVERIFY(!QFile::exists(root.filePath("outside")));
    }

    void safeNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("stored folder") << "QvTemp/SetUp.ini"
                                       << "SetUp.ini";
        QTest::newRow("backslashes") << "QvTemp\\港区.mdb"
                                     << "港区.mdb";
        QTest::newRow("plain") << "zhtj.mdb"
                               << "zhtj.mdb";
        QTest::newRow("climbing") << "../x.mdb"
                                  << "";
        QTest::newRow("inner climb") << "a/../../x"
                                     << "";
        QTest::newRow("absolute") << "/abs/x.mdb"
                                  << "";
        QTest::newRow("drive") << "C:\\QvTemp\\x.mdb"
                               << "";
        QTest::newRow("folder") << "QvTemp/"
                                << "";
        QTest::newRow("dot") << "QvTemp/."
                             << "";
    }

    void safeNames() {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QCOMPARE(platform::safeMemberName(stored), name);
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
