// Renames and deletions of sections killed at every point, and the start-up after them: exactly
// one registered section holds the records, and no copy, set-aside file or journal is left; a
// deleted section's journal never reaches a new file of its name; leftovers are settled from
// the registry and the files, and files the program did not make stay.
#include "killedchild.h"
#include "observation/sectionmanagement.h"
#include "observation/sectionregistry.h"
#include "observation/tasksetup.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetup.h"
#include "observation/windows/tfrmtjselect.h"
#include "platform/filecopy.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using observation::SectionFileStep;
using testing::ChildEnd;

namespace {

constexpr int kRecords = 40;
constexpr int kNotKilled = -1;

// Two initialised sections: A (number 1) with its records, and B (number 2, the last used).
struct TwoSections {
    testing::ProgramFolder folder;

    TwoSections() {
        folder.addSection("A");
        folder.addSection("B");
        platform::DbConnection registry(QStringLiteral("fixture-registry"));
        registry.pointAt(folder.file("Data.dll"));
        registry.exec("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values (1, 'A', false, "
                      "true), (2, 'B', true, true)");
        platform::DbConnection a(QStringLiteral("fixture-section"));
        a.pointAt(folder.file("A.mdb"));
        a.exec("insert into t_yhxx (id, Hldmmc, Dmmc, cxlx, cdlx) values (1, '干流船舶流量观测', "
               "'A', 1, 1)");
        a.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < %1) insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, "
                              "cxdm, cddm) select 'A', '2007-03-05', 9, '上水', 11, 1 from n")
                   .arg(kRecords));
    }

    // What the work in the child process has: its own connections, and the observer of the
    // steps that kills the child at the chosen one.
    struct Child {
        platform::DbConnection section{QStringLiteral("child-section")};
        platform::DbConnection registry{QStringLiteral("child-registry")};
        QString dataPath;
        observation::SectionFileSteps steps;
    };

    // Runs the rename or deletion of A in a child process that dies at `step` (kNotKilled: one
    // that finishes); true when the child ended so.
    bool endsAt(int step, const std::function<void(Child&)>& work) {
        const ChildEnd end = testing::runInKilledChild([&] {
            Child child;
            child.registry.pointAt(folder.file("Data.dll"));
            child.dataPath = folder.path();
            child.steps = [step](SectionFileStep reached) {
                if (int(reached) == step)
                    testing::killHere();
            };
            work(child);
        });
        return end == (step == kNotKilled ? ChildEnd::Finished : ChildEnd::Killed);
    }

    // "dmdm gcdm iflast ifinit" of every row, after a start of the program that answers its
    // questions with `answers`.
    QStringList registryAfterRestart(QStringList* messages, const QList<bool>& answers = {}) {
        testing::PromptScope prompt;
        for (bool answer : answers)
            prompt->answers.enqueue(answer);
        TFrmMain main(folder.path());
        main.FormShow();
        *messages = prompt->texts();
        QStringList rows;
        platform::DbQuery q(main.AdoConnDatadll,
                            "select dmdm, gcdm, iflast, ifinit from tc_gcdm order by dmdm");
        while (q.next())
            rows.append(QStringLiteral("%1 %2 %3 %4")
                            .arg(q.integer(0))
                            .arg(q.text(1))
                            .arg(q.boolean(2))
                            .arg(q.boolean(3)));
        return rows;
    }

    // The files of the folder. A kill inside the registry's transaction may leave Data.dll a
    // journal whose header was never completed: SQLite never plays it back and overwrites it
    // with the registry's next transaction, so it is no leftover of a section.
    QStringList files() const {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeOne(QStringLiteral("Data.dll-journal"));
        names.sort();
        return names;
    }

    // The records of a file of the folder.
    int recordsIn(const QString& fileName) {
        platform::DbConnection db(QStringLiteral("count"));
        db.pointAt(folder.file(fileName));
        platform::DbQuery q(db, "select count(*) from t_qvclgcb");
        return q.next() ? q.integer(0) : -1;
    }

    // "records named so / all records / t_yhxx.Dmmc / integrity" of a section file.
    QString content(const QString& name) {
        platform::DbConnection db(QStringLiteral("check"));
        db.pointAt(folder.file(name + ".mdb"));
        const auto value = [&](const QString& sql) {
            platform::DbQuery q(db, sql, {name});
            return q.next() ? q.value(0).toString() : QString();
        };
        return QStringList{value("select count(*) from t_qvclgcb where gcdm = :0 collate binary"),
                           value("select count(*) from t_qvclgcb where :0 is not null"),
                           value("select Dmmc from t_yhxx where :0 is not null"),
                           value("select * from pragma_integrity_check where :0 is not null")}
            .join(u' ');
    }
};

