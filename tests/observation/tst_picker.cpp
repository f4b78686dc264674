// The section picker: the list of initialised sections, the last used one preselected, the
// choice, and the window of each mode opened on the chosen section.
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmtjselect.h"
#include "programfolder.h"
#include "scriptedprompt.h"
#include "tst_menu_recorder.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// Unlike MenuFixture, this builds the main window only after the sections exist, so the start-up
// scan in FormShow registers them. Members are destroyed in reverse order, so the window goes
// before the recorder removes its hooks.
struct Fixture {
    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    testing::MenuRecorder recorder;
    std::unique_ptr<TFrmMain> main;

    // Sections with a database file each, registered by the start-up scan.
    explicit Fixture(const QStringList& sections = {}) {
        for (const QString& name : sections)
            folder.addSection(name);
        main = std::make_unique<TFrmMain>(folder.path());
        main->FormShow();
    }

    // One update sets iflast per row: true only where gcdm equals the name, false everywhere else.
    // markLast("A") over A, B and C leaves only A marked; an unknown name leaves every row
    // unmarked.
    void markLast(const QString& name) {
        main->AdoConnDatadll.exec(QStringLiteral("update tc_gcdm set iflast = (gcdm = :0)"),
                                  {name});
    }

    // A picker in the mode, shown as its opener shows it.
    TFrmTjSelect* showPicker(int mode) {
        auto* picker = new TFrmTjSelect(main.get());
        // Delete-on-close lets tests see the picker close through a QPointer turning null.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->Tag = mode;
        picker->show();
        return picker;
    }
};

QStringList itemsOf(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

class TestPicker : public QObject {
    Q_OBJECT
private slots:
    void listsInitialisedSectionsWithTheLastUsed_data();
    void listsInitialisedSectionsWithTheLastUsed();
    void confirmTakesOnlyListedNames_data();
    void confirmTakesOnlyListedNames();
    void eachModeOpensItsWindow_data();
    void eachModeOpensItsWindow();
    void unreadableSectionOpensNoWindow_data();
    void unreadableSectionOpensNoWindow();
    void emptyRegistryOffersNothing();
    void enterConfirmsAndCancelCloses();
    void menuOpensThePickerOnItsSection();
};

void TestPicker::listsInitialisedSectionsWithTheLastUsed_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");

    QTest::newRow("last used among them") << "A"
                                          << "A";
    QTest::newRow("scan marks the highest number") << ""
                                                   << "C";
    QTest::newRow("last used not initialised") << "X"
                                               << "";
}

void TestPicker::listsInitialisedSectionsWithTheLastUsed() {
    QFETCH(QString, last);
    QFETCH(QString, shown);

    // Sections are added as C, A, B, yet the list reads A, B, C.
    Fixture f({"C", "A", "B"});
    // A registered but not initialised section is not offered.
    f.main->AdoConnDatadll.exec(
        QStringLiteral("insert into tc_gcdm (dmdm, gcdm, ifinit) values (9, 'X', false)"));
    // An empty value keeps the marking the start-up scan made, which preselects C.
    if (!last.isEmpty())
        f.markLast(last);

    TFrmTjSelect* picker = f.showPicker(observation::PickStatistics);
    QCOMPARE(picker->windowTitle(), QStringLiteral("观测断面选择"));
    QCOMPARE(itemsOf(picker->cbDmmc), (QStringList{"A", "B", "C"}));
    QCOMPARE(picker->cbDmmc->currentText(), shown);
    picker->close();
}

void TestPicker::confirmTakesOnlyListedNames_data() {
    QTest::addColumn<QString>("typed");
    // The typed text is trimmed and compared to whole names without regard to letter case. The
    // listed spelling is used: "b" opens "DataBrowser 0 B" on B.mdb.
    QTest::addColumn<QString>("chosen"); // empty: ignored, the picker stays open

    QTest::newRow("listed") << "B"
                            << "B";
    QTest::newRow("blanks around") << "  B "
                                   << "B";
    QTest::newRow("other letter case") << "b"
                                       << "B";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("unlisted") << "Z"
                              << "";
    QTest::newRow("part of a name") << "Bx"
                                    << "";
}

