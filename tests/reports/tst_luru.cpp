// The survey entry window, driven as a user does: opening by Tag, keying a row through the
// Enter chain with the key filters, the refusals with their focus, a failed save, the update
// of an existing year and unit, the row click, the deletion and the menu's opener.
#include "observation/windows/tfrmmain.h"
#include "observation/windows/windowdispatch.h"
#include "programfolder.h"
#include "reports/surveystore.h"
#include "reports/windows/surveyregistration.h"
#include "reports/windows/tfrmluru.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using reports::SurveyField;
using F = reports::SurveyField;

namespace {

// One survey entry window on a fresh program folder. The clock is fixed at 1 June 2009, so the
// year list and the default year do not depend on the day the test runs. PromptScope records every
// message the window shows instead of displaying it.
struct Fixture {
    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    testing::FixedClock clock{QDateTime(QDate(2009, 6, 1), QTime(10, 0))};
    platform::DbConnection zhtj{QStringLiteral("check")};
    std::unique_ptr<TFrmLuru> window;

    // Seeds zhtj.mdb with the given SQL before the window exists, so the window's first read sees
    // those rows. Showing the window and waiting for it to be exposed lets the tests check focus
    // and send clicks.
    explicit Fixture(int tag, const QStringList& sql = {}) {
        zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
        for (const QString& s : sql)
            zhtj.exec(s);
        // The test's connection is closed before the window opens the same file. stored() closes
        // it again after each read.
        zhtj.disconnect();
        window = std::make_unique<TFrmLuru>(folder.path());
        // Tag is set after construction and before show(). openingByTag finds a caption, a label
        // and rows that match the tag, so the window applies the tag when it is shown.
        window->Tag = tag;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    TFrmLuru& w() { return *window; }
    // Reads the rows in insertion order as "nf tbdw lxsyh ifhs ifYS". For example, insert("2007",
    // "X", false, 7) reads back as "2007 X 7 0 1". A null ifhs gives an empty text, which leaves a
    // double space.
    QStringList stored() {
        platform::DbQuery q(zhtj, QStringLiteral("select nf, tbdw, lxsyh, ifhs, ifYS from jtzhtj "
                                                 "order by rowid"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.text(0), q.text(1), q.text(2), q.text(3), q.text(4));
        zhtj.disconnect();
        return out;
    }
    // Returns the texts of one grid column from top to bottom. Every cell in that column must have
    // an item.
    QStringList gridColumn(int column) {
        QStringList out;
        for (int r = 0; r < w().dbgjtzhtj->rowCount(); ++r)
            out << w().dbgjtzhtj->item(r, column)->text();
        return out;
    }
    // texts[i] goes to SurveyField(i), so the list must follow the field order. kGood has sixteen
    // entries, one for each of the grid's sixteen columns.
    void fill(const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i)
            w().setFieldText(SurveyField(i), texts[i]);
    }
    // Clicks the centre of the row's column-1 cell on the viewport, as a mouse click would, so the
    // window's row-click handling runs.
    void click(int row) {
        QTableWidget* grid = w().dbgjtzhtj;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// The chained arg() calls fill %1 and %2 with year and unit, then %3 with count (lxsyh), then %4
// with the kind (ifhs). The other counts are fixed: lxsnh 5 with part 3, jxsnh 4 with part 4, and
// ifYS is true. The unit is pasted between quotes unchanged, so a caller writes a quote twice:
// "A''1" stores A'1.
QString insert(const QString& year, const QString& unit, bool maritime, int count = 1) {
    return QStringLiteral("insert into jtzhtj (nf,tbdw,jgdm,lxsyh,lxsnh,lxsnhsjys,jxsyh,jxsnh,"
                          "jxsnhsjys,gcrysl,gcjlsbsl,njftrje,dwfzr,tjfzr,tbr,lxdh,ifhs,ifYS) "
                          "values ('%1','%2','0812',%3,5,3,0,4,4,365,2,12.5,'甲','乙','丙','027',"
                          "%4,true)")
        .arg(year, unit)
        .arg(count)
        .arg(maritime ? "true" : "false");
}

// Types the text key by key into the widget, as the keyboard does (any script).
void type(QWidget* widget, const QString& text) {
    // Each character is sent as its own key event carrying its text, so the window's key filters
    // judge it exactly as typed input. This works for Chinese characters as well.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Sixteen texts that the window accepts, in field order. The unit carries single quotes to check
// that saving keeps them. The code has eight digits, which the maritime window's label asks for.
// Each part stays within its whole: 3 of 5, and 4 of 4.
const QStringList kGood = {
    "2007", "长江'港航'局", "12345678", "1",    "5",    "3",    "0",    "4",
    "4",    "365",          "2",        "12.5", "张三", "李四", "王五", "027-82888888"};

} // namespace

class TestLuru : public QObject {
    Q_OBJECT
private slots:
    void openingByTag_data();
    void openingByTag();
    void keyedRowIsSavedThroughTheEnterChain();
    void refusalsNameTheFieldAndStoreNothing_data();
    void refusalsNameTheFieldAndStoreNothing();
    void failedSaveKeepsFieldsAndTable();
    void typedYearIsNotCompleted();
    void longestExactCountsAreStoredExactly();
    void existingYearAndUnitIsUpdated();
    void enterInTheGridShowsTheRowAndSavesNothing();
    void deleteAsksAndFollowsTheFirstRow();
    void deletingTheLastRowEmptiesTheFields();
    void clickOnAnEmptyGridEmptiesTheFields();
    void rowWithoutKindIsTheLocalAdministrations();
    void kindsHeldAsTextAreReadAsEverywhere();
    void missingSummaryDatabaseIsReportedAndNeverCreated();
    void menuOpensTheWindowWithItsTag();
};

// Tag 1 lists the rows whose ifhs is false (L1 and L2). Tag 2 lists the maritime row M1.
void TestLuru::openingByTag_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("codeLabel");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("local") << 1 << "地方管理部门水上交通情况"
                           << "行政区划代码：" << QStringList{"L1", "L2"};
    QTest::newRow("maritime") << 2 << "部海事管理部门水上交通情况"
                              << "机构代码（８位）：" << QStringList{"M1"};
}

// Opening with the clock in 2009 shows 2009 in a year list of twelve entries, running from 2005 to
// 2016. No fields are filled, and no message is shown.
void TestLuru::openingByTag() {
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, codeLabel);
    QFETCH(QStringList, units);
    Fixture f(tag, {insert("2007", "L1", false), insert("2007", "M1", true),
                    insert("2006", "L2", false)});
    QCOMPARE(f.w().windowTitle(), caption);
    QCOMPARE(f.w().lbjgdm->text(), codeLabel);
    QVERIFY(f.w().windowState() & Qt::WindowMaximized);
    QCOMPARE(f.w().edtnf->currentText(), QStringLiteral("2009"));
    QCOMPARE(f.w().edtnf->count(), 12);
    QCOMPARE(f.w().edtnf->itemText(0), QStringLiteral("2005"));
    QCOMPARE(f.w().edtnf->itemText(11), QStringLiteral("2016"));
    QCOMPARE(f.gridColumn(1), units);
    QCOMPARE(f.w().dbgjtzhtj->columnCount(), 16);
    QCOMPARE(f.w().dbgjtzhtj->horizontalHeaderItem(2)->text(), QStringLiteral("机构代码"));
    QCOMPARE(f.w().dbgjtzhtj->horizontalHeaderItem(9)->text(), QStringLiteral("观测人工作量"));
    // The njftrje column shows the stored 12.5 as it was entered.
    QCOMPARE(f.w().dbgjtzhtj->item(0, 11)->text(), QStringLiteral("12.5"));
    QCOMPARE(f.w().edttbdw->text(), QString());
    QCOMPARE(f.prompt->messages.size(), 0);
}

// Each Enter moves focus to the next field, and after the last field it moves to 保存. Enter there
// saves. The filters drop letters, and they drop '-' in counts but keep it in the phone number:
// "36-5" becomes 365, "1a2.5" becomes 12.5, and "027-8288x8888" becomes 027-82888888.
void TestLuru::keyedRowIsSavedThroughTheEnterChain() {
    Fixture f(2);
    // Typed as keys, with characters that the filters drop.
    const QStringList typed = {
        "2x007", "长江'港航'局", "12345678", "1a",    "5",    "3",    "0",    "4",
        "4",     "36-5",         "2",        "1a2.5", "张三", "李四", "王五", "027-8288x8888"};
    // The year box is cleared first, so the typed "2x007" alone makes 2007.
    f.w().edtnf->setEditText(QString());
    f.w().edtnf->setFocus();
    for (int i = 0; i < typed.size(); ++i) {
        QWidget* field = f.w().field(SurveyField(i));
        QCOMPARE(f.w().focusWidget(), field);
        type(field, typed[i]);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(f.w().focusWidget(), f.w().bbtnSave);
    for (int i = 0; i < kGood.size(); ++i)
        QCOMPARE(f.w().fieldText(SurveyField(i)), kGood[i]);
    QTest::keyClick(f.w().bbtnSave, Qt::Key_Return);
    QCOMPARE(f.prompt->texts(), QStringList());
    // ifhs is 1 because tag 2 is the maritime window.
    QCOMPARE(f.stored(), QStringList{"2007 长江'港航'局 1 1 1"});
    QCOMPARE(f.gridColumn(1), QStringList{"长江'港航'局"});
    QCOMPARE(f.w().dbgjtzhtj->currentRow(), 0);
    // The typed values stay.
    QCOMPARE(f.w().edtlxdh->text(), QStringLiteral("027-82888888"));
}

// Each row breaks one field of kGood. The expected result is a single information message and
// focus on that field's widget.
void TestLuru::refusalsNameTheFieldAndStoreNothing_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("year 3001") << 1 << int(F::nf) << "3001"
                               << "年份填写有错，请重新填写"
                               << "edtnf";
    QTest::newRow("maritime code empty") << 2 << int(F::jgdm) << ""
                                         << "机构代码不可为空"
                                         << "edtjgdm";
    // kGood has lxsnh 5, so 6 in lxsnhsjys makes the part larger than the whole.
    QTest::newRow("part above whole") << 1 << int(F::lxsnhsjys) << "6"
                                      << "您数量填写有误，请重新填写"
                                      << "edtlxsnhsjys";
    QTest::newRow("pasted letters in a count") << 1 << int(F::jxsnh) << "4b"
                                               << "您数量填写有误，请重新填写"
                                               << "edtjxsnh";
    QTest::newRow("pasted two decimal points") << 1 << int(F::njftrje) << "1.2.3"
                                               << "您数量填写有误，请重新填写"
                                               << "edtnjftrje";
    // A count the stored double cannot keep exactly: infinite, or beyond 15 digits.
    QTest::newRow("400 nines of workload")
        << 1 << int(F::gcrysl) << QString(400, u'9') << "您数量填写有误，请重新填写"
        << "edtgcrysl";
    QTest::newRow("400 nines of funds")
        << 1 << int(F::njftrje) << QString(400, u'9') << "您数量填写有误，请重新填写"
        << "edtnjftrje";
    // A count of 16 digits is refused, while the 15 nines in longestExactCountsAreStoredExactly
    // are accepted.
    QTest::newRow("16 digits of equipment") << 1 << int(F::gcjlsbsl) << "1234567890123456"
                                            << "您数量填写有误，请重新填写"
                                            << "edtgcjlsbsl";
    QTest::newRow("16 digits of funds around the point")
        << 1 << int(F::njftrje) << "123456789012.3456"
        << "您数量填写有误，请重新填写"
        << "edtnjftrje";
    QTest::newRow("400 nines on the coast")
        << 1 << int(F::lxsyh) << QString(400, u'9') << "您数量填写有误，请重新填写"
        << "edtlxsyh";
    // Compared with its part as 32-bit integers: past that it cannot be compared.
    QTest::newRow("inland count past 32 bits") << 1 << int(F::lxsnh) << "2147483648"
                                               << "您数量填写有误，请重新填写"
                                               << "edtlxsnh";
    QTest::newRow("intermittent inland count past 32 bits") << 2 << int(F::jxsnh) << "99999999999"
                                                            << "您数量填写有误，请重新填写"
                                                            << "edtjxsnh";
    QTest::newRow("unit of 51 Chinese")
        << 1 << int(F::tbdw) << QString(51, QChar(u'航')) << "填报单位填写过长"
        << "edttbdw";
    // Pasted characters that show nothing or stand for no text.
    QTest::newRow("pasted escape in the filler")
        << 1 << int(F::tbr) << QStringLiteral("李\u001b四") << "填表人不能含有控制字符"
        << "edttbr";
    QTest::newRow("pasted U+FFFF in the unit")
        << 2 << int(F::tbdw) << QStringLiteral("长江\uffff") << "填报单位不能含有无效字符"
        << "edttbdw";
}

// setFieldText bypasses the key filters, as a paste would. Focus is put on 保存 first, so the check
// of the focus widget shows that the refusal moved focus to the field. The refused text is left in
// the field unchanged.
void TestLuru::refusalsNameTheFieldAndStoreNothing() {
    QFETCH(int, tag);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f(tag);
    f.fill(kGood);
    // Set as a paste would, past the key filters.
    f.w().setFieldText(SurveyField(field), text);
    f.w().bbtnSave->setFocus();
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList{message});
    QCOMPARE(f.prompt->messages[0].icon, platform::PromptIcon::Information);
    QCOMPARE(f.w().focusWidget()->objectName(), focus);
    QCOMPARE(f.stored(), QStringList());
    QCOMPARE(f.w().fieldText(SurveyField(field)), text);
}

// With tag 2 the window lists no rows, because the only row is local. The save still fails on the
// existing (2007, X) key, reports an error, and leaves that row with lxsyh 7 untouched.
void TestLuru::failedSaveKeepsFieldsAndTable() {
    // The local administrations hold (2007, X): the maritime window cannot store that key.
    Fixture f(2, {insert("2007", "X", false, 7)});
    QStringList texts = kGood;
    texts[1] = QStringLiteral("X");
    f.fill(texts);
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->messages.size(), 1);
    QCOMPARE(f.prompt->messages[0].kind, testing::PromptMessage::Error);
    QVERIFY2(f.prompt->last().startsWith(QStringLiteral("数据保存失败")),
             qPrintable(f.prompt->last()));
    QCOMPARE(f.stored(), QStringList{"2007 X 7 0 1"});
    QCOMPARE(f.w().dbgjtzhtj->rowCount(), 0);
    QCOMPARE(f.w().edttbdw->text(), QStringLiteral("X"));
    // The window goes on working.
    f.w().edttbdw->setText(QStringLiteral("Y"));
    f.w().bbtnSave->click();
    QCOMPARE(f.stored(), (QStringList{"2007 X 7 0 1", "2007 Y 1 1 1"}));
}