const observation::RegistryRow kRowA{1, QStringLiteral("A"), false, true};

// The text of the DbError that `run` raises, empty when it raises none.
QString errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const platform::DbError& e) {
        return e.text();
    }
    return {};
}

} // namespace

class TstSectionFiles : public QObject {
    Q_OBJECT
private slots:
    void killedRename_data();
    void killedRename();
    void aFinishedRenameLeavesAStaleJournalOut();
    void killedDeletion_data();
    void killedDeletion();
    void deletedJournalNeverReachesANewFile_data();
    void deletedJournalNeverReachesANewFile();
    void registrationOfANewSectionIsWhole();
    void startUpSettlesLeftovers_data();
    void startUpSettlesLeftovers();
    void aFileThatCannotGoBackIsNamed_data();
    void aFileThatCannotGoBackIsNamed();
    void aRenameThatCannotBeUndoneNamesTheCopy();
    void aRenameThatCannotBeUndoneNamesEveryFileLeft();
    void recordsKeptAsideAreNeverCovered_data();
    void recordsKeptAsideAreNeverCovered();
    void theWayOutOfKeptLeftovers();
    void filesDifferingInCaseAreNamedNeverTaken_data();
    void filesDifferingInCaseAreNamedNeverTaken();
    void aNameInAnotherCaseIsTheRegisteredSection();
    void aFileInAnotherCaseIsNeverTheSections();
};

void TstSectionFiles::killedRename_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("survivor");
    const auto row = [](const char* name, int step, const char* survivor) {
        QTest::newRow(name) << step << QString::fromUtf8(survivor);
    };
    row("copy made", int(SectionFileStep::CopyMade), "A");
    row("names written, not committed", int(SectionFileStep::NamesWritten), "A");
    row("old file set aside", int(SectionFileStep::OldSetAside), "A");
    row("registry written, not committed", int(SectionFileStep::RegistryWritten), "A");
    row("registry committed", int(SectionFileStep::RegistryCommitted), "大断面新");
    row("renamed file in place", int(SectionFileStep::NewInPlace), "大断面新");
    row("not killed", kNotKilled, "大断面新");
}

void TstSectionFiles::killedRename() {
    QFETCH(int, step);
    QFETCH(QString, survivor);

    TwoSections s;
    QVERIFY(s.endsAt(step, [](TwoSections::Child& c) {
        observation::renameSection(c.section, c.registry, c.dataPath, kRowA,
                                   QStringLiteral("大断面新"), c.steps);
    }));

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages),
             (QStringList{"1 " + survivor + " 0 1", QStringLiteral("2 B 1 1")}));
    QCOMPARE(messages, QStringList());
    QStringList files{"B.mdb", "Data.dll", survivor + ".mdb", "zhtj.mdb"};
    files.sort();
    QCOMPARE(s.files(), files);
    QCOMPARE(s.content(survivor), QStringLiteral("%1 %1 %2 ok").arg(kRecords).arg(survivor));
}

// A removed section of the new name left its hot journal; the start-up that finishes a rename
// killed after its registry change must not roll it into the renamed file.
void TstSectionFiles::aFinishedRenameLeavesAStaleJournalOut() {
    TwoSections s;
    // A's own old pages, which would give the renamed file A's name back.
    QVERIFY(testing::leaveHotJournal(s.folder.file("A.mdb")));
    QVERIFY(QFile::rename(s.folder.file("A.mdb-journal"), s.folder.file("大断面新.mdb-journal")));
    QVERIFY(s.endsAt(int(SectionFileStep::RegistryCommitted), [](TwoSections::Child& c) {
        observation::renameSection(c.section, c.registry, c.dataPath, kRowA,
                                   QStringLiteral("大断面新"), c.steps);
    }));

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 大断面新 0 1", "2 B 1 1"}));
    QCOMPARE(s.files(), (QStringList{"B.mdb", "Data.dll", "zhtj.mdb", "大断面新.mdb"}));
    QCOMPARE(s.content("大断面新"), QStringLiteral("%1 %1 大断面新 ok").arg(kRecords));
}