void TestPicker::confirmTakesOnlyListedNames() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    Fixture f({"A", "B"});
    // A known file lets an ignored confirmation show that the connection was not moved.
    f.main->ADOConn.pointAt(f.folder.file(QStringLiteral("before.mdb")));
    TFrmTjSelect* picker = f.showPicker(observation::PickDataBrowser);
    QPointer<TFrmTjSelect> alive(picker);
    picker->cbDmmc->setEditText(typed);

    QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);

    if (chosen.isEmpty()) {
        QCOMPARE(f.recorder.opened, QStringList());
        QVERIFY(alive && picker->isVisible());
        QCOMPARE(f.main->ADOConn.file(), f.folder.file(QStringLiteral("before.mdb")));
        picker->close();
    } else {
        QCOMPARE(f.recorder.opened, QStringList{"DataBrowser 0 " + chosen});
        QCOMPARE(f.main->ADOConn.file(), f.folder.file(chosen + ".mdb"));
        // The check polls because destruction on close may need the event loop to run first.
        QTRY_VERIFY(!alive);
    }
    QCOMPARE(f.prompt->texts(), QStringList());
}

void TestPicker::eachModeOpensItsWindow_data() {
    QTest::addColumn<int>("mode");
    // Modes 1 to 5 open their windows with the tags shown; modes 0 and 6 open nothing. Every mode
    // still moves the connection to A.mdb and closes.
    QTest::addColumn<QString>("opened"); // empty: nothing

    QTest::newRow("1 statistics") << 1 << "Statistics 0 A";
    QTest::newRow("2 main-stream lengths") << 2 << "LengthClassEditor 1 A";
    QTest::newRow("3 tributary lengths") << 3 << "LengthClassEditor 2 A";
    QTest::newRow("4 data browser") << 4 << "DataBrowser 0 A";
    QTest::newRow("5 annex tables") << 5 << "ReportDialog 1 A";
    QTest::newRow("0 outside") << 0 << "";
    QTest::newRow("6 outside") << 6 << "";
}

void TestPicker::eachModeOpensItsWindow() {
    QFETCH(int, mode);
    QFETCH(QString, opened);

    Fixture f({"A"});
    TFrmTjSelect* picker = f.showPicker(mode);
    QPointer<TFrmTjSelect> alive(picker);
    QCOMPARE(picker->cbDmmc->currentText(), QStringLiteral("A"));

    QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);

    QCOMPARE(f.recorder.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(f.main->ADOConn.file(), f.folder.file(QStringLiteral("A.mdb")));
    // The picker closes once the window it opened has closed.
    QTRY_VERIFY(!alive);
    if (mode == 1)
        QCOMPARE(f.recorder.captions,
                 QStringList{QStringLiteral("统计 —— ") + f.main->DataPath + QStringLiteral("A")});
}

void TestPicker::unreadableSectionOpensNoWindow_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause"); // %1: the section file's path

    const QString gone = QStringLiteral("找不到数据库文件“%1”");
    // Only the "gone" cause takes the full path through %1; the damaged cause names the bare file.
    const QString damaged =
        QStringLiteral("数据库文件“A.mdb”读写失败：文件不是本程序的数据库文件，或已损坏");
    QTest::newRow("1 statistics, file gone") << 1 << "gone" << gone;
    QTest::newRow("2 main-stream lengths, file gone") << 2 << "gone" << gone;
    QTest::newRow("3 tributary lengths, file gone") << 3 << "gone" << gone;
    QTest::newRow("4 data browser, file gone") << 4 << "gone" << gone;
    QTest::newRow("5 annex tables, file gone") << 5 << "gone" << gone;
    QTest::newRow("5 annex tables, file damaged") << 5 << "damaged" << damaged;
}

