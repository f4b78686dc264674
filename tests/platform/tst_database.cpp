// The database layer on a fresh copy of the shipped template: dialect, parameters, types,
// transactions and the whole-file copy.
#include "killedchild.h"
#include "platform/database.h"
#include "platform/filecopy.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTest>

using platform::DbConnection;
using platform::DbError;
using platform::DbQuery;

// Each slot builds its own ProgramFolder and DbConnection, so no test sees rows, files or journals
// left by another.
class TstDatabase : public QObject {
    Q_OBJECT

private slots:
    void bindsPositionalParameters_data();
    void bindsPositionalParameters();
    void missingParameterIsAnError();
    void nullReadsAsZeroEmptyOrFalse();
    void dialectFeatures_data();
    void dialectFeatures();
    void refusesValuesAColumnCannotHold();
    void schemaStatementsRunTwice();
    void transactionRollsBackUnlessCommitted();
    void reopensOnNextUseAfterPointing();
    void missingFileIsAnErrorAndNotCreated();
    void copyHoldsEveryCommittedRow();
    void copyLeavesOutAnUncommittedTransaction_data();
    void copyLeavesOutAnUncommittedTransaction();
    void copyClearsAStaleJournalAtItsTarget();
    void aDatabaseThatCannotBeRemovedKeepsItsJournal();
    void locateFindsFirstMatchingRow();
    void driverFailuresSayWhatFailed_data();
    void driverFailuresSayWhatFailed();
    void causesOfCommonFailures_data();
    void causesOfCommonFailures();
    void realFailuresGiveTheirCause_data();
    void realFailuresGiveTheirCause();
    void vanishedFileIsSaidToBeGone_data();
    void vanishedFileIsSaidToBeGone();
};

void TstDatabase::bindsPositionalParameters_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expectedSql");
    QTest::addColumn<int>("valueCount");
    // Each ":n" outside quotes becomes "?", and one value is bound for each occurrence, so the
    // value count equals the number of markers found, not the size of the list passed in.
    QTest::newRow("in order") << "insert into t values(:0,:1)"
                              << "insert into t values(?,?)" << 2;
    // ":1, :0, :1" gives three markers, so three bound values; a reused index is bound once per
    // use.
    QTest::newRow("reused and reordered") << "select :1, :0, :1"
                                          << "select ?, ?, ?" << 3;
    // Markers inside single quotes, double quotes and square brackets are text or names, so only
    // the last ":0" is replaced, leaving one value.
    QTest::newRow("quoted text left alone") << "select ':0', \":1\", [:2], :0"
                                            << "select ':0', \":1\", [:2], ?" << 1;
    // The colon inside the quoted '12:00' must not start a marker; only ":0" after "a=" is bound.
    QTest::newRow("time literal untouched") << "select '12:00' where a=:0"
                                            << "select '12:00' where a=?" << 1;
}

void TstDatabase::bindsPositionalParameters() {
    QFETCH(QString, sql);
    QFETCH(QString, expectedSql);
    QFETCH(int, valueCount);
    // Three values are offered to every row; rows that use fewer markers show that unused values
    // are not bound.
    const auto bound = platform::bindPositional(
        sql, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(bound.sql, expectedSql);
    QCOMPARE(bound.values.size(), valueCount);
}

void TstDatabase::missingParameterIsAnError() {
    // Index 2 asks for a third value when only indices 0 and 1 exist, so binding throws instead of
    // binding a null.
    QVERIFY_THROWS_EXCEPTION(DbError, platform::bindPositional("select :2", {1, 2}));
}

void TstDatabase::nullReadsAsZeroEmptyOrFalse() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    db.exec("insert into tc_gcdm (dmdm, gcdm) values (1, 'a')");
    // Column 2 is max() over a subquery whose "where 0" selects no rows, so it is null; column 3
    // is a literal null.
    DbQuery q(db, "select iflast, ifinit, (select max(dmdm) from tc_gcsd where 0), null from "
                  "tc_gcdm");
    QVERIFY(q.next());
    // The insert sets only dmdm and gcdm, and the test expects the unset iflast to read as false.
    QCOMPARE(q.boolean("iflast"), false);
    // The null from max() must read as 0 through both the integer and the floating-point
    // accessors.
    QCOMPARE(q.integer(2), 0);
    QCOMPARE(q.number(2), 0.0);
    QCOMPARE(q.text(3), QString());
}