void TstSectionFiles::killedDeletion_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("file set aside") << int(SectionFileStep::OldSetAside) << false;
    QTest::newRow("registry written, not committed")
        << int(SectionFileStep::RegistryWritten) << false;
    QTest::newRow("registry committed") << int(SectionFileStep::RegistryCommitted) << true;
    QTest::newRow("not killed") << kNotKilled << true;
}

void TstSectionFiles::killedDeletion() {
    QFETCH(int, step);
    QFETCH(bool, deleted);

    TwoSections s;
    QVERIFY(s.endsAt(step, [](TwoSections::Child& c) {
        observation::deleteSection(c.section, c.registry, c.dataPath, kRowA, c.steps);
    }));

    QStringList messages;
    const QStringList registry = s.registryAfterRestart(&messages);
    QCOMPARE(messages, QStringList());
    if (deleted) {
        QCOMPARE(registry, QStringList{"2 B 1 1"});
        QCOMPARE(s.files(), (QStringList{"B.mdb", "Data.dll", "zhtj.mdb"}));
    } else {
        QCOMPARE(registry, (QStringList{"1 A 0 1", "2 B 1 1"}));
        QCOMPARE(s.files(), (QStringList{"A.mdb", "B.mdb", "Data.dll", "zhtj.mdb"}));
        QCOMPARE(s.content("A"), QStringLiteral("%1 %1 A ok").arg(kRecords));
    }
}

void TstSectionFiles::deletedJournalNeverReachesANewFile_data() {
    QTest::addColumn<QString>("removal");
    QTest::addColumn<bool>("renamed"); // else a new section from the template takes the name
    QTest::newRow("deleted by section management") << "delete" << false;
    QTest::newRow("file gone, then a new section") << "by hand" << false;
    QTest::newRow("file gone, then a rename to its name") << "by hand" << true;
    QTest::newRow("file gone, then a start of the program") << "restart" << false;
}

// A kill inside a transaction on A leaves a hot journal holding A's old pages, its section
// information among them. A new file named A must not take them.
void TstSectionFiles::deletedJournalNeverReachesANewFile() {
    QFETCH(QString, removal);
    QFETCH(bool, renamed);

    TwoSections s;
    const QString fileA = s.folder.file("A.mdb");
    QVERIFY(testing::leaveHotJournal(fileA));

    if (removal == "delete") {
        platform::DbConnection section(QStringLiteral("section"));
        platform::DbConnection registry(QStringLiteral("registry"));
        registry.pointAt(s.folder.file("Data.dll"));
        QCOMPARE(observation::deleteSection(section, registry, s.folder.path(), kRowA), QString());
    } else {
        QVERIFY(QFile::remove(fileA));
    }
    if (removal == "restart") {
        QStringList messages;
        s.registryAfterRestart(&messages, {true}); // A's row goes with its file
        QVERIFY(!QFileInfo::exists(fileA + "-journal"));
    }
    platform::DbConnection registry(QStringLiteral("registry"));
    registry.pointAt(s.folder.file("Data.dll"));
    if (renamed) {
        registry.exec("delete from tc_gcdm where gcdm = 'A'");
        platform::DbConnection section(QStringLiteral("section"));
        QCOMPARE(observation::renameSection(section, registry, s.folder.path(),
                                            {2, QStringLiteral("B"), true, true}, "A"),
                 QString());
    } else {
        observation::createSectionDatabase(registry, s.folder.path(), "A");
    }
    QVERIFY(!QFileInfo::exists(fileA + "-journal"));
    platform::DbConnection a(QStringLiteral("new"));
    a.pointAt(fileA);
    platform::DbQuery rows(a, "select (select count(*) from t_yhxx) + (select count(*) from "
                              "t_qvclgcb), (select * from pragma_integrity_check)");
    QVERIFY(rows.next());
    QCOMPARE(rows.integer(0), 0);
    QCOMPARE(rows.text(1), QStringLiteral("ok"));
}

