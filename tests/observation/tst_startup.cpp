// The main window's start-up scan of the program folder, its status bar, timers and close.
#include "observation/sectionregistry.h"
#include "observation/windows/tfrmmain.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using observation::RegistryRow;

namespace {
// Reads the registry through the window's own connection to Data.dll and sorts it by dmdm, so each
// test can index rows in the order they were registered, whatever order registryRows returns them
// in.
QList<RegistryRow> rowsOf(TFrmMain& main) {
    QList<RegistryRow> rows = observation::registryRows(main.AdoConnDatadll);
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.dmdm < b.dmdm; });
    return rows;
}

// Writes one tc_gcdm row straight into the folder's Data.dll over a separate connection named
// "setup" before the window opens; ifinit is always true, dmdm and iflast are put into the SQL
// text, and the name is bound as parameter :0.
void addRegistryRow(const testing::ProgramFolder& folder, int dmdm, const QString& name,
                    bool iflast) {
    platform::DbConnection db(QStringLiteral("setup"));
    db.pointAt(folder.file("Data.dll"));
    db.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values (%1, :0, "
                           "%2, true)")
                .arg(dmdm)
                .arg(iflast ? "true" : "false"),
            {name});
}

} // namespace

// Each slot builds its own PromptScope and ProgramFolder, so the prompts are scripted and recorded
// per test and every start scans a folder of its own.
class TstStartup : public QObject {
    Q_OBJECT

private slots:
    void registersSectionFilesButNotTheSummary();
    void stemsKeepCaseAndMatchRegisteredNamesWithoutCase();
    void twoFilesOfOneNameAreNamedAndKept();
    void directoryNamedMdbIsNotRegistered();
    void registryMarksAreNeverNull_data();
    void registryMarksAreNeverNull();
    void missingFileQuestion_data();
    void missingFileQuestion();
    void brokenRegistryIsReportedAndStopsTheScan();
    void readOnlyRegistry_data();
    void readOnlyRegistry();
    void statusBarAndClock();
    void keepTimeFollowsTheClockOnlyWhenTicked();
    void closeQuery_data();
    void closeQuery();
};

// With section "a" and the summary file, the scan registers only "a" as dmdm 1 with both marks
// set, and shows no message; afterwards the section panel stays disabled and ADOConn is not
// connected.
void TstStartup::registersSectionFilesButNotTheSummary() {
    testing::PromptScope prompt;
    testing::ProgramFolder folder;
    folder.addSection("a");
    // The rename checks that the summary file is skipped whatever the case of its name.
    QFile::rename(folder.file("zhtj.mdb"), folder.file("Zhtj.mdb"));
    TFrmMain main(folder.path());
    main.FormShow();
    QCOMPARE(main.DataPath, folder.path());
    QCOMPARE(main.windowTitle(), QStringLiteral("Sevrinta"));
    const auto rows = rowsOf(main);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].dmdm, 1);
    QCOMPARE(rows[0].gcdm, QStringLiteral("a"));
    QVERIFY(rows[0].iflast);
    QVERIFY(rows[0].ifinit);
    QVERIFY(prompt->messages.isEmpty());
    QVERIFY(!main.GXPanel->isEnabled());
    QVERIFY(!main.ADOConn.connected());
}

// B.MDB has an upper-case extension and c matches the registered "C" without regard to case, so
// only B is added; it takes dmdm 8 (7 + 1), keeps its upper-case stem and becomes the last-used
// row.
void TstStartup::stemsKeepCaseAndMatchRegisteredNamesWithoutCase() {
    testing::PromptScope prompt;
    testing::ProgramFolder folder;
    folder.addShipped("Data.dll", "B.MDB");
    folder.addSection("c");
    addRegistryRow(folder, 7, "C", false);
    TFrmMain main(folder.path());
    main.FormShow();
    const auto rows = rowsOf(main);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].gcdm, QStringLiteral("C"));
    QCOMPARE(rows[1].dmdm, 8);
    QCOMPARE(rows[1].gcdm, QStringLiteral("B"));
    QVERIFY(rows[1].iflast);
}

