// The protected ZIP layer: what it writes can be read back and by an independent reader, and
// every archive it was not made to carry is refused without a file landing anywhere.
#include "archivefixture.h"
#include "platform/archive.h"
#include "platform/filecopy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using platform::ArchiveError;
using platform::ArchiveMember;
using testing::RawMember;

namespace {
// Every archive in these tests is written and read with this password unless a row passes another.
const QString kPassword = QStringLiteral("qv2007hz");

// Deterministic filler: the same n and seed give the same bytes, so extracted data can be compared
// with a fresh call. i*7 alone would repeat every 256 bytes; adding i/251 shifts the pattern every
// 251 bytes, so it does not simply repeat.
QByteArray bytes(int n, char seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

// A failed open ends only this helper through QVERIFY, marking the test failed.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file reads as empty, so it compares unequal to any real content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test and data row of the object, so each archive written
    // into it needs its own file name.
    QTemporaryDir m_dir;
    QString source(const QString& name) const { return m_dir.filePath("src/" + name); }

    // An archive of two members as the export writes them.
    QString goodArchive(const QString& password = kPassword) {
        QDir(m_dir.path()).mkpath("src");
        writeFile(source("港区 1.mdb"), bytes(300000, 3));
        writeFile(source("SetUp.ini"), QByteArray("[all]\r\ncount=1\r\n"));
        // The password is part of the file name, so the archive made with another password does
        // not overwrite the good one.
        const QString path = m_dir.filePath("good-" + password + ".zip");
        platform::writeProtectedZip(path,
                                    {{"QvTemp/港区 1.mdb", source("港区 1.mdb")},
                                     {"QvTemp/SetUp.ini", source("SetUp.ini")}},
                                    password);
        return path;
    }

    // An archive written member by member as `members` says.
    QString raw(const QString& name, const QList<RawMember>& members,
                const QString& encryption = QStringLiteral("aes256")) {
        const QString path = m_dir.filePath(name);
        testing::writeRawZip(path, members, kPassword, encryption);
        return path;
    }

    // Runs 7z in `workDir`: its output when it ended well, nothing when it did not.
    static std::optional<QByteArray> run7z(const QStringList& args, const QString& workDir = {}) {
        QProcess p;
        p.setWorkingDirectory(workDir);
        p.start(QStandardPaths::findExecutable("7z"), args);
        // A timeout of 60 seconds, a crash or a nonzero exit code all count as failure; standard
        // error is logged for diagnosis.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            qWarning("7z %s failed: %s", qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
            return std::nullopt;
        }
        return p.readAllStandardOutput();
    }

private slots:
    void readsBackWhatItWrote() {
        const QString archive = goodArchive();
        QTemporaryDir out;
        // Names come back without the stored QvTemp/ folder and in archive order, and the files
        // land flat in the output folder with nothing else beside them.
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
        // A 5 MB file stood at the path; a result under 1000 bytes shows it was replaced, not kept
        // or appended to, and no .part file is left.
        QVERIFY(QFileInfo(path).size() < 1000);
        QVERIFY(!QFile::exists(path + ".part"));
    }