// The row of a new section and its marks are written together or not at all: a setup that
// stops between them never leaves a row that no list but the setup's shows.
void TstSectionFiles::registrationOfANewSectionIsWhole() {
    testing::ProgramFolder folder;
    platform::DbConnection registry(QStringLiteral("registry"));
    platform::DbConnection section(QStringLiteral("section"));
    registry.pointAt(folder.file("Data.dll"));
    registry.exec("create trigger no_marks before update of iflast on tc_gcdm begin select "
                  "raise(abort, 'stopped'); end");
    const QString name = QStringLiteral("新断面23");
    QVERIFY_THROWS_EXCEPTION(platform::DbError, observation::registerTaskSection(
                                                    registry, section, folder.path(), name));
    QVERIFY(observation::registryRows(registry).isEmpty());

    registry.exec("drop trigger no_marks");
    observation::registerTaskSection(registry, section, folder.path(), name);
    const QList<observation::RegistryRow> rows = observation::registryRows(registry);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].gcdm, name);
    QVERIFY(rows[0].iflast && rows[0].ifinit);
    QCOMPARE(section.file(), folder.file(name + ".mdb"));
}

namespace {
const QString kAside = QStringLiteral("A.mdb") + observation::kSetAsideSuffix;
const QString kCopy = QStringLiteral("A.mdb") + observation::kRenamedCopySuffix;
const QString kNowhere = QStringLiteral("→nowhere"); // a link that points at nothing
} // namespace

void TstSectionFiles::startUpSettlesLeftovers_data() {
    // Before the start: "name" an empty file, "name=source" a copy, "name=" the file removed,
    // "name=" + kNowhere a link to nothing in its place.
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("files"); // the folder after the start, besides Data.dll
    QTest::addColumn<QString>("holder");    // the file that holds A's records afterwards
    QTest::addColumn<QStringList>("told");  // said in the one message; none: no message

    const QString records = QStringLiteral("=A.mdb");  // a copy of A's file, its 40 records
    const QString blank = QStringLiteral("=Data.dll"); // a section file without records
    const QStringList sections{"A.mdb", "B.mdb", "zhtj.mdb"};
    const auto with = [&](QStringList more) {
        more << "B.mdb"
             << "zhtj.mdb";
        more.sort();
        return more;
    };

    QTest::newRow("a deletion stopped with the file set aside")
        << QStringList{kAside + records, QStringLiteral("A.mdb=")} << sections << "A.mdb"
        << QStringList{};
    // "-new" sorts before "-old": deciding by names made the stale copy A's file.
    QTest::newRow("a stale renamed copy beside the set-aside file")
        << QStringList{kAside + records, kCopy + blank, QStringLiteral("A.mdb=")}
        << with({kAside, kCopy}) << kAside << QStringList{kAside, kCopy, "A.mdb"};
    QTest::newRow("a set-aside file that cannot go back")
        << QStringList{kAside + records, "A.mdb=" + kNowhere} << with({kAside}) << kAside
        << QStringList{kAside, "A.mdb", QStringLiteral("请勿删除")};
    QTest::newRow("a leftover beside a section that has its file")
        << QStringList{kAside + blank} << with({"A.mdb", kAside}) << "A.mdb" << QStringList{kAside};
    const QStringList own{"A.mdb-old",        "A.mdb-new",      "A.mdb-part",
                          "gone.mdb-journal", "gone.mdb-wal",   "C.mdb-old",
                          "D.mdb-new",        "notes.txt-part", "notes-journal"};
    QTest::newRow("files the program did not make")
        << own << with(QStringList(own) << "A.mdb") << "A.mdb" << QStringList{};
    QTest::newRow("leftovers of no registered section")
        << QStringList{"C.mdb" + observation::kSetAsideSuffix + records,
                       "D.mdb" + observation::kRenamedCopySuffix + blank,
                       "D.mdb" + observation::kRenamedCopySuffix + "-journal",
                       "E.mdb" + observation::kRenamedCopySuffix + "-journal",
                       "A.mdb" + platform::kCopyInProgressSuffix,
                       "F.mdb" + observation::kRenamedCopySuffix + platform::kCopyInProgressSuffix}
        << sections << "A.mdb" << QStringList{};
    // No single interrupted run leaves both: either may hold the records of a section whose
    // row went.
    const QString asideC = "C.mdb" + observation::kSetAsideSuffix;
    const QString copyC = "C.mdb" + observation::kRenamedCopySuffix;
    QTest::newRow("both leftovers of no registered section")
        << QStringList{asideC + records, copyC + blank} << with({"A.mdb", asideC, copyC}) << "A.mdb"
        << QStringList{asideC, copyC, "C.mdb"};
}