// A typed "2" stays "2" and is refused; the list never completes it to "2005".
void TestLuru::typedYearIsNotCompleted() {
    Fixture f(1);
    f.fill(kGood);
    f.w().edtnf->setEditText(QString());
    f.w().edtnf->setFocus();
    type(f.w().edtnf, QStringLiteral("2"));
    QCOMPARE(f.w().edtnf->currentText(), QStringLiteral("2"));
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList{"年份填写有错，请重新填写"});
    QCOMPARE(f.stored(), QStringList());
}

// These are the longest values accepted exactly. The leading and trailing zeros of
// "0012345678901.2340" are dropped, leaving 12345678901.234. That value is stored, and the grid
// shows the same text.
void TestLuru::longestExactCountsAreStoredExactly() {
    Fixture f(1);
    QStringList texts = kGood;
    texts[int(F::gcrysl)] = QStringLiteral("999999999999999");
    texts[int(F::njftrje)] = QStringLiteral("0012345678901.2340");
    f.fill(texts);
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList());
    platform::DbQuery q(f.zhtj, QStringLiteral("select gcrysl, njftrje from jtzhtj"));
    QVERIFY(q.next());
    QCOMPARE(q.number(0), 999999999999999.0);
    QCOMPARE(q.number(1), 12345678901.234);
    f.zhtj.disconnect();
    QCOMPARE(f.gridColumn(int(F::gcrysl)), QStringList{"999999999999999"});
    QCOMPARE(f.gridColumn(int(F::njftrje)), QStringList{"12345678901.234"});
}