void TstDatabase::dialectFeatures_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("expected");
    // mid counts from 1: starting at character 1 and taking 4 gives "2024".
    QTest::newRow("mid") << "select mid('2024-03-05', 1, 4)" << QVariantList{} << "2024";
    // A bound text parameter works as mid's argument: characters 6 and 7 of "2024-03-05" are "03".
    QTest::newRow("mid of parameter")
        << "select mid(:0, 6, 2)" << QVariantList{"2024-03-05"} << "03";
    // The offsets count characters, not bytes: characters 3 and 4 of a four-character Chinese
    // string are its last two.
    QTest::newRow("mid of Chinese") << "select mid('干流船舶', 3, 2)" << QVariantList{} << "船舶";
    // true and false read as 1 and 0, so 1 + 0 * 2 gives "1".
    QTest::newRow("true and false") << "select true + false * 2" << QVariantList{} << "1";
    // Upper-case table and column names must match the lower-case schema.
    QTest::newRow("names ignore case")
        << "select SDFW from TC_GCSD where SDDM = 1" << QVariantList{} << "00~01";
    // 'ABC' must equal the 'abc' inserted before the query, so text comparison ignores case.
    QTest::newRow("text ignores case")
        << "select count(*) from tc_gcdm where gcdm = :0" << QVariantList{"ABC"} << "1";
    // The like pattern is a constant match, true for every row, so the count equals the template's
    // tc_gcsd row count of 24.
    QTest::newRow("like with a month") << "select count(*) from tc_gcsd where '2024-03-05' like :0"
                                       << QVariantList{"2024-03%"} << "24";
}

void TstDatabase::dialectFeatures() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, expected);
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    db.exec("insert into tc_gcdm (dmdm, gcdm) values (1, 'abc')");
    DbQuery q(db, sql, params);
    QVERIFY(q.next());
    QCOMPARE(q.text(0), expected);
}

void TstDatabase::refusesValuesAColumnCannotHold() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    // hlbh is read back as an integer, and the text '1a' cannot become one, so the insert must
    // throw.
    QVERIFY_THROWS_EXCEPTION(
        DbError, db.exec("insert into t_qvclgcb (gcrq, sddm, hlbh) values ('2024-01-01', 1, :0)",
                         {QStringLiteral("1a")}));
    // The text "12" can become an integer, so it is stored; the single row read below shows that
    // the refused insert left nothing behind.
    db.exec("insert into t_qvclgcb (gcrq, sddm, hlbh) values ('2024-01-01', 1, :0)",
            {QStringLiteral("12")});
    DbQuery q(db, "select hlbh from t_qvclgcb");
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), 12);
    QVERIFY(!q.next());
}

void TstDatabase::schemaStatementsRunTwice() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    const QString createLog = "create table t_log (logtime varchar(19),czfs varchar(50),cznr "
                              "memo,czr varchar(20))";
    // tryExec reports failure by returning false instead of throwing, so schema steps can be run
    // again on an already updated file.
    QVERIFY(db.tryExec(createLog));
    // The table now exists, so the same create statement must fail without an exception.
    QVERIFY(!db.tryExec(createLog));
    // The template already carries czsj; adding it again fails quietly.
    QVERIFY(!db.tryExec("alter table t_qvclgcb add czsj varchar(19) "));
    // Both names are given in upper case against a lower-case schema, so the lookup must ignore
    // case.
    QVERIFY(db.hasColumn("T_QVCLGCB", "CZSJ"));
    QVERIFY(db.hasColumn("t_log", "cznr"));
    // 5000 characters go into the memo column cznr, so memo must hold text far longer than the
    // varchar columns.
    db.exec("insert into t_log values ('2024-01-01 00:00:00', 'k', :0, 'HOST')",
            {QString(5000, u'长')});
}