// What an interrupted rename or deletion left is settled from the registry and the files:
// a file that holds a section's records or that the program did not make is never removed,
// a section whose records sit in a file left aside is never offered to be dropped, and what
// cannot be settled is told once, naming the files.
void TstSectionFiles::startUpSettlesLeftovers() {
    QFETCH(QStringList, made);
    QFETCH(QStringList, files);
    QFETCH(QString, holder);
    QFETCH(QStringList, told);

    TwoSections s;
    for (const QString& entry : made) {
        const QString name = entry.section(u'=', 0, 0);
        const QString source = entry.section(u'=', 1);
        const QString path = s.folder.file(name);
        if (!entry.contains(u'='))
            s.folder.touch(name);
        else if (source.isEmpty())
            QVERIFY(QFile::remove(path)); // the file is gone
        else if (source == kNowhere)
            QVERIFY(QFile::remove(path) && QFile::link(s.folder.file("nowhere"), path));
        else
            QVERIFY(QFile::copy(s.folder.file(source), path));
    }

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), told.isEmpty() ? 0 : 1);
    for (const QString& text : told)
        QVERIFY2(messages[0].contains(QDir::toNativeSeparators(s.folder.file(text))) ||
                     messages[0].contains(text),
                 qPrintable(messages[0]));
    files << "Data.dll";
    files.sort();
    QCOMPARE(s.files(), files);
    QCOMPARE(s.recordsIn(holder), kRecords);
}

void TstSectionFiles::aFileThatCannotGoBackIsNamed_data() {
    QTest::addColumn<bool>("rename"); // else delete
    QTest::newRow("deletion") << false;
    QTest::newRow("rename") << true;
}

// The registry refuses the change and the file set aside cannot take its name again: the
// failure says where the section's records are; the next start keeps them and puts them back
// once it can.
void TstSectionFiles::aFileThatCannotGoBackIsNamed() {
    QFETCH(bool, rename);

    TwoSections s;
    const QString fileA = s.folder.file("A.mdb");
    const QString aside = s.folder.file(kAside);
    {
        platform::DbConnection registry(QStringLiteral("registry"));
        platform::DbConnection section(QStringLiteral("section"));
        registry.pointAt(s.folder.file("Data.dll"));
        registry.exec("create trigger locked before delete on tc_gcdm begin select "
                      "raise(abort, 'locked'); end");
        registry.exec("create trigger locked2 before update of gcdm on tc_gcdm begin select "
                      "raise(abort, 'locked'); end");
        // Something takes the name while the file is aside.
        const auto step = [&](SectionFileStep reached) {
            if (reached == SectionFileStep::OldSetAside)
                QFile::link(s.folder.file("nowhere"), fileA);
        };
        const QString failure = errorOf([&] {
            if (rename)
                observation::renameSection(section, registry, s.folder.path(), kRowA, "N", step);
            else
                observation::deleteSection(section, registry, s.folder.path(), kRowA, step);
        });
        QVERIFY2(failure.contains(QStringLiteral("“%1”中").arg(aside)), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("请勿删除")), qPrintable(failure));
        registry.exec("drop trigger locked");
        registry.exec("drop trigger locked2");
    }
    QCOMPARE(s.recordsIn(kAside), kRecords);

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(aside), qPrintable(messages[0]));
    QVERIFY(QFile::remove(fileA));
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages, QStringList());
    QCOMPARE(s.files(), (QStringList{"A.mdb", "B.mdb", "Data.dll", "zhtj.mdb"}));
    QCOMPARE(s.content("A"), QStringLiteral("%1 %1 A ok").arg(kRecords));
}

