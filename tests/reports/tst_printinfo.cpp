// The reporting-unit header: the editor's checks in their order (lengths in GBK bytes), the
// row stored in the database of the Tag, the key protocol of the edits and the focus frame of
// the button the Enter chain ends on.
#include "observation/windows/tfrmmain.h"
#include "programfolder.h"
#include "reports/printinfo.h"
#include "reports/windows/tfrmprintinfo.h"
#include "scriptedprompt.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using reports::PrintInfo;

namespace {

// A record that passes every check. Each checks row changes one field of a copy of it, so any
// fault can come only from that field. The save tests use it as the second set of values.
const PrintInfo kGood{QStringLiteral("某省航道局"), QStringLiteral("钱局长"),
                      QStringLiteral("孙统计"), QStringLiteral("周填表"),
                      QStringLiteral("0571-87654321")};

// Repeats one CJK character. The rows count each one as two bytes: chinese(50) is 100 bytes and
// passes as a unit name, chinese(51) is 102 bytes and fails. chinese(10) is 20 bytes and passes
// for the head and filler, chinese(11) is 22 bytes and fails.
QString chinese(int characters) {
    return QString(characters, QChar(u'航'));
}

// Holds one program folder and a prompt scope whose texts() record the messages shown. It also
// holds a main window, shown in the constructor before any editor is made, because editors take it
// as parent and row(1) reads its registry connection.
struct Fixture {
    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    std::unique_ptr<TFrmMain> main = std::make_unique<TFrmMain>(folder.path());
    Fixture() { main->FormShow(); }

    // The editor deletes itself on close, and Tag is set before show(). The wait for activation
    // matters because the focus tests compare QApplication::focusWidget(). A failed wait only
    // warns, so those later comparisons are what fail.
    TFrmPrintINFO* editor(int tag) {
        auto* e = new TFrmPrintINFO(main.get());
        e->setAttribute(Qt::WA_DeleteOnClose);
        e->Tag = tag;
        e->show();
        e->activateWindow();
        if (!QTest::qWaitForWindowActive(e))
            qWarning("the editor did not become active");
        return e;
    }
    // Writes all five edits with setText, in the order of the PrintInfo fields.
    static void fill(TFrmPrintINFO* e, const PrintInfo& v) {
        e->edtLrdw->setText(v.Lrdw);
        e->edtdwfzr->setText(v.dwfzr);
        e->edtTjfzr->setText(v.tjfzr);
        e->edtLrr->setText(v.lrr);
        e->edtLxdh->setText(v.lxdh);
    }
    // Reads the stored record from the database the tag chooses. Tag 1 uses the main window's
    // registry connection, and any other tag uses a fresh connection to zhtj.mdb in the folder. An
    // empty optional means no row, so row(3 - tag) checks the other database: 1 gives 2, 2 gives
    // 1.
    std::optional<PrintInfo> row(int tag) {
        if (tag == 1)
            return reports::readPrintInfo(main->AdoConnDatadll);
        platform::DbConnection zhtj(QStringLiteral("test zhtj"));
        zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
        return reports::readPrintInfo(zhtj);
    }
};

} // namespace

// Each slot that opens an editor builds its own Fixture, so no stored row carries over from one
// slot to the next.
class TestPrintInfo : public QObject {
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void storesInTheDatabaseOfTheTag_data();
    void storesInTheDatabaseOfTheTag();
    void failingCheckKeepsTheEditorOpen();
    void closeStoresNothing();
    void keysChainAndFilterTheTelephone();
    void pastedTelephoneIsRefusedOnSave();
    void saveReachedByEnterShowsItsFocus();
};