// Clicking row 0 loads A into every field. Typing year 2008 and " B " makes the save match the
// existing row (2008, B) once the spaces are trimmed. That row takes lxsyh 9, while A keeps 1. The
// current row goes back to 0 after the save.
void TestLuru::existingYearAndUnitIsUpdated() {
    Fixture f(1, {insert("2007", "A", false, 1), insert("2008", "B", false, 2)});
    f.click(0);
    QCOMPARE(f.w().edttbdw->text(), QStringLiteral("A"));
    QCOMPARE(f.w().edtnf->currentText(), QStringLiteral("2007"));
    QCOMPARE(f.w().edtnjftrje->text(), QStringLiteral("12.5"));
    QCOMPARE(f.w().edtdwfzr->text(), QStringLiteral("甲"));
    // B's year and unit typed over A's row: B is updated, A stays.
    f.w().edtnf->setEditText(QStringLiteral("2008"));
    f.w().edttbdw->setText(QStringLiteral(" B "));
    f.w().edtlxsyh->setText(QStringLiteral("9"));
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(f.stored(), (QStringList{"2007 A 1 0 1", "2008 B 9 0 1"}));
    QCOMPARE(f.gridColumn(3), (QStringList{"1", "9"}));
    QCOMPARE(f.w().dbgjtzhtj->currentRow(), 0);
    f.click(1);
    QCOMPARE(f.w().edtlxsyh->text(), QStringLiteral("9"));
}