// The renamed copy cannot take its name, and the registry refuses the old name back: the
// section keeps its new name, the failure says which file holds its records, and no start
// removes that file; once the name is free, a start gives it to the copy.
void TstSectionFiles::aRenameThatCannotBeUndoneNamesTheCopy() {
    TwoSections s;
    const QString copy = s.folder.file("N.mdb") + observation::kRenamedCopySuffix;
    {
        platform::DbConnection registry(QStringLiteral("registry"));
        platform::DbConnection section(QStringLiteral("section"));
        registry.pointAt(s.folder.file("Data.dll"));
        registry.exec("create trigger locked before update of gcdm on tc_gcdm when new.gcdm = "
                      "'A' begin select raise(abort, 'locked'); end");
        // A file of the user's takes the new name after the registry change.
        const auto step = [&](SectionFileStep reached) {
            if (reached == SectionFileStep::RegistryCommitted)
                s.folder.touch("N.mdb");
        };
        const QString failure = errorOf([&] {
            observation::renameSection(section, registry, s.folder.path(), kRowA, "N", step);
        });
        QVERIFY2(failure.contains(QStringLiteral("“%1”中").arg(copy)), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("请勿删除")), qPrintable(failure));
        registry.exec("drop trigger locked");
    }

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 N 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(copy), qPrintable(messages[0]));
    QCOMPARE(s.recordsIn(QFileInfo(copy).fileName()), kRecords);
    QVERIFY(QFile::remove(s.folder.file("N.mdb")));
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 N 0 1", "2 B 1 1"}));
    QCOMPARE(messages, QStringList());
    QCOMPARE(s.files(), (QStringList{"B.mdb", "Data.dll", "N.mdb", "zhtj.mdb"}));
    QCOMPARE(s.content("N"), QStringLiteral("%1 %1 N ok").arg(kRecords));
}

// The renamed copy cannot take its name, the registry gives the old name back, but neither the
// old file can go back nor the copy be removed: the failure names both files and where they are.
void TstSectionFiles::aRenameThatCannotBeUndoneNamesEveryFileLeft() {
    TwoSections s;
    const QString copy = s.folder.file("N.mdb") + observation::kRenamedCopySuffix;
    const QString aside = s.folder.file(kAside);
    platform::DbConnection registry(QStringLiteral("registry"));
    platform::DbConnection section(QStringLiteral("section"));
    registry.pointAt(s.folder.file("Data.dll"));
    const auto step = [&](SectionFileStep reached) {
        if (reached == SectionFileStep::OldSetAside) {
            // Something takes the old name, and the copy turns into what cannot be removed.
            QFile::link(s.folder.file("nowhere"), s.folder.file("A.mdb"));
            QFile::remove(copy);
            QDir().mkpath(copy + "/x");
        }
        if (reached == SectionFileStep::RegistryCommitted)
            s.folder.touch("N.mdb");
    };
    const QString failure = errorOf(
        [&] { observation::renameSection(section, registry, s.folder.path(), kRowA, "N", step); });
    QVERIFY2(failure.contains(QStringLiteral("“%1”中").arg(aside)), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("“%1”").arg(copy)), qPrintable(failure));
    QCOMPARE(s.recordsIn(kAside), kRecords);
}

namespace {

// A's records in the file set aside, a stale renamed copy beside it and A.mdb gone: the
// start-up keeps both and cannot tell which holds the records.
void leaveARecordsAside(TwoSections& s) {
    QVERIFY(QFile::rename(s.folder.file("A.mdb"), s.folder.file(kAside)));
    QVERIFY(QFile::copy(s.folder.file("Data.dll"), s.folder.file(kCopy)));
}

const QStringList kKeptFiles{kAside, kCopy, "B.mdb", "Data.dll", "zhtj.mdb"};

} // namespace

void TstSectionFiles::recordsKeptAsideAreNeverCovered_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("entry: the setup window opens A, the last used") << "setup window";
    QTest::newRow("entry: the setup saves a task of A") << "setup save";
    QTest::newRow("entry: the setup saves a task of a, A in another case") << "setup save a";
    QTest::newRow("a new section's file from the template") << "template";
    QTest::newRow("picker: statistics, length classes, browser, annex reports") << "picker";
    QTest::newRow("summary report and export: the section's file opened") << "open";
    QTest::newRow("import into A") << "import";
    QTest::newRow("deletion") << "delete";
    QTest::newRow("rename") << "rename";
}