// ABC.mdb and abc.mdb name one section: one is registered, and the start-up says which file
// the section is and that the other is no section's, removing neither.
void TstStartup::twoFilesOfOneNameAreNamedAndKept() {
    testing::PromptScope prompt;
    testing::ProgramFolder folder;
    folder.addSection("ABC");
    folder.addSection("abc");
    TFrmMain main(folder.path());
    main.FormShow();
    const auto rows = rowsOf(main);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].gcdm, QStringLiteral("ABC"));
    QCOMPARE(prompt->messages.size(), 1);
    const QString told = prompt->last();
    QVERIFY2(told.contains(QStringLiteral("数据文件是“%1”")
                               .arg(QDir::toNativeSeparators(folder.file("ABC.mdb")))) &&
                 told.contains(QDir::toNativeSeparators(folder.file("abc.mdb"))),
             qPrintable(told));
    // Both files must still be on disk after the start.
    QVERIFY(QFile::exists(folder.file("ABC.mdb")) && QFile::exists(folder.file("abc.mdb")));
}

// A folder named y.mdb is not a file, so the scan registers nothing for it.
void TstStartup::directoryNamedMdbIsNotRegistered() {
    testing::PromptScope prompt;
    testing::ProgramFolder folder;
    QDir(folder.path()).mkdir("y.mdb");
    TFrmMain main(folder.path());
    main.FormShow();
    QVERIFY(rowsOf(main).isEmpty());
}

void TstStartup::registryMarksAreNeverNull_data() {
    QTest::addColumn<QString>("row"); // a row written before the start, or none
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("marks"); // "gcdm iflast ifinit" by dmdm after the start
    // With nothing registered before the start, the scan adds a then b, and only b, the later one,
    // keeps the last-used mark.
    QTest::newRow("files found by the scan") << "" << true << QStringList{"a 0 1", "b 1 1"};
    // A row for b with both marks NULL sits beside a, the last used; the start fills b as not last
    // used and initialised because its file exists, and a keeps its mark.
    QTest::newRow("a setup killed between its statements, file made")
        << "insert into tc_gcdm (dmdm, gcdm) values (2, 'b')" << true
        << QStringList{"a 1 1", "b 0 1"};
    // The file of b is missing and the scripted answer keeps the row, so b is filled as not last
    // used and not initialised.
    QTest::newRow("a row without marks whose file is gone")
        << "insert into tc_gcdm (dmdm, gcdm) values (2, 'b')" << false
        << QStringList{"a 1 1", "b 0 0"};
}

// Every registered row has both marks after the start, so the picker, the export and the
// summary report find every section whose file exists.
void TstStartup::registryMarksAreNeverNull() {
    QFETCH(QString, row);
    QFETCH(bool, fileExists);
    QFETCH(QStringList, marks);
    testing::PromptScope prompt;
    testing::ProgramFolder folder;
    folder.addSection("a");
    if (fileExists)
        folder.addSection("b");
    // a is registered as last used first, then the raw statement adds b with both marks left NULL.
    if (!row.isEmpty()) {
        addRegistryRow(folder, 1, "a", true);
        platform::DbConnection db(QStringLiteral("setup"));
        db.pointAt(folder.file("Data.dll"));
        db.exec(row);
    }
    if (!fileExists)
        prompt->answers.enqueue(false); // keep the row of the missing file
    TFrmMain main(folder.path());
    main.FormShow();
    QStringList found;
    // Columns 1 and 2 turn NULL into false so the text compares as 0 or 1; column 3 is true while
    // any mark is still NULL.
    platform::DbQuery q(main.AdoConnDatadll, "select gcdm, iflast is not null and iflast, "
                                             "ifinit is not null and ifinit, iflast is null or "
                                             "ifinit is null from tc_gcdm order by dmdm");
    while (q.next()) {
        QVERIFY2(!q.boolean(3), qPrintable(q.text(0) + " has a NULL mark"));
        found.append(QStringLiteral("%1 %2 %3").arg(q.text(0)).arg(q.integer(1)).arg(q.integer(2)));
    }
    QCOMPARE(found, marks);
}

void TstStartup::missingFileQuestion_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("lastUsed");
    // Answering yes deletes "gone" and the last-used mark passes to b; answering no keeps all
    // three rows and gone keeps the mark.
    QTest::newRow("yes drops the row and moves iflast") << true << QStringList{"a", "b"} << "b";
    QTest::newRow("no keeps the row") << false << QStringList{"a", "b", "gone"} << "gone";
}

