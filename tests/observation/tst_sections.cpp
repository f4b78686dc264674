// Section management and opening a database file: deleting a section, renaming it (refused
// names, every value as a parameter, never losing the old section), and Ctrl+Alt+Q.
#include "observation/sectionchoices.h"
#include "observation/sectionmanagement.h"
#include "observation/sectionname.h"
#include "observation/windows/tfrmdeletedlldm.h"
#include "observation/windows/windowdispatch.h"
#include "observation/windows/windowregistration.h"
#include "tst_browser_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Builds the fixture with the given section names, A, B and C by default; a test that needs a
// single section passes a shorter list such as {"A"}.
struct Sections : testing::SectionFixture {
    explicit Sections(const QStringList& names = {"A", "B", "C"}) : SectionFixture(names) {}

    // Creates the delete/rename window as a child of the fixture's main window and shows it. The
    // returned unique_ptr owns the window, so it is destroyed when the test's pointer goes out of
    // scope.
    std::unique_ptr<TFrmDeleteDllDM> open() {
        auto window = std::make_unique<TFrmDeleteDllDM>(&main);
        window->show();
        return window;
    }

    // Selects, in the grid, the row whose gcdm equals the name. Every row is scanned, so with two
    // equal names the later row ends up selected. With no match the current selection is left as
    // it is.
    static void choose(TFrmDeleteDllDM& w, const QString& name) {
        for (int i = 0; i < w.rows().size(); ++i)
            if (w.rows()[i].gcdm == name)
                w.DBGrid1->selectRow(i);
    }

    // "name*" for the last used, in name order.
    QStringList registry() {
        // Reads the registry in gcdm order and appends "*" where iflast is true. For sections A, B
        // and C with C last used, the result is {"A", "B", "C*"}.
        QStringList out;
        platform::DbQuery q(main.AdoConnDatadll, "select gcdm, iflast from tc_gcdm order by gcdm");
        while (q.next())
            out.append(q.text(0) + (q.boolean(1) ? "*" : ""));
        return out;
    }

    // One value of a select on a section file, through a connection of the test.
    QVariant inFile(const QString& name, const QString& sql, const QVariantList& params = {}) {
        // Opens its own connection named "check", so the assertions read the file directly and do
        // not reuse a connection held by the window under test.
        platform::DbConnection db(QStringLiteral("check"));
        db.pointAt(sectionPath(name));
        platform::DbQuery q(db, sql, params);
        // Gives a null QVariant when the select returns no row; toInt() on it then gives 0.
        return q.next() ? q.value(0) : QVariant();
    }
};

// Lists the gcdm of each row in the window's own order, so the result can be compared with the
// registry once its marks are removed.
QStringList namesOf(const TFrmDeleteDllDM& w) {
    QStringList out;
    for (const observation::RegistryRow& row : w.rows())
        out.append(row.gcdm);
    return out;
}

// Gives an empty string when the grid has no valid current index. QList::value() also gives a
// default row, and so an empty name, for a row index out of range.
QString selectedName(const TFrmDeleteDllDM& w) {
    const QModelIndex current = w.DBGrid1->currentIndex();
    return current.isValid() ? w.rows().value(current.row()).gcdm : QString();
}

} // namespace

class TestSections : public QObject {
    Q_OBJECT
private slots:
    void deletesTheChosenSection_data();
    void deletesTheChosenSection();
    void aFailedDeletionChangesNothing_data();
    void aFailedDeletionChangesNothing();
    void aFileLeftBehindIsNamed_data();
    void aFileLeftBehindIsNamed();
    void refusesNamesThatCannotNameASection_data();
    void refusesNamesThatCannotNameASection();
    void renameCarriesTheNewName_data();
    void renameCarriesTheNewName();
    void aFailedRenameKeepsTheOldSection_data();
    void aFailedRenameKeepsTheOldSection();
    void opensADatabaseFile_data();
    void opensADatabaseFile();
};

void TestSections::deletesTheChosenSection_data() {
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("fileMissing");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("registry"); // afterwards, "*" on the last used

    const QStringList abc = {"A", "B", "C"};
    // Deleting C, the last-used section, moves the mark to B, the last one remaining in name
    // order.
    QTest::newRow("the last used") << abc << "C" << false << true << QStringList{"A", "B*"};
    QTest::newRow("another") << abc << "A" << false << true << QStringList{"B", "C*"};
    // The file is removed before the click; the deletion must still drop the row and move the
    // mark.
    QTest::newRow("its file already gone") << abc << "B" << true << true << QStringList{"A", "C*"};
    // Deleting the only section leaves the registry empty, which the test body then uses to check
    // the empty-list buttons.
    QTest::newRow("the only one") << QStringList{"A"} << "A" << false << true << QStringList{};
    // Answering no keeps every row, every mark and the file.
    QTest::newRow("answered no") << abc << "B" << false << false << QStringList{"A", "B", "C*"};
}