void TstDatabase::transactionRollsBackUnlessCommitted() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    // The second insert puts 'x' into the integer column hlbh and throws before commit; leaving
    // the block unwinds tx, which must undo the first insert too.
    try {
        platform::DbTransaction tx(db);
        db.exec("insert into tc_gcdm (dmdm, gcdm) values (1, 'a')");
        db.exec("insert into t_qvclgcb (hlbh) values ('x')");
        tx.commit();
    } catch (const DbError&) {
    }
    // A count of 0 proves the rollback covered the earlier successful insert.
    DbQuery q(db, "select count(*) from tc_gcdm");
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), 0);
    {
        // The same steps with commit reached keep the row, giving a count of 1.
        platform::DbTransaction tx(db);
        db.exec("insert into tc_gcdm (dmdm, gcdm) values (1, 'a')");
        tx.commit();
    }
    DbQuery again(db, "select count(*) from tc_gcdm");
    QVERIFY(again.next());
    QCOMPARE(again.integer(0), 1);
}

void TstDatabase::reopensOnNextUseAfterPointing() {
    testing::ProgramFolder folder;
    folder.addSection("a");
    folder.addSection("b");
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("a.mdb"));
    db.exec("insert into t_yhxx (id, Dmmc) values (1, 'a')");
    QVERIFY(db.connected());
    // Pointing elsewhere drops the open connection at once; no file is opened until the next
    // statement.
    db.pointAt(folder.file("b.mdb"));
    QVERIFY(!db.connected());
    // The query opens b.mdb, and a count of 0 shows the row written to a.mdb did not follow.
    DbQuery q(db, "select count(*) from t_yhxx");
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), 0);
}

void TstDatabase::missingFileIsAnErrorAndNotCreated() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    // Opening a path that does not exist must fail instead of creating an empty database there.
    db.pointAt(folder.file("none.mdb"));
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("select 1"));
    // The failed open must not leave an empty file behind, or a later run would find a database
    // without tables.
    QVERIFY(!QFile::exists(folder.file("none.mdb")));
}

void TstDatabase::copyHoldsEveryCommittedRow() {
    testing::ProgramFolder folder;
    folder.addSection("a");
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("a.mdb"));
    db.exec("insert into t_gcdatetime (StartDate) values ('2024-01-01')");
    // The connection stays open: a whole-file copy must still see the row.
    QVERIFY(platform::copyWholeFile(folder.file("a.mdb"), folder.file("copy.mdb")));
    // Once the target exists, a second copy to it must return false and leave the first copy as it
    // is.
    QVERIFY(!platform::copyWholeFile(folder.file("a.mdb"), folder.file("copy.mdb")));
    DbConnection copy(QStringLiteral("c"));
    copy.pointAt(folder.file("copy.mdb"));
    DbQuery q(copy, "select StartDate from t_gcdatetime");
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("2024-01-01"));
}

namespace {
// A section file "a.mdb" with 400 committed records and the hot journal of a killed writer;
// true when the journal is there.
bool addSectionWithAHotJournal(const testing::ProgramFolder& folder) {
    folder.addSection("a");
    const QString file = folder.file("a.mdb");
    {
        DbConnection db(QStringLiteral("writer"));
        db.pointAt(file);
        // The recursive select makes 400 rows, each with a 2000-character weather value, about
        // 800,000 characters in all, so the rows fill many pages.
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                "insert into t_qvclgcb (gcdm, weather) select 'committed', "
                "printf('%.2000c', 'x') from n");
    }
    // The writer connection was closed when its block ended, so the hot journal is made only after
    // every row was committed.
    return testing::leaveHotJournal(file);
}

bool isIntact(DbConnection& db) {
    // integrity_check returns the single row "ok" when it finds no damage; anything else, or no
    // row at all, counts as damaged.
    DbQuery check(db, "pragma integrity_check");
    return check.next() && check.text(0) == QStringLiteral("ok");
}
} // namespace

void TstDatabase::copyLeavesOutAnUncommittedTransaction_data() {
    QTest::addColumn<bool>("throughConnection");
    QTest::newRow("whole-file copy") << false;
    QTest::newRow("disconnect-first copy") << true;
}