void TstStartup::missingFileQuestion() {
    QFETCH(bool, answer);
    QFETCH(QStringList, remaining);
    QFETCH(QString, lastUsed);
    testing::PromptScope prompt;
    prompt->answers.enqueue(answer);
    testing::ProgramFolder folder;
    folder.addSection("a");
    folder.addSection("b");
    addRegistryRow(folder, 1, "a", false);
    addRegistryRow(folder, 2, "b", false);
    addRegistryRow(folder, 3, "gone", true);
    TFrmMain main(folder.path());
    main.FormShow();
    // Only gone's file is missing, so exactly one question is asked, the stem followed by the
    // fixed text.
    QCOMPARE(prompt->texts(), QStringList{"gone数据文件丢失，是否从断面列表中删除？"});
    QStringList names;
    QString marked;
    // Concatenating the names of all marked rows means a single name in the result proves exactly
    // one row carries iflast.
    for (const auto& row : rowsOf(main)) {
        names << row.gcdm;
        if (row.iflast)
            marked += row.gcdm;
    }
    QCOMPARE(names, remaining);
    QCOMPARE(marked, lastUsed);
}

void TstStartup::brokenRegistryIsReportedAndStopsTheScan() {
    testing::PromptScope prompt;
    // The folder is built with false here; the start reports one error, and Data.dll is not
    // present afterwards.
    testing::ProgramFolder folder(false);
    folder.addSection("a");
    TFrmMain main(folder.path());
    main.FormShow();
    QCOMPARE(prompt->messages.size(), 1);
    QCOMPARE(prompt->messages[0].kind, testing::PromptMessage::Error);
    QVERIFY(!QFile::exists(folder.file("Data.dll")));
}

void TstStartup::readOnlyRegistry_data() {
    // A trailing "*" marks the row written as last used; the star is stripped from the name before
    // registering.
    QTest::addColumn<QStringList>("rows");  // registered before the start, "*" on the last used
    QTest::addColumn<QStringList>("files"); // section files in the folder
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    // Each string listed must appear in the single error message; an empty list means no message
    // at all.
    QTest::addColumn<QStringList>("notDone"); // said in the one message; none: no message

    const QString gone = QStringLiteral("gone数据文件丢失，是否从断面列表中删除？");
    QTest::newRow("one section, nothing to change")
        << QStringList{"a*"} << QStringList{"a"} << QList<bool>{} << QStringList{} << QStringList{};
    QTest::newRow("several sections, nothing to change")
        << QStringList{"a", "b*", "c"} << QStringList{"a", "b", "c"} << QList<bool>{}
        << QStringList{} << QStringList{};
    QTest::newRow("empty registry, empty folder")
        << QStringList{} << QStringList{} << QList<bool>{} << QStringList{} << QStringList{};
    QTest::newRow("a missing file kept")
        << QStringList{"a*", "gone"} << QStringList{"a"} << QList<bool>{false} << QStringList{gone}
        << QStringList{};
    // The file b.mdb cannot be registered and gone cannot be deleted even after yes, so both are
    // named in the one message.
    QTest::newRow("a new file, a missing file dropped")
        << QStringList{"a*", "gone"} << QStringList{"a", "b"} << QList<bool>{true}
        << QStringList{gone} << QStringList{"b.mdb", "gone"};
    // No row carries the last-used mark and the registry cannot be written to set it, which is
    // reported.
    QTest::newRow("no last-used mark") << QStringList{"a", "b"} << QStringList{"a", "b"}
                                       << QList<bool>{} << QStringList{} << QStringList{"最近使用"};
}

// A registry that cannot be written starts without a word when nothing needs changing; what
// needs a change is said once, and the other steps still run.
void TstStartup::readOnlyRegistry() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, files);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, notDone);

    testing::PromptScope prompt;
    for (bool answer : answers)
        prompt->answers.enqueue(answer);
    testing::ProgramFolder folder;
    // Row i gets dmdm i + 1, so the list order is the dmdm order.
    for (int i = 0; i < rows.size(); ++i)
        addRegistryRow(folder, i + 1, QString(rows[i]).remove(u'*'), rows[i].endsWith(u'*'));
    for (const QString& name : files)
        folder.addSection(name);
    // Writes are refused only after every setup write, because addRegistryRow and addSection need
    // a writable Data.dll.
    QVERIFY(testing::refuseWrites(folder.file("Data.dll")));

    TFrmMain main(folder.path());
    main.FormShow();

    QStringList asked;
    QList<testing::PromptMessage> told;
    for (const testing::PromptMessage& m : prompt->messages)
        (m.kind == testing::PromptMessage::Question ? asked.append(m.text) : told.append(m));
    QCOMPARE(asked, questions);
    QCOMPARE(told.size(), notDone.isEmpty() ? 0 : 1);
    for (const QString& what : notDone) {
        QCOMPARE(told[0].kind, testing::PromptMessage::Error);
        QVERIFY2(told[0].text.contains(what), qPrintable(told[0].text));
        QVERIFY2(told[0].text.contains(QStringLiteral("只读，不能写入")), qPrintable(told[0].text));
    }
    // Focus still reaches dbgt_qvclgcb and the row count is unchanged, showing the start went on
    // past the refused writes without adding or dropping rows.
    QCOMPARE(main.focusWidget(), static_cast<QWidget*>(main.dbgt_qvclgcb));
    QCOMPARE(rowsOf(main).size(), rows.size());
}