void TestSections::deletesTheChosenSection() {
    QFETCH(QStringList, sections);
    QFETCH(QString, deleted);
    QFETCH(bool, fileMissing);
    QFETCH(bool, yes);
    QFETCH(QStringList, registry);

    Sections s(sections);
    auto w = s.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("断面管理"));
    QCOMPARE(namesOf(*w), sections);
    if (fileMissing)
        QFile::remove(s.sectionPath(deleted));
    Sections::choose(*w, deleted);
    // The answer is queued before the click because the prompt takes queued answers in order, at
    // the moment the question is asked.
    s.prompt->answers.enqueue(yes);
    w->BitBtn1->click();

    // Exactly one question is asked, whatever the answer; the single-section case shows that
    // nothing else is added.
    QCOMPARE(s.prompt->texts(), QStringList{observation::kDeleteSectionQuestion});
    QCOMPARE(s.registry(), registry);
    // The file may remain only when the answer was no and it existed beforehand. For example, yes
    // with a present file expects false.
    QCOMPARE(QFileInfo::exists(s.sectionPath(deleted)), !yes && !fileMissing);
    // The window's list must follow the registry, with the "*" marks stripped, e.g. {"A", "B*"}
    // becomes {"A", "B"}.
    QCOMPARE(namesOf(*w), QStringList(registry).replaceInStrings("*", ""));
    if (registry.isEmpty()) {
        // With the list empty, both buttons must return without prompting, so the message count
        // stays at the single delete question.
        w->BitBtn1->click(); // an empty list asks nothing
        w->bbtnRename->click();
        QCOMPARE(s.prompt->messages.size(), 1);
    }
}

void TestSections::aFailedDeletionChangesNothing_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("the file cannot be removed") << "folder";
    QTest::newRow("the registry cannot drop the row") << "registry";
    // The start-up keeps a file set aside beside a section that has its file: it may hold
    // records, and the deletion would set the file aside under its name.
    QTest::newRow("a kept set-aside file") << "aside";
    // Nor while a rename's copy under its name is kept: it may hold the records too.
    QTest::newRow("a kept renamed copy") << "copy";
}

// All or nothing: the row goes only together with the file, and keeps its marks otherwise.
void TestSections::aFailedDeletionChangesNothing() {
    QFETCH(QString, obstacle);
    // Only the registry obstacle leaves the file path out of the failure message, so the check of
    // the path is skipped for it.
    const bool inRegistry = obstacle == "registry";

    Sections s;
    const QString aside = s.sectionPath("B") + observation::kSetAsideSuffix;
    const QString copy = s.sectionPath("B") + observation::kRenamedCopySuffix;
    // Clears ifinit on B so the test can show afterwards that a failed deletion kept this mark
    // too.
    s.main.AdoConnDatadll.exec("update tc_gcdm set ifinit = false where gcdm = 'B'");
    if (inRegistry)
        s.main.AdoConnDatadll.exec("create trigger no_delete before delete on tc_gcdm begin "
                                   "select raise(abort, 'locked'); end");
    else if (obstacle == "folder") // cannot be removed, where the file is moved before it goes
        QVERIFY(QDir().mkpath(aside + "/x"));
    else if (obstacle == "aside")
        QVERIFY(QFile::copy(s.sectionPath("B"), aside));
    else
        QVERIFY(QFile::copy(s.sectionPath("B"), copy));
    auto w = s.open();
    Sections::choose(*w, "B");
    s.prompt->answers.enqueue(true);
    w->BitBtn1->click();

    // The last message must be an error whose text starts with the fixed failure prefix; the
    // section name is not part of that check.
    QCOMPARE(s.prompt->messages.last().kind, testing::PromptMessage::Error);
    QVERIFY2(s.prompt->last().startsWith(QStringLiteral("删除断面失败，断面未作改动：")),
             qPrintable(s.prompt->last()));
    if (!inRegistry)
        QVERIFY(s.prompt->last().contains(s.sectionPath("B")));
    // Neither the rows nor the last-used mark on C may change.
    QCOMPARE(s.registry(), (QStringList{"A", "B", "C*"}));
    platform::DbQuery marks(s.main.AdoConnDatadll, "select ifinit from tc_gcdm where gcdm = 'B'");
    QVERIFY(marks.next());
    QCOMPARE(marks.boolean(0), false);
    // B's file must still be a regular file at its own path, not moved to the set-aside name.
    QVERIFY(QFileInfo(s.sectionPath("B")).isFile());
    QCOMPARE(namesOf(*w), (QStringList{"A", "B", "C"}));
    // For the two kept-file obstacles, the message must also name the kept file, and that file
    // must still be in place.
    if (obstacle == "aside" || obstacle == "copy") {
        const QString kept = obstacle == "aside" ? aside : copy;
        QVERIFY2(s.prompt->last().contains(kept), qPrintable(s.prompt->last()));
        QVERIFY(QFileInfo(kept).isFile());
    }
}