    // While packing, the unfinished archive stands under a name only this program gives a file,
    // so that a killed export leaves nothing the user might take for theirs; the next archive
    // of that path removes such a leftover. A file of the user's named like a usual temporary
    // file stays as it was.
    void packsUnderItsOwnName() {
        const QString path = m_dir.filePath("killed.zip");
        const QString leftover = path + platform::kCopyInProgressSuffix;
        writeFile(leftover, bytes(3000, 2));
        writeFile(path + ".part", "the user's own");
        QDir(m_dir.path()).mkpath("src");
        writeFile(source("big.mdb"), bytes(3000000, 5));
        QStringList whilePacking;
        // The callback runs during packing; the folder is listed on its first call only, while the
        // unfinished archive still exists.
        platform::writeProtectedZip(path, {{"QvTemp/big.mdb", source("big.mdb")}}, kPassword, [&] {
            if (whilePacking.isEmpty())
                whilePacking =
                    QDir(m_dir.path()).entryList({"killed.zip*"}, QDir::Files, QDir::Name);
        });
        // Mid-way the user's .part file and the in-progress file with the program's own suffix
        // stand side by side; afterwards no file of that in-progress name is left, and the user's
        // file is untouched.
        QCOMPARE(whilePacking, QStringList({"killed.zip.part", "killed.zip.sevrinta-part"}));
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(readFile(path + ".part"), QByteArray("the user's own"));
        QTemporaryDir out;
        QCOMPARE(platform::extractProtectedZip(path, kPassword, out.path()),
                 QStringList{"big.mdb"});
        QCOMPARE(readFile(out.filePath("big.mdb")), readFile(source("big.mdb")));
    }

    void anIndependentReaderOpensIt() {
        // Without 7z the test fails instead of being skipped, so the cross-check never goes
        // missing unnoticed.
        if (QStandardPaths::findExecutable("7z").isEmpty())
            QFAIL("7z (p7zip-full) is needed as the independent reader");
        const QString archive = goodArchive();
        QTemporaryDir out;
        // x keeps stored folders, so the file appears under QvTemp/ here, unlike with the
        // program's own extraction.
        QVERIFY(run7z({"x", "-y", "-p" + kPassword, "-o" + out.path(), archive}));
        QCOMPARE(readFile(out.filePath("QvTemp/港区 1.mdb")), readFile(source("港区 1.mdb")));
        const std::optional<QByteArray> list = run7z({"l", "-slt", "-p" + kPassword, archive});
        QVERIFY(list);
        const QString listing = QString::fromUtf8(*list);
        // The technical listing prints one Encrypted line and one Method line per member; both
        // members must be encrypted and name AES-256.
        QCOMPARE(listing.count("Encrypted = +"), 2);
        QCOMPARE(listing.count("AES-256"), 2);
    }

    void accepted_data() {
        QTest::addColumn<QString>("archive");
        const QList<RawMember> members = {{"QvTemp/a.mdb", bytes(70000, 9)},
                                          {"QvTemp/SetUp.ini", "[all]\r\ncount=1\r\n"}};
        // The usual way with a standard tool: the folder added whole, its entry included.
        const auto sevenZip = [&](const QString& name, const QString& method) {
            const QString from = m_dir.filePath("7z-" + method);
            QDir(from).mkpath("QvTemp");
            for (const RawMember& m : members)
                writeFile(from + "/" + m.name, m.data);
            // -mem picks the ZIP encryption method; archiving the folder QvTemp from the working
            // folder stores a folder entry as well as both files.
            if (!run7z({"a", "-tzip", "-p" + kPassword, "-mem=" + method, m_dir.filePath(name),
                        "QvTemp"},
                       from))
                qFatal("7z could not write %s", qPrintable(name));
            return m_dir.filePath(name);
        };
        QTest::newRow("AES-128") << raw("aes128.zip", members, "aes128");
        QTest::newRow("AES-192 by 7z") << sevenZip("aes192.zip", "AES192");
        QTest::newRow("AES-256 by 7z") << sevenZip("aes256.zip", "AES256");
        // Folder entries ahead of the files must be skipped, not refused.
        QTest::newRow("folder entries")
            << raw("folders.zip",
                   QList<RawMember>{{"QvTemp/", {}, RawMember::Folder},
                                    {"QvTemp/sub/", {}, RawMember::Folder}} +
                       members,
                   "aes256");
    }