// The field and faultField columns index the five fields in PrintInfo order: 0 unit, 1 head, 2
// statistics, 3 filler, 4 telephone. The message column is the text the check must return.
void TestPrintInfo::checks_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    // -1: no fault.
    QTest::addColumn<int>("faultField");
    QTest::addColumn<QString>("message");
    QTest::newRow("all good") << 0 << kGood.Lrdw << -1 << "";
    QTest::newRow("unit empty") << 0 << "" << 0 << "填报单位不能为空";
    QTest::newRow("unit blanks only") << 0 << "   " << 0 << "填报单位不能为空";
    // These rows sit at the byte bound. 50 characters (100 bytes) pass and 51 fail. 100 ASCII
    // bytes with two blanks on each side pass, so blanks are trimmed before the count.
    QTest::newRow("unit 50 characters, 100 bytes") << 0 << chinese(50) << -1 << "";
    QTest::newRow("unit 51 characters") << 0 << chinese(51) << 0 << "填报单位名称太长";
    QTest::newRow("unit 100 ASCII bytes, blanks around")
        << 0 << "  " + QString(100, u'x') + "  " << -1 << "";
    QTest::newRow("head empty") << 1 << "" << 1 << "单位负责人不能为空";
    QTest::newRow("head 10 characters") << 1 << chinese(10) << -1 << "";
    QTest::newRow("head 11 characters") << 1 << chinese(11) << 1 << "单位负责人太长";
    // A single blank counts as empty, as it does for the unit.
    QTest::newRow("statistics empty") << 2 << " " << 2 << "统计负责人不能为空";
    QTest::newRow("statistics 11 characters") << 2 << chinese(11) << 2 << "统计负责人太长";
    QTest::newRow("filler empty") << 3 << "" << 3 << "填报人不能为空";
    QTest::newRow("filler 10 characters") << 3 << chinese(10) << -1 << "";
    QTest::newRow("filler 11 characters") << 3 << chinese(11) << 3 << "填报人太长";
    const QString phone = QStringLiteral("填报电话有问题，请重新检查");
    // The telephone must have 6 to 15 characters after trimming. "123-45" (6) and
    // "0571-8765432101" (15) pass, while 5 and 16 fail. "  12345  " still counts 5, and letters,
    // an inner blank or full-width digits fail whatever the length.
    QTest::newRow("telephone empty") << 4 << "" << 4 << phone;
    QTest::newRow("telephone 5") << 4 << "12345" << 4 << phone;
    QTest::newRow("telephone 6") << 4 << "123-45" << -1 << "";
    QTest::newRow("telephone 15") << 4 << "0571-8765432101" << -1 << "";
    QTest::newRow("telephone 16") << 4 << "0571-87654321012" << 4 << phone;
    QTest::newRow("telephone 5 inside blanks") << 4 << "  12345  " << 4 << phone;
    QTest::newRow("telephone with pasted letters") << 4 << "ab 12345 6x" << 4 << phone;
    QTest::newRow("telephone with a blank inside") << 4 << "0571 876543" << 4 << phone;
    QTest::newRow("telephone with full-width digits") << 4 << "０５７１８７６" << 4 << phone;
}

// Takes kGood, replaces one field and runs the check. A fault is expected exactly when faultField
// is not -1, and then its field index and message must match.
void TestPrintInfo::checks() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(int, faultField);
    QFETCH(QString, message);
    PrintInfo v = kGood;
    // This pointer table must keep the same order as the field indices in checks_data, since the
    // row's field number picks the member through it.
    QString* const fields[] = {&v.Lrdw, &v.dwfzr, &v.tjfzr, &v.lrr, &v.lxdh};
    *fields[field] = value;
    const std::optional<reports::PrintInfoFault> fault = reports::checkPrintInfo(v);
    QCOMPARE(fault.has_value(), faultField >= 0);
    if (fault) {
        QCOMPARE(fault->field, faultField);
        QCOMPARE(fault->message, message);
    }
}

void TestPrintInfo::storesInTheDatabaseOfTheTag_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("registry") << 1;
    QTest::newRow("summary database") << 2;
}

// The first save inserts the row with id 1, the next updates it; the other database's row
// stays as it was; reopening shows the stored values.
void TestPrintInfo::storesInTheDatabaseOfTheTag() {
    QFETCH(int, tag);
    Fixture f;
    TFrmPrintINFO* e = f.editor(tag);
    // A fresh folder holds no row, so the editor opens empty.
    QVERIFY(e->edtLrdw->text().isEmpty());
    // The blanks around the unit name are stored trimmed, as the next comparisons show.
    Fixture::fill(e, {"  单位甲 ", "甲", "乙", "丙", "123456"});
    QTest::mouseClick(e->bbtnSave, Qt::LeftButton);
    // A good save shows no message at all.
    QCOMPARE(f.prompt->texts(), QStringList());
    // Polls until the editor has closed itself after the save.
    QTRY_VERIFY(!e->isVisible());
    QCOMPARE(f.row(tag)->Lrdw, QStringLiteral("单位甲"));
    // The database of the other tag got no row.
    QVERIFY(!f.row(3 - tag));

    // The first editor was deleted on close, so a new one is opened. It must show the stored
    // values.
    e = f.editor(tag);
    QCOMPARE(e->edtLrdw->text(), QStringLiteral("单位甲"));
    QCOMPARE(e->edtLxdh->text(), QStringLiteral("123456"));
    Fixture::fill(e, kGood);
    e->bbtnSaveClick();
    const std::optional<PrintInfo> stored = f.row(tag);
    QCOMPARE(stored->Lrdw, kGood.Lrdw);
    QCOMPARE(stored->dwfzr, kGood.dwfzr);
    QCOMPARE(stored->tjfzr, kGood.tjfzr);
    QCOMPARE(stored->lrr, kGood.lrr);
    QCOMPARE(stored->lxdh, kGood.lxdh);
    QVERIFY(!f.row(3 - tag));
    // The registry table still has one row, with id 1, after two saves, so the second save updated
    // the row and did not insert a new one. Only tag 1 is checked here because db is the registry
    // connection.
    platform::DbConnection& db = f.main->AdoConnDatadll;
    if (tag == 1) {
        platform::DbQuery q(db, QStringLiteral("select count(*), min(id) from t_PrintInfo"));
        q.next();
        QCOMPARE(q.integer(0), 1);
        QCOMPARE(q.integer(1), 1);
    }
}