void TestSections::aFileLeftBehindIsNamed_data() {
    QTest::addColumn<bool>("rename"); // else delete
    QTest::newRow("deleted") << false;
    QTest::newRow("renamed") << true;
}

// The section is deleted or renamed, but its old file, set aside, cannot go: the user is told
// the name of the file that is really left.
void TestSections::aFileLeftBehindIsNamed() {
    QFETCH(bool, rename);

    Sections s;
    const QString left = s.sectionPath("B") + observation::kSetAsideSuffix;
    // A non-empty directory named as the set-aside file's journal, which the cleanup cannot
    // remove.
    QVERIFY(QDir().mkpath(left + "-journal/x")); // a journal beside it that cannot be removed
    auto w = s.open();
    Sections::choose(*w, "B");
    if (rename)
        w->edtNewName->setText("N");
    s.prompt->answers.enqueue(true);
    (rename ? w->bbtnRename : w->BitBtn1)->click();

    // The rename puts N at the end of gcdm order and leaves C with the mark; the deletion simply
    // drops B.
    const QStringList registry = rename ? QStringList{"A", "C*", "N"} : QStringList{"A", "C*"};
    QCOMPARE(s.registry(), registry);
    // The message is the fixed text followed by the set-aside path with native separators, so the
    // path matches what the platform shows.
    QCOMPARE(s.prompt->last(),
             (rename ? observation::kOldFileLeft : observation::kDeletedFileLeft) +
                 QDir::toNativeSeparators(left));
}

void TestSections::refusesNamesThatCannotNameASection_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << "" << observation::kNewNameEmpty;
    QTest::newRow("blanks") << "   " << observation::kNewNameEmpty;
    // "b" differs from the registered "B" only in letter case, and is refused as already
    // registered.
    QTest::newRow("registered in another case") << "b" << observation::kNewNameRegistered;
    // "d" clashes with the D.MDB file that is created later, after the start-up scan, and which
    // has no registry row.
    QTest::newRow("an unregistered file") << "d" << observation::kNewNameFileExists;
    // It may hold the records of a section whose row went; the rename would replace it.
    QTest::newRow("a kept leftover of the name") << "E" << observation::kNewNameLeftovers;
    // The one rule of section names: what the task setup refuses, the rename refuses too.
    const QString characters = QStringLiteral("观测断面名称不能含有 \\ / : * ? \" < > | ; 等字符");
    const QString dots = QStringLiteral("观测断面名称不能含有“..”");
    const QString control = QStringLiteral("观测断面名称不能含有控制字符");
    QTest::newRow("slash") << "x/y" << characters;
    QTest::newRow("backslash") << "x\\y" << characters;
    QTest::newRow("parent folder") << ".." << dots;
    QTest::newRow("two dots inside") << "a..b" << dots;
    QTest::newRow("colon") << "c:x" << characters;
    QTest::newRow("tab") << "a\tb" << control;
    QTest::newRow("escape") << QStringLiteral("a\u001bb") << control;
    QTest::newRow("summary database") << "ZhTj" << observation::kSummaryNameMessage;
    QTest::newRow("asterisk and quote") << QStringLiteral("断面*\"1") << characters;
    // 247 characters is over the length limit used by the setup.
    QTest::newRow("over the setup's length")
        << QString(247, 'x') << observation::kSectionNameTooLong;
    QTest::newRow("zero-width spaces alone")
        << QStringLiteral("\u200b\u200b") << QStringLiteral("观测断面名称不能为空");
    QTest::newRow("a character GBK cannot write")
        << QStringLiteral("\u48ba口断面")
        << QStringLiteral(
               "观测断面名称中的字符“\u48ba”（U+48BA）无法用GBK编码保存，请改用其他字符");
}

