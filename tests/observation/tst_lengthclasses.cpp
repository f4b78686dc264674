// The length-class editor: the factor check, the next code of a set, and adding, changing and
// deleting the classes of the set of its Tag, which the entry panel then lists.
#include "observation/lengthclasses.h"
#include "observation/windows/radiogroup.h"
#include "observation/windows/tfrmmain_images.h"
#include "observation/windows/tfrmsetupglcd.h"
#include "tst_browser_fixture.h"

#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Adds window and database helpers to the section fixture; the returned pointer owns the window,
// and `Tag` is set before `show()` because it chooses the set that is shown, 1 for the main stream
// and 2 for the tributary.
struct Editor : testing::SectionFixture {
    std::unique_ptr<TFrmSetupGLCD> open(int tag) {
        auto window = std::make_unique<TFrmSetupGLCD>(&main);
        window->Tag = tag;
        window->show();
        return window;
    }

    // "code range factor" of each class of the set, by code.
    QStringList stored(int set) {
        // Rows come sorted by code, so `first()` and `last()` are the lowest and highest codes. An
        // empty range leaves two spaces, as in "3  0.4".
        QStringList out;
        platform::DbQuery q(db(), QStringLiteral("select cddm, cdfw, cdstd from tc_cbcd where "
                                                 "cdlx = %1 order by cddm")
                                      .arg(set));
        while (q.next())
            out.append(
                QStringLiteral("%1 %2 %3").arg(q.integer(0)).arg(q.text(1)).arg(q.number(2)));
        return out;
    }
};

// Reads the codes the window holds, not the database, so tests can compare what the grid lists
// with what is stored.
QStringList codesOf(const TFrmSetupGLCD& w) {
    QStringList out;
    for (const observation::LengthClassRow& c : w.classes())
        out.append(QString::number(c.cddm));
    return out;
}

// Mouse events for a QTableView go to its viewport; the click is aimed at the centre of the row's
// cell in column 1.
void clickRow(TFrmSetupGLCD& w, int row) {
    QTableView* grid = w.dbgtc_glcbcd;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 1)).center());
}

} // namespace

// Each slot opens a fresh Editor, so every row starts from the shipped classes: codes 1 to 5 in
// set 1 and 6 to 10 in set 2.
class TestLengthClasses : public QObject {
    Q_OBJECT
private slots:
    void factorMustBeANumber_data();
    void factorMustBeANumber();
    void nextCodeFollowsTheLargest_data();
    void nextCodeFollowsTheLargest();
    void addsToTheSetOfItsTag_data();
    void addsToTheSetOfItsTag();
    void modifiesTheCurrentClass();
    void deletesAfterTheQuestion_data();
    void deletesAfterTheQuestion();
    void refusesAFactorThatIsNoNumber();
    void refusesARangeTextOfAnotherClass_data();
    void refusesARangeTextOfAnotherClass();
    void theEntryPanelListsTheEditedSet();
    void addedClassIsCurrentAndWhollyInView_data();
    void addedClassIsCurrentAndWhollyInView();
    void buttonsShowTheMainWindowsImages();
    void enterJustAfterOpeningChangesNothing();
};

// From these rows: surrounding blanks are ignored, the decimal mark is a point, exponents are
// allowed, and empty, infinite and NaN values are refused.
void TestLengthClasses::factorMustBeANumber_data() {
    QTest::addColumn<QString>("factor");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("decimal") << "1.5" << true;
    QTest::newRow("whole") << "2" << true;
    QTest::newRow("blanks around") << " 0.8 " << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("exponent") << "1e1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "  " << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("trailing letters") << "1.5x" << false;
    QTest::newRow("decimal comma") << "1,5" << false;
    QTest::newRow("infinite") << "inf" << false;
    QTest::newRow("not a number") << "nan" << false;
    QTest::newRow("quote") << "1'" << false;
}

void TestLengthClasses::factorMustBeANumber() {
    QFETCH(QString, factor);
    QFETCH(bool, accepted);
    // An accepted factor yields an empty string; any refused one yields the single text
    // `kFactorNotNumber`.
    QCOMPARE(observation::lengthClassRefusal(factor),
             accepted ? QString() : observation::kFactorNotNumber);
}