// With row 1 current, Enter in the grid overwrites the kGood texts with B's values. Nothing is
// written and no message is shown.
void TestLuru::enterInTheGridShowsTheRowAndSavesNothing() {
    Fixture f(1, {insert("2007", "A", false, 1), insert("2008", "B", false, 2)});
    QCOMPARE(f.w().focusWidget(), f.w().edtnf);
    f.w().dbgjtzhtj->setFocus();
    f.w().dbgjtzhtj->setCurrentCell(1, 0);
    f.fill(kGood);
    QTest::keyClick(f.w().dbgjtzhtj, Qt::Key_Return);
    QCOMPARE(f.w().edttbdw->text(), QStringLiteral("B"));
    QCOMPARE(f.w().edtlxsyh->text(), QStringLiteral("2"));
    QCOMPARE(f.stored(), (QStringList{"2007 A 1 0 1", "2008 B 2 0 1"}));
    QCOMPARE(f.prompt->messages.size(), 0);
}

// The local window lists A'1 and B. C shares A'1's year but is maritime.
void TestLuru::deleteAsksAndFollowsTheFirstRow() {
    Fixture f(
        1, {insert("2006", "A''1", false), insert("2007", "B", false), insert("2006", "C", true)});
    // After a save the current row is the first, whatever the fields show.
    f.click(1);
    f.w().bbtnSave->click();
    QCOMPARE(f.w().dbgjtzhtj->currentRow(), 0);
    // The question names 2006, the year of the current row A'1, although the fields show B's 2007.
    // Answering no keeps all three rows.
    f.prompt->answers.enqueue(false);
    f.w().bbtnDelete->click();
    QCOMPARE(f.prompt->texts(), QStringList{"您确定要删除您填写的2006年的数据吗？"});
    QCOMPARE(f.prompt->messages[0].icon, platform::PromptIcon::Information);
    QCOMPARE(f.stored().size(), 3);

    f.prompt->messages.clear();
    // Answering yes deletes only A'1. C, although also from 2006, is left. B becomes the first row
    // and fills the fields.
    f.prompt->answers.enqueue(true);
    f.w().bbtnDelete->click();
    QCOMPARE(f.prompt->texts(), QStringList{"您确定要删除您填写的2006年的数据吗？"});
    QCOMPARE(f.stored(), (QStringList{"2007 B 1 0 1", "2006 C 1 1 1"}));
    QCOMPARE(f.gridColumn(1), QStringList{"B"});
    QCOMPARE(f.w().edttbdw->text(), QStringLiteral("B"));
    QCOMPARE(f.w().edtnf->currentText(), QStringLiteral("2007"));
}