void TestSections::refusesNamesThatCannotNameASection() {
    QFETCH(QString, name);
    QFETCH(QString, message);

    // Two sections, with B last used, as the expected registry shows.
    Sections s({"A", "B"});
    s.folder.touch("D.MDB"); // arrived after the start-up scan
    s.folder.touch(QStringLiteral("e.mdb") + observation::kRenamedCopySuffix);
    // The count below expects this record in A's file, and the same record must still be there
    // after the refusal.
    s.addRecord("2007-03-05", 9);
    auto w = s.open();
    Sections::choose(*w, "A");
    // The rename is tried on A with each refused name; the yes answer is queued so that only the
    // name check can stop it.
    w->edtNewName->setText(name);
    s.prompt->answers.enqueue(true);
    w->bbtnRename->click();

    // Two texts: first the confirmation question, then the refusal for this name.
    QCOMPARE(s.prompt->texts(), (QStringList{observation::kRenameSectionQuestion, message}));
    QCOMPARE(s.registry(), (QStringList{"A", "B*"}));
    QCOMPARE(s.inFile("A", "select count(*) from t_qvclgcb where gcdm = 'A'").toInt(), 1);
    // A refused rename must leave exactly these six files in the folder: no copy and no set-aside
    // file is created.
    QCOMPARE(QDir(s.folder.path()).entryList(QDir::Files).size(), 6);
}

void TestSections::renameCarriesTheNewName_data() {
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("registry");

    // The blanks around the typed name are trimmed; "O'Brien" sorts after C in the registry and
    // tests quoting.
    QTest::newRow("apostrophe") << "A"
                                << " O'Brien " << QStringList{"B", "C*", "O'Brien"};
    // '%' and '_' would act as wildcards if the name reached a LIKE pattern unescaped; here they
    // must be kept literally.
    QTest::newRow("LIKE wildcards") << "A"
                                    << "50%_x" << QStringList{"50%_x", "B", "C*"};
    // Renaming the last-used section carries the "*" mark to the new name.
    QTest::newRow("the last used") << "C"
                                   << "长江 二号" << QStringList{"A", "B", "长江 二号*"};
    // A lower-case new name sorts between A and C in the registry's order.
    QTest::newRow("letter case of an old file") << "B"
                                                << "b2" << QStringList{"A", "b2", "C*"};
}

void TestSections::renameCarriesTheNewName() {
    QFETCH(QString, renamed);
    QFETCH(QString, typed);
    QFETCH(QStringList, registry);

    Sections s;
    // The expected name is the trimmed input, e.g. " O'Brien " becomes "O'Brien".
    const QString name = typed.trimmed();
    // Points the main connection at the section being renamed, so after the rename it must point
    // at the file under the new name.
    s.main.ADOConn.pointAt(s.sectionPath(renamed));
    s.addRecord("2007-03-05", 9);
    s.addRecord("2007-03-05", 10);
    auto w = s.open();
    Sections::choose(*w, renamed);
    w->edtNewName->setText(typed);
    s.prompt->answers.enqueue(true);
    w->bbtnRename->click();

    QCOMPARE(s.prompt->texts(),
             (QStringList{observation::kRenameSectionQuestion, observation::kRenameDone}));
    QCOMPARE(s.registry(), registry);
    QVERIFY(!QFileInfo::exists(s.sectionPath(renamed)));
    // Binds the name as a parameter, so the apostrophe and the wildcard characters need no quoting
    // in the check.
    QCOMPARE(s.inFile(name, "select count(*) from t_qvclgcb where gcdm = :0", {name}).toInt(), 2);
    // Both records must be in the new file and no others.
    QCOMPARE(s.inFile(name, "select count(*) from t_qvclgcb").toInt(), 2);
    QCOMPARE(s.inFile(name, "select Dmmc from t_yhxx").toString(), name);
    // The grid's selection must follow the section to its new name.
    QCOMPARE(selectedName(*w), name);
    QCOMPARE(s.main.ADOConn.file(), s.sectionPath(name));
    // The picker offers the section under its new name.
    QVERIFY(observation::initialisedSections(s.main.AdoConnDatadll).names.contains(name));
}

void TestSections::aFailedRenameKeepsTheOldSection_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("the copy cannot take the name") << "copy";
    QTest::newRow("the registry cannot take the name") << "registry";
    // The start-up keeps a file set aside beside a section that has its file: it may hold
    // records, and the rename would set the old file aside under its name.
    QTest::newRow("a kept set-aside file") << "aside";
    // Nor while a rename's copy under its name is kept: it may hold the records too.
    QTest::newRow("a kept renamed copy") << "copy";
}