// The next code is the set's largest code plus one, not its count plus one: deleting 3 leaves the
// largest at 5, so the next is still 6; deleting 5 leaves 4, so the next is 5; an empty set starts
// at 1.
void TestLengthClasses::nextCodeFollowsTheLargest_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("next");

    QTest::newRow("main stream as shipped") << 1 << "" << 6;
    QTest::newRow("after one added") << 1 << "add" << 7;
    QTest::newRow("after the largest deleted") << 1 << "delete 5" << 5;
    QTest::newRow("after a middle one deleted") << 1 << "delete 3" << 6;
    QTest::newRow("tributary as shipped") << 2 << "" << 11;
    QTest::newRow("an empty set") << 2 << "empty" << 1;
}

void TestLengthClasses::nextCodeFollowsTheLargest() {
    QFETCH(int, set);
    QFETCH(QString, change);
    QFETCH(int, next);

    // "delete N" takes the code from the second space-separated field; an empty `change` leaves
    // the shipped rows untouched.
    Editor e;
    if (change == "add")
        observation::addLengthClass(e.db(), set, "≥300", "3");
    else if (change.startsWith("delete"))
        observation::deleteLengthClass(e.db(), set, change.section(' ', 1).toInt());
    else if (change == "empty")
        e.db().exec(QStringLiteral("delete from tc_cbcd where cdlx = %1").arg(set));
    QCOMPARE(observation::nextLengthCode(e.db(), set), next);
}

void TestLengthClasses::addsToTheSetOfItsTag_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("code");

    // The rows check that the range is stored trimmed, that quote characters are kept intact, and
    // that an empty range is allowed.
    QTest::newRow("main stream") << 1 << "干流船舶长度及标准设置"
                                 << " 180～300 " << 6;
    QTest::newRow("tributary on a main-stream section") << 2 << "支流船舶长度及标准设置"
                                                        << "≥120" << 11;
    QTest::newRow("quotes in the range") << 1 << "干流船舶长度及标准设置"
                                         << "30'～\"50" << 6;
    QTest::newRow("an empty range") << 1 << "干流船舶长度及标准设置"
                                    << "" << 6;
}

void TestLengthClasses::addsToTheSetOfItsTag() {
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, range);
    QFETCH(int, code);

    Editor e;
    // `3 - tag` turns 1 into 2 and 2 into 1, so the other set can be shown unchanged after the
    // add.
    const QStringList otherSet = e.stored(3 - tag);
    auto w = e.open(tag);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->classes().size(), 5);
    QVERIFY(w->edtcdfw->text().isEmpty());
    QCOMPARE(w->currentRow(), 0);

    w->edtcdfw->setText(range);
    w->edtcdstd->setText(" 2.5 ");
    w->tbtnAdd->click();
    QCOMPARE(e.prompt->messages.size(), 0);
    // For example, tag 1 with " 180～300 " and " 2.5 " must store "6 180～300 2.5".
    QCOMPARE(e.stored(tag).last(), QStringLiteral("%1 %2 2.5").arg(code).arg(range.trimmed()));
    QCOMPARE(e.stored(3 - tag), otherSet);
    QCOMPARE(codesOf(*w).last(), QString::number(code));
    // Row 5 is the sixth row, the new class after the five shipped ones.
    QCOMPARE(w->currentRow(), 5);
}

void TestLengthClasses::modifiesTheCurrentClass() {
    Editor e;
    auto w = e.open(1);
    // Nothing clicked: the first class.
    w->edtcdfw->setText("0～25");
    w->edtcdstd->setText("0.4");
    w->tbtnModify->click();
    QCOMPARE(e.stored(1).first(), QStringLiteral("1 0～25 0.4"));
    QCOMPARE(w->currentRow(), 0);

    // A click copies the class into the edits; the change keeps it current.
    clickRow(*w, 2);
    QCOMPARE(w->edtcdfw->text(), w->classes()[2].cdfw);
    QCOMPARE(w->edtcdstd->text().toDouble(), w->classes()[2].cdstd);
    w->edtcdfw->clear();
    w->tbtnModify->click();
    // The cleared range is stored as empty, giving two spaces, while the factor copied into its
    // edit by the click is kept.
    QCOMPARE(e.stored(1)[2], QStringLiteral("3  %1").arg(w->classes()[2].cdstd));
    QCOMPARE(w->currentRow(), 2);
    QCOMPARE(e.prompt->messages.size(), 0);
}