void TstDatabase::copyLeavesOutAnUncommittedTransaction() {
    QFETCH(bool, throughConnection);
    testing::ProgramFolder folder;
    const QString source = folder.file("a.mdb");
    QVERIFY(addSectionWithAHotJournal(folder));

    const QString target = folder.file("copy.mdb");
    DbConnection db(QStringLiteral("t"));
    // One route copies the file through the connection's own copy function, the other copies the
    // bare file; db is never pointed at the source in either route.
    QVERIFY(throughConnection ? platform::copyDatabaseFile(db, source, target)
                              : platform::copyWholeFile(source, target));
    DbConnection copy(QStringLiteral("c"));
    copy.pointAt(target);
    QVERIFY(isIntact(copy));
    // Grouping by gcdm shows whether any row from the uncommitted transaction survived: a single
    // group "committed" with 400 rows means none did.
    DbQuery rows(copy, "select gcdm, count(*) from t_qvclgcb group by gcdm");
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), QStringLiteral("committed"));
    QCOMPARE(rows.integer(1), 400);
    QVERIFY(!rows.next());
    // The source was rolled back too: its journal is gone.
    QVERIFY(!QFileInfo::exists(source + "-journal"));
}

// A file removed while its hot journal stayed: a new copy under its name must not have the old
// file's pages rolled into it.
void TstDatabase::copyClearsAStaleJournalAtItsTarget() {
    testing::ProgramFolder folder;
    const QString target = folder.file("a.mdb");
    QVERIFY(addSectionWithAHotJournal(folder));
    // Only the database file is removed; its hot journal stays beside the path.
    QVERIFY(QFile::remove(target));

    // The template copied into place has no rows in t_qvclgcb, so any rows seen later would come
    // from the old journal.
    QVERIFY(platform::copyWholeFile(folder.file("Data.dll"), target));
    // The copy must remove the stale journal, or opening the new file would roll the old file's
    // pages into it.
    QVERIFY(!QFileInfo::exists(target + "-journal"));
    DbConnection copy(QStringLiteral("c"));
    copy.pointAt(target);
    QVERIFY(isIntact(copy));
    DbQuery rows(copy, "select count(*) from t_qvclgcb");
    QVERIFY(rows.next());
    // A count of 0 confirms that no page from the removed file was restored.
    QCOMPARE(rows.integer(0), 0);
}

// The journal of a database still there is what repairs it after a crash: it goes only with
// the database.
void TstDatabase::aDatabaseThatCannotBeRemovedKeepsItsJournal() {
    testing::ProgramFolder folder;
    const QString file = folder.file("X.mdb");
    // A directory that holds an entry cannot be removed as a file, so removing the database must
    // fail.
    QVERIFY(QDir().mkpath(file + "/x")); // a folder in its place cannot be removed as a file
    QFile journal(file + "-journal");
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.close();

    // The empty journal must outlive the failed removal, since it would still be needed to repair
    // the database.
    QVERIFY(!platform::removeDatabaseFile(file));
    QVERIFY(QFileInfo::exists(file + "-journal"));
}

void TstDatabase::locateFindsFirstMatchingRow() {
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    DbQuery q(db, "select sddm, sdfw from tc_gcsd order by sddm");
    // locate reads forward to the first row whose sdfw matches and leaves the query on it; "09~10"
    // is on the row with sddm 10.
    QVERIFY(q.locate("sdfw", "09~10"));
    QCOMPARE(q.integer("sddm"), 10);
    // No row holds "24~25", so locate returns false after reading past the last row.
    QVERIFY(!q.locate("sdfw", "24~25"));
    // Rows are read once, in order; going back to an earlier row runs the select again.
    QVERIFY(q.locate("sdfw", "00~01"));
    QCOMPARE(q.integer("sddm"), 1);
    // first() must also run the select again, because the query cannot step back.
    QVERIFY(q.first());
    QCOMPARE(q.integer(0), 1);
    // The underlying query stays forward-only; going back is done by running the select again, not
    // by scrolling.
    QVERIFY(q.raw().isForwardOnly());
}