void TestSections::aFailedRenameKeepsTheOldSection() {
    QFETCH(QString, obstacle);

    Sections s;
    s.addRecord("2007-03-05", 9);
    // One abort body serves both triggers, so each obstacle fails with the same error.
    const QString lock = "begin select raise(abort, 'locked'); end";
    const QString aside = s.sectionPath("A") + observation::kSetAsideSuffix;
    if (obstacle == "registry")
        s.main.AdoConnDatadll.exec("create trigger no_rename before update of gcdm on tc_gcdm " +
                                   lock);
    else if (obstacle == "copy")
        s.db().exec("create trigger no_rename before update on t_yhxx " + lock);
    else
        QVERIFY(QFile::copy(s.sectionPath("A"), aside));
    auto w = s.open();
    Sections::choose(*w, "A");
    w->edtNewName->setText("N");
    s.prompt->answers.enqueue(true);
    w->bbtnRename->click();

    QCOMPARE(s.prompt->messages.last().kind, testing::PromptMessage::Error);
    QVERIFY(s.prompt->last().startsWith(QStringLiteral("断面名称修改失败")));
    QCOMPARE(s.registry(), (QStringList{"A", "B", "C*"}));
    // No file may be left under the new name N, whichever step failed.
    QVERIFY(!QFileInfo::exists(s.sectionPath("N")));
    QCOMPARE(s.inFile("A", "select count(*) from t_qvclgcb where gcdm = 'A'").toInt(), 1);
    // The old file still holds the old name in t_yhxx and its single record.
    QCOMPARE(s.inFile("A", "select Dmmc from t_yhxx").toString(), QStringLiteral("A"));
    QCOMPARE(selectedName(*w), QStringLiteral("A"));
    if (obstacle == "aside") {
        QVERIFY2(s.prompt->last().contains(aside), qPrintable(s.prompt->last()));
        QVERIFY(QFileInfo::exists(aside));
    }
}

void TestSections::opensADatabaseFile_data() {
    QTest::addColumn<QString>("file"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("captioned");

    QTest::newRow("a section file") << "B.mdb" << true << true;
    QTest::newRow("the registry database") << "Data.dll" << true << false;
    QTest::newRow("not a database") << "junk.mdb" << false << true;
    QTest::newRow("cancelled") << "" << false << false;
}

void TestSections::opensADatabaseFile() {
    QFETCH(QString, file);
    QFETCH(bool, opened);
    QFETCH(bool, captioned);

    Sections s;
    // A 4096-byte file of 'x' characters with a database file name, used as the file that cannot
    // be opened.
    QFile junk(s.folder.file("junk.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Registers the windows so that the menu action has an opener for the database-file window.
    observation::registerWindows();
    const QString path = file.isEmpty() ? QString() : s.folder.file(file);
    // The file dialog's answer is queued; an empty path stands for a cancelled dialog.
    s.prompt->fileAnswers.enqueue(path);
    auto* item = s.main.findChild<QAction*>("mmDatabaseOpen");
    QCOMPARE(item->shortcut(), QKeySequence("Ctrl+Alt+Q"));
    item->trigger();
    // Resets the opener for the database-file window to an empty one once the action has run.
    observation::setOpener(observation::Window::DatabaseFile, {});

    QCOMPARE(s.prompt->messages.first().kind, testing::PromptMessage::FileDialog);
    QCOMPARE(s.prompt->messages.first().text, QStringLiteral("打开数据文件"));
    // The main title gets the path appended only in the captioned rows; both the registry database
    // and a cancel leave the plain title.
    QCOMPARE(s.main.windowTitle(), captioned ? "Sevrinta " + path : QStringLiteral("Sevrinta"));
    // A successful open disables the menu item; a failure or a cancel leaves it enabled.
    QCOMPARE(item->isEnabled(), !opened);
    // A failure is an attempt with a chosen file that did not open; a cancel is not one.
    const bool failed = !file.isEmpty() && !opened;
    // After a failure the last message is the error text; otherwise it is still the file dialog's
    // own prompt.
    QCOMPARE(s.prompt->last(),
             failed ? QStringLiteral("出错请联系软件开发人员") : QStringLiteral("打开数据文件"));
    if (opened) {
        QCOMPARE(s.main.ADOConn.file(), path);
        // Status field 1, up to the first " - ", shows the section name for B.mdb and is empty for
        // the registry database.
        QCOMPARE(s.main.statusText(1).section(" - ", 0, 0), file == "B.mdb" ? "B" : "");
        // After a successful open the panel stays disabled, since opening a file does not start
        // entry.
        QVERIFY(!s.main.GXPanel->isEnabled());
    }
}

QTEST_MAIN(TestSections)
#include "tst_sections.moc"