// Deleting the only row empties every field, but the year list keeps its twelve entries.
void TestLuru::deletingTheLastRowEmptiesTheFields() {
    Fixture f(2, {insert("2006", "M", true)});
    f.click(0);
    QCOMPARE(f.w().edttbdw->text(), QStringLiteral("M"));
    f.prompt->answers.enqueue(true);
    f.w().bbtnDelete->click();
    QCOMPARE(f.stored(), QStringList());
    QCOMPARE(f.w().dbgjtzhtj->rowCount(), 0);
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        QCOMPARE(f.w().fieldText(SurveyField(i)), QString());
    QCOMPARE(f.w().edtnf->count(), 12);
    // With no row, 删除 asks nothing.
    f.prompt->messages.clear();
    f.w().bbtnDelete->click();
    QCOMPARE(f.prompt->messages.size(), 0);
}

// The fields were filled by fill() and not from a row. A click where the grid has no row still
// empties them.
void TestLuru::clickOnAnEmptyGridEmptiesTheFields() {
    Fixture f(1);
    f.fill(kGood);
    QCOMPARE(f.w().dbgjtzhtj->rowCount(), 0);
    QTest::mouseClick(f.w().dbgjtzhtj->viewport(), Qt::LeftButton, {},
                      f.w().dbgjtzhtj->viewport()->rect().center());
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        QCOMPARE(f.w().fieldText(SurveyField(i)), QString());
    QCOMPARE(f.w().edtnf->count(), 12);
    QCOMPARE(f.prompt->messages.size(), 0);
}