void TstDatabase::driverFailuresSayWhatFailed_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("driverText");
    // A statement the database cannot parse or resolve is reported with a sentence about the
    // statement itself.
    QTest::newRow("unknown column") << "select no_such_column from tc_gcsd"
                                    << "数据库语句有误："
                                    << "no such column";
    // A value the column refuses is reported as a read or write failure of the file, with the file
    // name in quotes.
    QTest::newRow("value the column cannot hold") << "insert into t_qvclgcb (hlbh) values ('1a')"
                                                  << "数据库文件“Data.dll”读写失败："
                                                  << "cannot store TEXT value in INTEGER column";
}

// The user reads first what failed, in Chinese; the driver's words follow for the expert.
void TstDatabase::driverFailuresSayWhatFailed() {
    QFETCH(QString, sql);
    QFETCH(QString, sentence);
    QFETCH(QString, driverText);
    testing::ProgramFolder folder;
    DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("Data.dll"));
    try {
        db.exec(sql);
        QFAIL("the statement ran");
    } catch (const DbError& e) {
        // The Chinese sentence must come first, and the driver's own words must still appear later
        // in the text.
        QVERIFY2(e.text().startsWith(sentence), qPrintable(e.text()));
        QVERIFY2(e.text().contains(driverText), qPrintable(e.text()));
    }
}

void TstDatabase::causesOfCommonFailures_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<QString>("cause");
    const QString readOnly = QStringLiteral("数据库文件或其所在文件夹只读，不能写入");
    const QString inUse = QStringLiteral("数据库文件正被其他程序使用，请稍后再试");
    const QString damaged = QStringLiteral("文件不是本程序的数据库文件，或已损坏");
    const QString keyPresent = QStringLiteral("已有关键字相同的记录");
    // Each row gives the error's native code as text; the row name says which case the code stands
    // for.
    QTest::newRow("read-only file") << 8 << "attempt to write a readonly database" << readOnly;
    // This code differs from the read-only-file row but gives the same cause.
    QTest::newRow("read-only folder") << 1544 << "attempt to write a readonly database" << readOnly;
    // Same driver text as the two rows above, but a different cause, so the cause is chosen by
    // code and not by the words alone.
    QTest::newRow("moved while open") << 1032 << "attempt to write a readonly database"
                                      << QStringLiteral("数据库文件已被移走或删除");
    QTest::newRow("busy") << 5 << "database is locked" << inUse;
    QTest::newRow("locked") << 6 << "database table is locked" << inUse;
    QTest::newRow("disk full") << 13 << "database or disk is full" << QStringLiteral("磁盘已满");
    QTest::newRow("I/O error") << 10 << "disk I/O error" << QStringLiteral("磁盘读写出错");
    // A read error has its own code yet gives the same cause as a general I/O error.
    QTest::newRow("read error") << 266 << "disk I/O error" << QStringLiteral("磁盘读写出错");
    QTest::newRow("not a database") << 26 << "file is not a database" << damaged;
    QTest::newRow("damaged") << 11 << "database disk image is malformed" << damaged;
    QTest::newRow("cannot open") << 14 << "unable to open database file"
                                 << QStringLiteral("没有读写权限，或所在文件夹不能访问");
    // The table name is taken from the driver's message and placed in the Chinese cause.
    QTest::newRow("missing table")
        << 1 << "no such table: t_Printinfo" << QStringLiteral("数据库中缺少表“t_Printinfo”");
    // A unique constraint and a primary-key constraint have different codes but give the same
    // cause.
    QTest::newRow("unique key") << 2067 << "UNIQUE constraint failed: jtzhtj.nf, jtzhtj.tbdw"
                                << keyPresent;
    QTest::newRow("primary key") << 1555 << "UNIQUE constraint failed: t.id" << keyPresent;
    // A code with no Chinese cause keeps the driver's message inside full-width brackets.
    QTest::newRow("anything else keeps the driver text in brackets")
        << 1299 << "NOT NULL constraint failed: t.x"
        << QStringLiteral("数据库报告错误（NOT NULL constraint failed: t.x）");
}