// From the state the start-up leaves with A's records kept aside, no path makes or opens a file
// in A's place or removes a leftover: each says where A's records are and stops.
void TstSectionFiles::recordsKeptAsideAreNeverCovered() {
    QFETCH(QString, path);

    TwoSections s;
    leaveARecordsAside(s);
    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);

    QString told;
    {
        testing::PromptScope prompt;
        TFrmMain main(s.folder.path());
        main.FormShow();
        prompt->messages.clear(); // the start-up's own notice
        main.AdoConnDatadll.exec("update tc_gcdm set iflast = (gcdm = 'A')");
        const QString dataPath = s.folder.path();
        told = errorOf([&] {
            if (path == "setup window") {
                TFrmSetup setup(&main);
                setup.FormShow();
                QCOMPARE(setup.cbDmmc->currentText(), QStringLiteral("A"));
            } else if (path == "setup save" || path == "setup save a") {
                observation::registerTaskSection(main.AdoConnDatadll, main.ADOConn, dataPath,
                                                 path == "setup save" ? "A" : "a");
            } else if (path == "template") {
                observation::createSectionDatabase(main.AdoConnDatadll, dataPath, "A");
            } else if (path == "picker") {
                TFrmTjSelect picker(&main);
                picker.Tag = 4;
                picker.FormShow();
                picker.cbDmmc->setEditText("A");
                picker.bbtnconfirmClick();
            } else if (path == "open") {
                observation::pointAtSection(main.ADOConn, dataPath, "A");
                main.ADOConn.database();
            } else if (path == "import") {
                observation::sectionFileOf(main.AdoConnDatadll, dataPath, "a");
            } else if (path == "delete") {
                observation::deleteSection(main.ADOConn, main.AdoConnDatadll, dataPath, kRowA);
            } else {
                observation::renameSection(main.ADOConn, main.AdoConnDatadll, dataPath, kRowA, "N");
            }
        });
        if (told.isEmpty())
            told = prompt->last();
    }
    for (const QString& file : {kAside, kCopy})
        QVERIFY2(told.contains(QDir::toNativeSeparators(s.folder.file(file))), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("改名为“A.mdb”")), qPrintable(told));
    QCOMPARE(s.files(), kKeptFiles);
    QCOMPARE(s.recordsIn(kAside), kRecords);
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 1 1", "2 B 0 1"}));
    QCOMPARE(s.files(), kKeptFiles);
}

// The user does what the start-up asks: the right leftover becomes A.mdb, and the next start
// keeps A with its records; the other leftover stays, told without inviting its deletion.
void TstSectionFiles::theWayOutOfKeptLeftovers() {
    TwoSections s;
    leaveARecordsAside(s);
    QStringList messages;
    s.registryAfterRestart(&messages);
    QVERIFY(QFile::rename(s.folder.file(kAside), s.folder.file("A.mdb")));

    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(s.folder.file(kCopy))),
             qPrintable(messages[0]));
    QVERIFY2(!messages[0].contains(QStringLiteral("自行删除")), qPrintable(messages[0]));
    QCOMPARE(s.files(), (QStringList{"A.mdb", kCopy, "B.mdb", "Data.dll", "zhtj.mdb"}));
    QCOMPARE(s.content("A"), QStringLiteral("%1 %1 A ok").arg(kRecords));
    platform::DbConnection section(QStringLiteral("opened"));
    observation::pointAtSection(section, s.folder.path(), "A");
    platform::DbQuery q(section, "select count(*) from t_qvclgcb");
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), kRecords);
}

void TstSectionFiles::filesDifferingInCaseAreNamedNeverTaken_data() {
    QTest::addColumn<QString>("before"); // what else is in the folder
    QTest::newRow("abc.mdb beside ABC.mdb") << "abc.mdb";
    QTest::newRow("abc.mdb, ABC's file set aside by a deletion") << "abc.mdb, aside";
}