// An 11-character statistics head fails. Exactly its message is shown, the editor stays open with
// focus moved to the faulty edit, the text is kept and nothing is stored.
void TestPrintInfo::failingCheckKeepsTheEditorOpen() {
    Fixture f;
    TFrmPrintINFO* e = f.editor(1);
    Fixture::fill(e, kGood);
    e->edtTjfzr->setText(chinese(11));
    e->bbtnSaveClick();
    QCOMPARE(f.prompt->texts(), QStringList{"统计负责人太长"});
    QVERIFY(e->isVisible());
    QCOMPARE(QApplication::focusWidget(), e->edtTjfzr);
    QCOMPARE(e->edtTjfzr->text(), chinese(11));
    QVERIFY(!f.row(1));
    // The editor is still open, so it is closed here, which deletes it before the fixture's main
    // window goes.
    e->close();
}

// Cancel closes the summary-database editor (tag 2) without storing the filled values.
void TestPrintInfo::closeStoresNothing() {
    Fixture f;
    TFrmPrintINFO* e = f.editor(2);
    Fixture::fill(e, kGood);
    QTest::mouseClick(e->bbtnCancel, Qt::LeftButton);
    QTRY_VERIFY(!e->isVisible());
    QVERIFY(!f.row(2));
}

// Each edit must hold the focus in turn. Return moves it on, and from the telephone edit to
// bbtnSave. The other edits keep "a1", while the telephone edit keeps only "1" because its key
// filter drops the letter.
void TestPrintInfo::keysChainAndFilterTheTelephone() {
    Fixture f;
    TFrmPrintINFO* e = f.editor(1);
    QLineEdit* const chain[] = {e->edtLrdw, e->edtdwfzr, e->edtTjfzr, e->edtLrr, e->edtLxdh};
    for (QLineEdit* edit : chain) {
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("a1"));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), e->bbtnSave);
    QCOMPARE(e->edtLrr->text(), QStringLiteral("a1"));
    QCOMPARE(e->edtLxdh->text(), QStringLiteral("1"));
    e->edtLxdh->setFocus();
    // The keys go after the "1" already there. x is dropped, '-' and '2' are kept, the blank and y
    // are dropped, giving "1-2". Backspace then removes the '2', leaving "1-".
    QTest::keyClicks(e->edtLxdh, QStringLiteral("x-2 y"));
    QTest::keyClick(e->edtLxdh, Qt::Key_Backspace);
    QCOMPARE(e->edtLxdh->text(), QStringLiteral("1-"));
    e->close();
}

// Pasting passes the key filter; the save refuses what the keys would not have let through.
void TestPrintInfo::pastedTelephoneIsRefusedOnSave() {
    Fixture f;
    TFrmPrintINFO* e = f.editor(2);
    Fixture::fill(e, kGood);
    e->edtLxdh->clear();
    e->edtLxdh->setFocus();
    // The clipboard is set first, then Ctrl+V pastes into the emptied telephone edit.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab 12345 6x"));
    QTest::keyClick(e->edtLxdh, Qt::Key_V, Qt::ControlModifier);
    // The pasted text stays whole, letters and blank included.
    QCOMPARE(e->edtLxdh->text(), QStringLiteral("ab 12345 6x"));
    // Return moves the focus to bbtnSave, and Return there presses it. The save then shows the
    // telephone message, returns focus to the telephone edit and stores nothing in the summary
    // database.
    QTest::keyClick(e->edtLxdh, Qt::Key_Return);
    QTest::keyClick(e->bbtnSave, Qt::Key_Return);
    QCOMPARE(f.prompt->texts(), QStringList{"填报电话有问题，请重新检查"});
    QCOMPARE(QApplication::focusWidget(), e->edtLxdh);
    QVERIFY(e->isVisible());
    QVERIFY(!f.row(2));
    e->close();
}

// 保存 at the end of the Enter chain looks as it does when Tab brings the focus there, and
// unlike itself without the focus.
void TestPrintInfo::saveReachedByEnterShowsItsFocus() {
    Fixture f;
    TFrmPrintINFO* e = f.editor(1);
    Fixture::fill(e, kGood);
    // Return through the five edits ends on bbtnSave, as keysChainAndFilterTheTelephone checks.
    for (QLineEdit* edit : {e->edtLrdw, e->edtdwfzr, e->edtTjfzr, e->edtLrr, e->edtLxdh})
        QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e->bbtnSave);
    const QImage byEnter = e->bbtnSave->grab().toImage();

    // A click in the first edit takes the focus away and gives the unfocused look.
    QTest::mouseClick(e->edtLrdw, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), e->edtLrdw);
    const QImage unfocused = e->bbtnSave->grab().toImage();

    e->edtLxdh->setFocus(Qt::MouseFocusReason);
    // Tab from the telephone edit brings the focus to bbtnSave by the tab order.
    QTest::keyClick(e->edtLxdh, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e->bbtnSave);
    const QImage byTab = e->bbtnSave->grab().toImage();

    // The Tab image must differ from the unfocused one, so a focus frame is really drawn. Only
    // then does equality with the Enter image prove that Enter gives the same frame.
    QVERIFY(byTab != unfocused);
    QVERIFY(byEnter == byTab);
    e->close();
}

QTEST_MAIN(TestPrintInfo)
#include "tst_printinfo.moc"