// The cause is Chinese for the failures a user can act on; the driver's own words stay only,
// in brackets, for anything else, and its "unable to fetch row" tail never shows.
void TstDatabase::causesOfCommonFailures() {
    QFETCH(int, code);
    QFETCH(QString, driverText);
    QFETCH(QString, cause);
    // The Chinese first argument fills the driver-text slot, and driverText from the row fills the
    // database-text slot.
    const QSqlError error(QStringLiteral("无法获取行"), driverText, QSqlError::StatementError,
                          QString::number(code));
    QCOMPARE(platform::databaseFailureCause(error), cause);
}

void TstDatabase::realFailuresGiveTheirCause_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing table") << ""
                                   << "select * from t_Printinfo_gone"
                                   << "数据库中缺少表“t_Printinfo_gone”";
    QTest::newRow("key already present") << "insert into tc_gcsd (sddm, sdfw) values (99, 'x')"
                                         << "insert into tc_gcsd (sddm, sdfw) values (99, 'y')"
                                         << "已有关键字相同的记录";
    // query_only makes every later write fail as it would on a read-only file.
    QTest::newRow("read-only") << "PRAGMA query_only = 1"
                               << "insert into tc_gcsd (sddm, sdfw) values (98, 'x')"
                               << "数据库文件或其所在文件夹只读，不能写入";
    QTest::newRow("not a database") << "junk"
                                    << "select * from tc_gcsd"
                                    << "文件不是本程序的数据库文件，或已损坏";
}

void TstDatabase::realFailuresGiveTheirCause() {
    QFETCH(QString, setup);
    QFETCH(QString, sql);
    QFETCH(QString, cause);
    testing::ProgramFolder folder;
    const QString file = folder.file("Data.dll");
    // Overwriting the template with 4096 'x' bytes leaves a file that does not start like a
    // database.
    if (setup == "junk") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    DbConnection db(QStringLiteral("t"));
    db.pointAt(file);
    // The "junk" row has no statement to run; its setup was the file overwrite above.
    if (!setup.isEmpty() && setup != "junk")
        db.exec(setup);
    try {
        db.exec(sql);
        QFAIL("the statement ran");
    } catch (const DbError& e) {
        // The message ends with the full-width colon and the cause, and it names the file.
        QVERIFY2(e.text().endsWith(QStringLiteral("：") + cause), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Data.dll")), qPrintable(e.text()));
        // The driver's "unable to fetch row" wording must not reach the user.
        QVERIFY2(!e.text().contains(QStringLiteral("fetch")), qPrintable(e.text()));
    }
}

void TstDatabase::vanishedFileIsSaidToBeGone_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("renamed") << "renamed";
    QTest::newRow("replaced by another file") << "replaced";
}

// A file taken away while the program has it open: the next write fails, and the user hears
// that the file is gone, not that it is read-only.
void TstDatabase::vanishedFileIsSaidToBeGone() {
    QFETCH(QString, how);
    testing::ProgramFolder folder;
    const QString file = folder.file("Data.dll");
    const QString other = folder.file("other.dll");
    // The spare copy is taken before the connection opens, so the replacing file is a valid
    // database of the same schema.
    QVERIFY(QFile::copy(file, other));
    DbConnection db(QStringLiteral("t"));
    db.pointAt(file);
    // Running one query opens the connection, so the file is taken away while it is open.
    DbQuery(db, "select count(*) from tc_gcsd").next();
    if (how == "renamed") {
        QVERIFY(QFile::rename(file, folder.file("moved.dll")));
    } else {
        QVERIFY(QFile::remove(file));
        // A different file now sits at the old path, but the open connection still belongs to the
        // removed one.
        if (how == "replaced")
            QVERIFY(QFile::rename(other, file));
    }
    try {
        db.exec("insert into tc_gcsd (sddm, sdfw) values (97, 'x')");
        QFAIL("the statement ran");
    } catch (const DbError& e) {
        // All three ways must give exactly the same message: file name, read or write failure, and
        // the cause that the file was moved or deleted.
        QCOMPARE(e.text(),
                 QStringLiteral("数据库文件“Data.dll”读写失败：数据库文件已被移走或删除"));
    }
}

// The tests open no windows, so a GUI-less test application is enough.
QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