void TestLengthClasses::deletesAfterTheQuestion_data() {
    testing::addYesNoRows();
}

void TestLengthClasses::deletesAfterTheQuestion() {
    // The `yes` column comes from `addYesNoRows`; set 2's row 1 is code 7, so "yes" removes 7 and
    // moves the current row to 0, while "no" keeps all five codes and row 1.
    QFETCH(bool, yes);

    Editor e;
    auto w = e.open(2);
    clickRow(*w, 1);
    const QString text = w->edtcdfw->text();
    e.prompt->answers.enqueue(yes);
    w->tbtnDelete->click();
    QCOMPARE(e.prompt->texts(), QStringList{observation::kDeleteLengthClassQuestion});
    QCOMPARE(e.prompt->messages.first().icon, platform::PromptIcon::Question);
    QCOMPARE(codesOf(*w),
             yes ? (QStringList{"6", "8", "9", "10"}) : (QStringList{"6", "7", "8", "9", "10"}));
    // Set 1 still holds five classes, so the delete touched only set 2.
    QCOMPARE(e.stored(1).size(), 5);
    QCOMPARE(w->currentRow(), yes ? 0 : 1);
    QCOMPARE(w->edtcdfw->text(), text); // the edits keep their text

    // An emptied set: nothing to change or delete, and nothing asked.
    e.db().exec("delete from tc_cbcd where cdlx = 2");
    w->OpenTable(2);
    w->tbtnDelete->click();
    w->tbtnModify->click();
    QCOMPARE(e.prompt->messages.size(), 1);
}

void TestLengthClasses::refusesAFactorThatIsNoNumber() {
    Editor e;
    auto w = e.open(1);
    const QStringList before = e.stored(1);
    // The range "x" is not what is refused; both the add and the modify are turned back by the
    // factor, each with one message, and nothing is stored.
    w->edtcdfw->setText("x");
    w->edtcdstd->setText("abc");
    w->tbtnAdd->click();
    w->tbtnModify->click();
    QCOMPARE(e.prompt->texts(),
             (QStringList{observation::kFactorNotNumber, observation::kFactorNotNumber}));
    QCOMPARE(e.stored(1), before);
    QCOMPARE(w->classes().size(), 5);
}

void TestLengthClasses::theEntryPanelListsTheEditedSet() {
    Editor e;
    auto w = e.open(1);
    w->edtcdfw->setText("≥300");
    w->edtcdstd->setText("4");
    w->tbtnAdd->click();
    w->close();
    // `InitGL` rebuilds the main window's radio group from set 1: five shipped classes plus the
    // new one make six, and the new range is the last item.
    e.main.InitGL();
    QCOMPARE(e.main.rgGcbDX->count(), 6);
    QVERIFY(e.main.rgGcbDX->items().last().contains(QStringLiteral("≥300")));
}

void TestLengthClasses::refusesARangeTextOfAnotherClass_data() {
    QTest::addColumn<bool>("modify"); // else add
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("holder"); // the code of the class that has the text, 0 for none

    // Ranges are compared after trimming and only within one set; a class that keeps its own text
    // is not refused. `holder` 0 means the change must go through.
    QTest::newRow("add the text of class 1") << false << 1 << "0～30" << 1;
    QTest::newRow("add it with blanks around") << false << 1 << " 30～50 " << 2;
    QTest::newRow("add a text of the other set") << false << 2 << "0～30" << 0;
    QTest::newRow("modify class 1 to the text of class 2") << true << 1 << "30～50" << 2;
    QTest::newRow("modify class 1 keeping its text") << true << 1 << "0～30" << 0;
}