    void accepted() {
        QFETCH(QString, archive);
        QTemporaryDir out;
        QStringList names = platform::extractProtectedZip(archive, kPassword, out.path());
        // Sorted, since different writers need not store the members in the same order.
        names.sort();
        QCOMPARE(names, QStringList({"SetUp.ini", "a.mdb"}));
        // Folder entries extract nothing: no folder is made.
        QCOMPARE(testing::filesBelow(out.path()), names);
        QCOMPARE(QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(readFile(out.filePath("a.mdb")), bytes(70000, 9));
    }

    void aFailedWriteNamesTheArchive() {
        QDir(m_dir.path()).mkpath("src");
        writeFile(source("a.mdb"), "abc");
        const QString path = m_dir.filePath("no such folder/a.zip");
        try {
            platform::writeProtectedZip(path, {{"QvTemp/a.mdb", source("a.mdb")}}, kPassword);
            QFAIL("an archive was written into a folder that does not exist");
        } catch (const ArchiveError& e) {
            // The message names the full archive path and says the file or folder does not exist.
            QCOMPARE(e.text(), QStringLiteral("无法创建压缩包“%1”：文件或文件夹不存在").arg(path));
        }
    }

    // Each row gives an archive and the limits to read it with; an empty reason matches any
    // message, since every string contains the empty one. big is 1 GiB and total 4 GiB.
    void refused_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("maxMembers");
        QTest::addColumn<qint64>("maxMemberBytes");
        QTest::addColumn<QString>("placedLink");
        QTest::addColumn<qint64>("maxTotalBytes");
        QTest::addColumn<QString>("reason"); // part of the message, when it matters

        const QString good = goodArchive();
        const QByteArray whole = readFile(good);
        const auto variant = [&](const QString& name, const QByteArray& data) {
            writeFile(m_dir.filePath(name), data);
            return m_dir.filePath(name);
        };
        const qint64 big = qint64(1) << 30;
        const qint64 total = qint64(4) << 30;
        QTest::newRow("wrong password") << goodArchive("other") << 64 << big << "" << total << "";
        const QString cut = QStringLiteral("不是完整的压缩包");
        const QString notZip = QStringLiteral("不是ZIP压缩包");
        QTest::newRow("cut in the middle")
            << variant("half.zip", whole.left(whole.size() / 2)) << 64 << big << "" << total << cut;
        // Dropping the last 10 bytes cuts into the end-of-central-directory record, which is at
        // least 22 bytes long.
        QTest::newRow("cut inside the end record")
            << variant("tail.zip", whole.left(whole.size() - 10)) << 64 << big << "" << total
            << cut;
        QTest::newRow("not a zip")
            << variant("text.zip", QByteArray(4000, 'x')) << 64 << big << "" << total << notZip;
        // The lambda runs at once and returns the path of a 7z-format archive under a .zip name.
        QTest::newRow("a 7z archive") <<
            [&] {
                writeFile(source("seven.mdb"), bytes(5000, 3));
                if (!run7z({"a", "-t7z", "-p" + kPassword, m_dir.filePath("seven.zip"),
                            source("seven.mdb")}))
                    qFatal("7z could not write a 7z archive");
                return m_dir.filePath("seven.zip");
            }() << 64 << big << "" << total
                                      << notZip;
        QTest::newRow("empty file")
            << variant("empty.zip", {}) << 64 << big << "" << total << notZip;
        QTest::newRow("unencrypted")
            << raw("plain.zip", {{"QvTemp/SetUp.ini", "x"}}, "") << 64 << big << "" << total << "";
        QTest::newRow("old zip encryption")
            << raw("zipcrypt.zip", {{"QvTemp/SetUp.ini", "x"}}, "zipcrypt") << 64 << big << ""
            << total << "旧式加密";
        QTest::newRow("one member added unencrypted") << [&] {
            // A protected archive that someone without the password added a member to.
            const QString path = m_dir.filePath("mixed.zip");
            QFile::copy(good, path);
            writeFile(source("extra.mdb"), "extra");
            // Adding without -p stores the new member unencrypted beside the two encrypted ones.
            if (!run7z({"a", "-tzip", path, source("extra.mdb")}))
                qFatal("7z could not add a member");
            return path;
        }() << 64 << big << "" << total << "";
        const QString link = QStringLiteral("压缩包中有链接或设备文件");
        QTest::newRow("symlink member")
            << raw("link.zip", {{"QvTemp/x.mdb", "/etc/passwd", RawMember::Link}}) << 64 << big
            << "" << total << link;
        // Marked so in the directory, with their data encrypted like any other member's.
        const auto marked = [&](const QString& name, quint32 mode) {
            // The member is written as an ordinary encrypted file whose data is the target text;
            // only its directory entry then calls it a link or a device.
            const QString path = raw(name, {{"QvTemp/x.mdb", "/etc/passwd"}});
            testing::setUnixMode(path, "QvTemp/x.mdb", mode);
            return path;
        };
        // 0120777 carries the Unix symbolic-link type bits and 0020644 the character-device type
        // bits.
        QTest::newRow("encrypted symlink member")
            << marked("aeslink.zip", 0120777) << 64 << big << "" << total << link;
        QTest::newRow("encrypted device member")
            << marked("aesdevice.zip", 0020644) << 64 << big << "" << total << link;
        QTest::newRow("climbing name")
            << raw("up.zip", {{"../x.mdb", "x"}}) << 64 << big << "" << total << "";
        QTest::newRow("absolute name")
            << raw("abs.zip", {{"/abs/x.mdb", "x"}}) << 64 << big << "" << total << "";
        QTest::newRow("climbing later")
            << raw("later.zip", {{"a/../../x", "x"}}) << 64 << big << "" << total << "";
        // The two names differ only in letter case and must still be refused.
        QTest::newRow("names equal but for case")
            << raw("case.zip", {{"QvTemp/a.mdb", "1"}, {"QvTemp/A.MDB", "2"}}) << 64 << big << ""
            << total << "";
        // Three members against maxMembers 2.
        QTest::newRow("too many members") << raw("many.zip", {{"1", "1"}, {"2", "2"}, {"3", "3"}})
                                          << 2 << big << "" << total << "";
        // 100000 bytes against maxMemberBytes 50000.
        QTest::newRow("member too large") << raw("large.zip", {{"QvTemp/x.mdb", bytes(100000, 5)}})
                                          << 64 << qint64(50000) << "" << total << "";
        // refused() first places a link named x.mdb in the work folder, pointing outside it;
        // writing the member through it would create the outside file, which the test checks does
        // not exist.
        QTest::newRow("link waiting in the folder")
            << raw("aimed.zip", {{"QvTemp/x.mdb", "x"}}) << 64 << big << "x.mdb" << total << "";
        // AES-128 is read, and still checked as strictly as AES-256.
        const QString aes128 = m_dir.filePath("aes128-other.zip");
        // Written with another password, then read with the usual one.
        testing::writeRawZip(aes128, {{"QvTemp/x.mdb", bytes(5000, 4)}}, "other", "aes128");
        QTest::newRow("AES-128 with another password") << aes128 << 64 << big << "" << total << "";
        const QString changed =
            raw("aes128-changed.zip", {{"QvTemp/x.mdb", bytes(5000, 4)}}, "aes128");
        QByteArray content = readFile(changed);
        // The first x.mdb is the name in the local header, so 500 bytes further on lies inside the
        // 5000 encrypted bytes; flipping one bit there must be detected.
        content[content.indexOf("x.mdb") + 500] ^= 1; // inside the encrypted data
        QTest::newRow("AES-128 with a changed byte")
            << variant("aes128-changed.zip", content) << 64 << big << "" << total << "";
        QTest::newRow("folder climbing out")
            << raw("upfolder.zip", {{"../", {}, RawMember::Folder}}) << 64 << big << "" << total
            << "";
        QTest::newRow("absolute folder") << raw("absfolder.zip", {{"/abs/", {}, RawMember::Folder}})
                                         << 64 << big << "" << total << "";
        // Sizes are checked against what the directory declares before a byte is written, and
        // a member stops as soon as it passes its declared size.
        const auto lying = [&](const QString& name, const QList<RawMember>& members,
                               quint32 declared) {
            const QString path = raw(name, members);
            for (const RawMember& m : members)
                testing::declareSize(path, m.name, declared);
            return path;
        };
        // 0x7fffffff declared bytes exceed the 1 GiB member bound.
        QTest::newRow("declared size over the bound")
            << lying("declared.zip", {{"QvTemp/a.mdb", bytes(1000, 1)}}, 0x7fffffff) << 64 << big
            << "" << total << "过大";
        // Each member declares 600 MiB, under the 1 GiB member bound, but together 1200 MiB exceed
        // the total bound, lowered to 1 GiB in this row.
        QTest::newRow("declared total over the bound")
            << lying("total.zip",
                     {{"QvTemp/a.mdb", bytes(1000, 1)}, {"QvTemp/b.mdb", bytes(1000, 2)}},
                     600u << 20)
            << 64 << big << "" << big << "过大";
        // 100 MiB declared for one member of a small archive stays within every bound; it is the
        // mismatch with the archive's size that must be refused.
        QTest::newRow("far more than its archive can pack")
            << lying("bomb.zip", {{"QvTemp/a.mdb", bytes(1000, 1)}}, 100u << 20) << 64 << big << ""
            << total << "不相称";
        // 3 MiB of zeros declared as 1000 bytes: extraction must stop once the member passes 1000.
        QTest::newRow("more bytes than declared")
            << lying("more.zip", {{"QvTemp/a.mdb", QByteArray(3 << 20, '\0')}}, 1000) << 64 << big
            << "" << total << "大小";
    }