// FixedClock pins the time the window reads; TimeTimer writes it to panel 2 with the hour, minute
// and second zero-padded (09:07:03), and showSectionInfo joins the four section fields with " - "
// in panel 1.
void TstStartup::statusBarAndClock() {
    testing::PromptScope prompt;
    testing::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    testing::ProgramFolder folder;
    TFrmMain main(folder.path());
    QCOMPARE(main.statusBar()->objectName(), QStringLiteral("Sbar"));
    QVERIFY(main.statusText(0).startsWith(QStringLiteral("欢迎使用本系统 ")));
    QVERIFY(main.statusText(0).endsWith(QStringLiteral(" Halvorsk")));
    main.TimeTimer();
    QCOMPARE(main.statusText(2), QStringLiteral("2024年03月05日 09:07:03"));
    main.SectionDmmc = "长江";
    main.SectionLrdw = "单位";
    main.SectionLrr = "张三";
    main.SectionLxdh = "123456";
    main.showSectionInfo();
    QCOMPARE(main.statusText(1), QStringLiteral("长江 - 单位 - 张三 - 123456"));
    // The clock timer runs every 500 ms and the keep-time timer every 60000 ms, one minute.
    QCOMPARE(main.Time->interval(), 500);
    QCOMPARE(main.Timer1->interval(), 60000);
}

// Timer1Timer moves the date and hour range to the clock only while ckbGKeepTime is checked;
// unchecked, the date and index 2 stay as set.
void TstStartup::keepTimeFollowsTheClockOnlyWhenTicked() {
    testing::PromptScope prompt;
    testing::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(13, 30)));
    testing::ProgramFolder folder;
    TFrmMain main(folder.path());
    main.cbGSddm->clear();
    // Twenty-four items "00~01" to "23~24" make each index equal its starting hour, so at 13:30
    // the tick selects "13~14".
    for (int h = 0; h < 24; ++h)
        main.cbGSddm->addItem(
            QStringLiteral("%1~%2").arg(h, 2, 10, QChar('0')).arg(h + 1, 2, 10, QChar('0')));
    main.ckbGKeepTime->setChecked(false);
    main.dtpGDate->setDate(QDate(2024, 3, 1));
    main.cbGSddm->setCurrentIndex(2);
    main.Timer1Timer();
    QCOMPARE(main.dtpGDate->date(), QDate(2024, 3, 1));
    QCOMPARE(main.cbGSddm->currentIndex(), 2);
    main.ckbGKeepTime->setChecked(true);
    main.Timer1Timer();
    QCOMPARE(main.dtpGDate->date(), QDate(2024, 3, 5));
    QCOMPARE(main.cbGSddm->currentText(), QStringLiteral("13~14"));
}

// While idle the window closes without asking; during entry the first question asks whether to
// finish and exit, no keeps the window open, and yes leads to a save question after which the
// window closes even when the answer is no.
void TstStartup::closeQuery_data() {
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("questions");
    const QString sure = "是否确定已录入完毕，并退出？";
    const QString save = "是否保存当前记录？";
    QTest::newRow("idle asks nothing") << false << QList<bool>{} << true << QStringList{};
    QTest::newRow("entry, no keeps the window")
        << true << QList<bool>{false} << false << QStringList{sure};
    QTest::newRow("entry, yes then no closes")
        << true << QList<bool>{true, false} << true << QStringList{sure, save};
}

void TstStartup::closeQuery() {
    QFETCH(bool, inProgress);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, closes);
    QFETCH(QStringList, questions);
    testing::PromptScope prompt;
    for (bool a : answers)
        prompt->answers.enqueue(a);
    testing::ProgramFolder folder;
    TFrmMain main(folder.path());
    main.FormShow();
    // The menu item's text follows the entry state, one label while entering and the other while
    // idle.
    main.setEntryInProgress(inProgress);
    QCOMPARE(main.mmStartEnd->text(),
             inProgress ? QStringLiteral("结束本次录入") : QStringLiteral("录入观测数据"));
    main.show();
    QCOMPARE(main.close(), closes);
    QCOMPARE(prompt->texts(), questions);
    // Closing, or refusing to close, leaves the entry flag as it was set.
    QCOMPARE(main.entryInProgress(), inProgress);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