// A row without a kind (as a file from elsewhere may hold it) is printed among the local
// administrations; their window lists it, so it can be changed and deleted there.
void TestLuru::rowWithoutKindIsTheLocalAdministrations() {
    // ifhs is set to null after the insert. The maritime window lists no row with a null kind.
    const QStringList rows = {insert("2006", "N", false, 3),
                              "update jtzhtj set ifhs = null where tbdw = 'N'"};
    {
        Fixture maritime(2, rows);
        QCOMPARE(maritime.w().dbgjtzhtj->rowCount(), 0);
    }
    Fixture f(1, rows);
    QCOMPARE(f.gridColumn(1), QStringList{"N"});
    f.click(0);
    QCOMPARE(f.w().edtlxsyh->text(), QStringLiteral("3"));
    f.w().edtlxsyh->setText(QStringLiteral("8"));
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList());
    // The save keeps the null kind, which shows as the empty fourth part, and updates only lxsyh.
    QCOMPARE(f.stored(), QStringList{"2006 N 8  1"});
    QCOMPARE(f.gridColumn(3), QStringList{"8"});
    f.prompt->answers.enqueue(true);
    f.w().bbtnDelete->click();
    QCOMPARE(f.prompt->texts(), QStringList{"您确定要删除您填写的2006年的数据吗？"});
    QCOMPARE(f.stored(), QStringList());
}