    void refused() {
        QFETCH(QString, archive);
        QFETCH(int, maxMembers);
        QFETCH(qint64, maxMemberBytes);
        QFETCH(QString, placedLink);
        QFETCH(qint64, maxTotalBytes);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QDir(root.path()).mkpath("work");
        const QString work = root.filePath("work");
        // The link points at a path that does not exist yet, so any write through it would create
        // that path.
        if (!placedLink.isEmpty())
            QVERIFY(QFile::link(root.filePath("outside"), QDir(work).filePath(placedLink)));
        platform::ExtractLimits limits;
        limits.maxMembers = maxMembers;
        limits.maxMemberBytes = maxMemberBytes;
        limits.maxTotalBytes = maxTotalBytes;
        // message stays empty when no ArchiveError is thrown, which the next check reports.
        QString message;
        try {
            platform::extractProtectedZip(archive, kPassword, work, limits);
        } catch (const ArchiveError& e) {
            message = e.text();
        }
        QVERIFY2(!message.isEmpty(), "the archive was not refused");
        QVERIFY2(message.contains(reason), qPrintable(message));
        // In Chinese, naming the archive: no library text in another language.
        QVERIFY2(message.contains("“" + archive + "”"), qPrintable(message));
        // The archive path inside the quotes may hold Latin letters, so quoted parts are removed
        // first, together with the permitted word ZIP.
        static const QRegularExpression quoted(QStringLiteral("“[^”]*”"));
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!QString(message).remove(quoted).remove(QStringLiteral("ZIP")).contains(latin),
                 qPrintable(message));
        // After a refusal nothing may remain below root except the link this row placed.
        QCOMPARE(testing::filesBelow(root.path()),
                 placedLink.isEmpty() ? QStringList() : QStringList({"work/" + placedLink}));
        QVERIFY(!QFile::exists(root.filePath("outside")));
    }

    // Backslashes count as separators and the leading folder is dropped; a name that climbs, is
    // absolute, carries a drive, or ends as a folder or a dot maps to an empty result.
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

// No GUI application is created; the archive tests need no display.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