// A registered section whose file has gone since the start, or cannot be read, opens no empty
// window: the picker says why and stays open for another choice.
void TestPicker::unreadableSectionOpensNoWindow() {
    QFETCH(int, mode);
    QFETCH(QString, fault);
    QFETCH(QString, cause);

    Fixture f({"A", "B"});
    f.markLast(QStringLiteral("A"));
    const QString file = f.folder.file(QStringLiteral("A.mdb"));
    if (fault == "gone") {
        // Removed after the scan, so A stays registered and preselected while its file is missing.
        QVERIFY(QFile::remove(file));
    } else {
        QFile junk(file);
        QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 filler bytes replace the file, so it exists but cannot be read as a database.
        junk.write(QByteArray(4096, 'x'));
    }
    TFrmTjSelect* picker = f.showPicker(mode);
    QPointer<TFrmTjSelect> alive(picker);
    QCOMPARE(picker->cbDmmc->currentText(), QStringLiteral("A"));

    QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);

    QCOMPARE(f.recorder.opened, QStringList());
    QCOMPARE(f.prompt->texts(),
             QStringList{QStringLiteral("读取断面信息失败：\n") + cause.arg(file)});
    QVERIFY(alive && picker->isVisible());
    if (fault == "gone")
        QVERIFY(!QFile::exists(file)); // the check creates nothing

    // Another section is still opened.
    picker->cbDmmc->setEditText(QStringLiteral("B"));
    QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);
    QCOMPARE(f.recorder.opened.size(), 1);
    QVERIFY(f.recorder.opened[0].endsWith(QStringLiteral(" B")));
    QTRY_VERIFY(!alive);
}

void TestPicker::emptyRegistryOffersNothing() {
    Fixture f;
    TFrmTjSelect* picker = f.showPicker(observation::PickStatistics);
    QPointer<TFrmTjSelect> alive(picker);
    QCOMPARE(picker->cbDmmc->count(), 0);
    QCOMPARE(picker->cbDmmc->currentText(), QString());

    QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);

    QVERIFY(alive && picker->isVisible());
    QCOMPARE(f.recorder.opened, QStringList());
    // With nothing listed, confirming never points the connection anywhere.
    QCOMPARE(f.main->ADOConn.file(), QString());
    picker->close();
}

void TestPicker::enterConfirmsAndCancelCloses() {
    Fixture f({"A"});
    TFrmTjSelect* picker = f.showPicker(observation::PickDataBrowser);
    // Return in the combo box confirms, just like the confirm button.
    QTest::keyClick(picker->cbDmmc, Qt::Key_Return);
    QCOMPARE(f.recorder.opened, QStringList{"DataBrowser 0 A"});

    picker = f.showPicker(observation::PickDataBrowser);
    QPointer<TFrmTjSelect> alive(picker);
    // Cancel closes the picker and adds nothing to the openings recorded before.
    QTest::mouseClick(picker->bbtnCancel, Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QCOMPARE(f.recorder.opened, QStringList{"DataBrowser 0 A"});
}

void TestPicker::menuOpensThePickerOnItsSection() {
    // The whole way from the menu: the picker opens modally, its 确认 opens the browser.
    Fixture f({"A", "B"});
    f.markLast(QStringLiteral("B"));
    // The recorder records the picker before this hook clicks confirm, so the picker comes first
    // and the browser opened on the preselected B second.
    f.recorder.onModal = [](QWidget* window) {
        if (auto* picker = qobject_cast<TFrmTjSelect*>(window))
            QTest::mouseClick(picker->bbtnconfirm, Qt::LeftButton);
    };
    f.main->findChild<QAction*>(QStringLiteral("mmLYData"))->trigger();
    QCOMPARE(f.recorder.opened,
             (QStringList{"picker 4 选择要浏览的观测断面：", "DataBrowser 0 B"}));
    QCOMPARE(f.main->ADOConn.file(), f.folder.file(QStringLiteral("B.mdb")));
}

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