// The entry panel shows a set's classes by their range texts: two classes with one text
// could not be told apart.
void TestLengthClasses::refusesARangeTextOfAnotherClass() {
    QFETCH(bool, modify);
    QFETCH(int, tag);
    QFETCH(QString, range);
    QFETCH(int, holder);

    Editor e;
    auto w = e.open(tag);
    const QStringList before = e.stored(tag);
    w->edtcdfw->setText(range);
    w->edtcdstd->setText("0.6");
    (modify ? w->tbtnModify : w->tbtnAdd)->click();

    // When accepted, there is no message and the stored set must differ from before.
    if (holder == 0) {
        QCOMPARE(e.prompt->messages.size(), 0);
        QVERIFY(e.stored(tag) != before);
        return;
    }
    // The refusal names the trimmed range and the holder's code. Nothing is stored, and focus
    // returns to the range edit so the user can type a new range.
    QCOMPARE(
        e.prompt->texts(),
        QStringList{QStringLiteral("长度范围“%1”已由序号代码为%2的船舶长度使用，同一设置中的长度"
                                   "范围不能重复，请重新填写")
                        .arg(range.trimmed())
                        .arg(holder)});
    QCOMPARE(e.prompt->messages.first().kind, testing::PromptMessage::Information);
    QCOMPARE(e.prompt->messages.first().icon, platform::PromptIcon::Information);
    QCOMPARE(e.stored(tag), before);
    QCOMPARE(w->focusWidget(), w->edtcdfw);
}

// Five is the shipped count, so the first row adds nothing; the others add codes 6 up to the count
// given.
void TestLengthClasses::addedClassIsCurrentAndWhollyInView_data() {
    QTest::addColumn<int>("classes"); // in the set before the new one
    QTest::newRow("a short set") << 5;
    QTest::newRow("a set longer than the grid") << 17;
    QTest::newRow("a set far longer than the grid") << 40;
}

// The new class is the last row: it becomes current and is scrolled wholly into view.
void TestLengthClasses::addedClassIsCurrentAndWhollyInView() {
    QFETCH(int, classes);
    Editor e;
    // Ranges go ≥60, ≥70 and so on, so none clashes with another. The new class lands at row index
    // `classes`, e.g. row 17 after 17 classes.
    for (int code = 6; code <= classes; ++code)
        observation::addLengthClass(e.db(), 1, QStringLiteral("≥%1").arg(code * 10), "3");
    auto w = e.open(1);
    // The viewport has its real height only once the window is exposed; before that, the row
    // rectangle cannot be checked.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->edtcdfw->setText(QStringLiteral("≥900"));
    w->edtcdstd->setText("5");
    w->tbtnAdd->click();
    QCOMPARE(w->currentRow(), classes);
    QTableView* grid = w->dbgtc_glcbcd;
    const QRect row = grid->visualRect(grid->model()->index(classes, 0));
    // `visualRect` is in viewport coordinates, so a wholly visible row lies between 0 and the
    // viewport height minus one.
    QVERIFY2(row.top() >= 0 && row.bottom() < grid->viewport()->height(),
             qPrintable(QStringLiteral("row %1..%2 in a viewport of %3")
                            .arg(row.top())
                            .arg(row.bottom())
                            .arg(grid->viewport()->height())));
}

// 新增保存, 修改保存, 删除 and 关闭 show images 0, 1, 2 and 7 of the main window.
void TestLengthClasses::buttonsShowTheMainWindowsImages() {
    Editor e;
    auto w = e.open(1);
    // Buttons and image indexes pair by position; each icon is drawn at its button's icon size,
    // compared with the main window's image, and must differ from the icons before it.
    const QToolButton* buttons[] = {w->tbtnAdd, w->tbtnModify, w->tbtnDelete, w->tbtnClose};
    const int images[] = {0, 1, 2, 7};
    QList<QImage> shown;
    for (int i = 0; i < 4; ++i) {
        const QSize size = buttons[i]->iconSize();
        const QImage image = buttons[i]->icon().pixmap(size).toImage();
        QVERIFY(!image.isNull());
        QCOMPARE(image, observation::mainWindowImage(images[i]).pixmap(size).toImage());
        QVERIFY(!shown.contains(image));
        shown.append(image);
    }
}

// The editor opens on its grid: an Enter typed on after the picker's presses no button, though
// Enter presses a focused tool-bar button.
void TestLengthClasses::enterJustAfterOpeningChangesNothing() {
    Editor e;
    const QStringList before = e.stored(1);
    auto w = e.open(1);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Focus must land on the grid when the editor opens; the Return sent to it must ask nothing,
    // store nothing and leave the editor open.
    QCOMPARE(QApplication::focusWidget(), w->dbgtc_glcbcd);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(e.prompt->messages.size(), 0);
    QCOMPARE(e.stored(1), before);
    QVERIFY(w->isVisible());
}

QTEST_MAIN(TestLengthClasses)
#include "tst_lengthclasses.moc"