// ABC is registered and holds the records; abc.mdb is another file. The start-up names both and
// which one is ABC's, removes neither, never takes abc.mdb for ABC's file and never invites the
// deletion of the file holding ABC's records.
void TstSectionFiles::filesDifferingInCaseAreNamedNeverTaken() {
    QFETCH(QString, before);
    TwoSections s;
    QVERIFY(QFile::rename(s.folder.file("A.mdb"), s.folder.file("ABC.mdb")));
    {
        platform::DbConnection registry(QStringLiteral("fixture-registry"));
        registry.pointAt(s.folder.file("Data.dll"));
        registry.exec("update tc_gcdm set gcdm = 'ABC' where dmdm = 1");
    }
    s.folder.addSection("abc");
    if (before.contains("aside"))
        QVERIFY(QFile::rename(s.folder.file("ABC.mdb"),
                              s.folder.file("ABC.mdb") + observation::kSetAsideSuffix));

    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 ABC 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);
    const QString abc = QDir::toNativeSeparators(s.folder.file("abc.mdb"));
    const QString ABC = QDir::toNativeSeparators(s.folder.file("ABC.mdb"));
    QVERIFY2(messages[0].contains(abc) && messages[0].contains(ABC), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QStringLiteral("数据文件是“%1”").arg(ABC)),
             qPrintable(messages[0]));
    QVERIFY2(!messages[0].contains(QStringLiteral("自行删除")), qPrintable(messages[0]));
    QCOMPARE(s.files(), (QStringList{"ABC.mdb", "B.mdb", "Data.dll", "abc.mdb", "zhtj.mdb"}));
    QCOMPARE(s.recordsIn("ABC.mdb"), kRecords);
    QCOMPARE(s.recordsIn("abc.mdb"), 0);

    platform::DbConnection section(QStringLiteral("opened"));
    observation::pointAtSection(section, s.folder.path(), "ABC");
    QCOMPARE(section.file(), s.folder.file("ABC.mdb"));
}

// One section whatever the letter case of its name: the setup and the import reach the
// registered section's own file.
void TstSectionFiles::aNameInAnotherCaseIsTheRegisteredSection() {
    TwoSections s;
    platform::DbConnection registry(QStringLiteral("registry"));
    platform::DbConnection section(QStringLiteral("section"));
    registry.pointAt(s.folder.file("Data.dll"));
    QCOMPARE(observation::sectionFileOf(registry, s.folder.path(), "a"), s.folder.file("A.mdb"));
    observation::registerTaskSection(registry, section, s.folder.path(), "a");
    QCOMPARE(section.file(), s.folder.file("A.mdb"));
    QCOMPARE(s.files(), (QStringList{"A.mdb", "B.mdb", "Data.dll", "zhtj.mdb"}));
    QVERIFY_THROWS_EXCEPTION(platform::DbError,
                             observation::createSectionDatabase(registry, s.folder.path(), "a"));
}

// The registry names A, and only a.mdb is there: the start-up names it, never offers to drop A
// and never opens a.mdb for A; once the user gives it A's name, A is whole again.
void TstSectionFiles::aFileInAnotherCaseIsNeverTheSections() {
    TwoSections s;
    QVERIFY(QFile::rename(s.folder.file("A.mdb"), s.folder.file("a.mdb")));
    QStringList messages;
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(s.folder.file("a.mdb"))) &&
                 messages[0].contains(QStringLiteral("改名为“A.mdb”")),
             qPrintable(messages[0]));
    QCOMPARE(s.files(), (QStringList{"B.mdb", "Data.dll", "a.mdb", "zhtj.mdb"}));
    platform::DbConnection section(QStringLiteral("opened"));
    observation::pointAtSection(section, s.folder.path(), "A");
    QVERIFY_THROWS_EXCEPTION(platform::DbError, section.database());

    QVERIFY(QFile::rename(s.folder.file("a.mdb"), s.folder.file("A.mdb")));
    QCOMPARE(s.registryAfterRestart(&messages), (QStringList{"1 A 0 1", "2 B 1 1"}));
    QCOMPARE(messages, QStringList());
    QCOMPARE(s.content("A"), QStringLiteral("%1 %1 A ok").arg(kRecords));
}

QTEST_MAIN(TstSectionFiles)
#include "tst_sectionfiles.moc"