// A summary database received whole from elsewhere may hold its kinds as text: 'false' is a
// local administration's row in the windows as in the survey tables and the import.
void TestLuru::kindsHeldAsTextAreReadAsEverywhere() {
    // The table is rebuilt with untyped columns, so the updates store 'false' and 'TRUE' as text.
    // Each window still lists only its own kind, and the local save leaves the text 'false' as it
    // was.
    const QStringList rows = {"create table q as select * from jtzhtj",
                              "drop table jtzhtj",
                              "create table jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, lxsnhsjys, "
                              "jxsyh, jxsnh, jxsnhsjys, gcrysl, gcjlsbsl, njftrje, dwfzr, tjfzr, "
                              "tbr, lxdh, ifhs, ifYS, primary key (nf, tbdw))",
                              insert("2006", "L", false),
                              insert("2006", "M", true),
                              "update jtzhtj set ifhs = 'false' where tbdw = 'L'",
                              "update jtzhtj set ifhs = 'TRUE' where tbdw = 'M'"};
    {
        Fixture maritime(2, rows);
        QCOMPARE(maritime.gridColumn(1), QStringList{"M"});
    }
    Fixture f(1, rows);
    QCOMPARE(f.gridColumn(1), QStringList{"L"});
    // Its save finds the row as the window listed it.
    f.click(0);
    f.w().edtlxsyh->setText(QStringLiteral("8"));
    f.w().bbtnSave->click();
    QCOMPARE(f.prompt->texts(), QStringList());
    QCOMPARE(f.stored(), (QStringList{"2006 L 8 false 1", "2006 M 1 TRUE 1"}));
}

// This folder lacks zhtj.mdb, as the last check confirms. Showing the window reports one read
// error and fills no rows. A save then reports a second error and does not create the file.
void TestLuru::missingSummaryDatabaseIsReportedAndNeverCreated() {
    testing::ProgramFolder folder(false);
    testing::PromptScope prompt;
    TFrmLuru window(folder.path());
    window.Tag = 1;
    window.show();
    QCOMPARE(prompt->messages.size(), 1);
    QCOMPARE(prompt->messages[0].kind, testing::PromptMessage::Error);
    QVERIFY2(prompt->last().startsWith(QStringLiteral("综合统计数据读取失败：\n")),
             qPrintable(prompt->last()));
    QCOMPARE(window.dbgjtzhtj->rowCount(), 0);
    for (int i = 0; i < kGood.size(); ++i)
        window.setFieldText(SurveyField(i), kGood[i]);
    window.bbtnSave->click();
    QCOMPARE(prompt->messages.size(), 2);
    QVERIFY2(prompt->last().startsWith(QStringLiteral("数据保存失败")), qPrintable(prompt->last()));
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("zhtj.mdb"))));
}

// registerSurveyWindows installs the opener for the survey entry window. The modal hook catches
// each window as it is shown, records its Tag and caption, and closes it. 地方 opens tag 1 and 部海事
// opens tag 2. The hook and the opener are reset afterwards, so the tests that follow open windows
// normally.
void TestLuru::menuOpensTheWindowWithItsTag() {
    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    TFrmMain main(folder.path());
    main.FormShow();
    reports::registerSurveyWindows();
    QStringList seen;
    observation::setModalHook([&seen](QWidget* window) {
        auto* luru = qobject_cast<TFrmLuru*>(window);
        QVERIFY(luru);
        seen << QStringLiteral("%1 %2").arg(luru->Tag).arg(luru->windowTitle());
        luru->close();
    });
    main.mmluruDFClick();
    main.mmluruBHSClick();
    observation::setModalHook({});
    observation::setOpener(observation::Window::SurveyEntry, {});
    QCOMPARE(seen, (QStringList{"1 地方管理部门水上交通情况", "2 部海事管理部门水上交通情况"}));
    QCOMPARE(prompt->texts(), QStringList());
    // FrmLuru is null once both windows have closed.
    QVERIFY(!FrmLuru);
}

QTEST_MAIN(TestLuru)
#include "tst_luru.moc"
