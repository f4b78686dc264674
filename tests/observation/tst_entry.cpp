// The entry panel: keying ships along the Enter chain with digits, the save with its checks,
// the record grid and its count, deletion, the observer update, the end of an entry and the
// close query with an entry in progress.
#include "observation/sectioninfo.h"
#include "observation/windows/recordgridmodel.h"
#include "screenscope.h"
#include "tst_recording_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace {
// The exact Window colour that marks a group as the one being keyed. skyBlue compares all three
// channels, so any other shade, including the default palette, reads as not marked.
const QColor kSkyBlue(166, 202, 240);

// A radio button takes a click on its indicator or text only.
QPoint indicator(QWidget* button) {
    // The button's centre is not used because the centre of a stretched column button can lie
    // beyond its text. Six pixels in from the left edge, at half height, hits the indicator for
    // the buttons in these groups.
    return QPoint(6, button->height() / 2);
}

// Reads the group's own palette. The focus handling that colours a group therefore has to have run
// in an active window before this is checked.
bool skyBlue(RadioGroup* group) {
    return group->palette().color(QPalette::Window) == kSkyBlue;
}

// A task from 2007-03-05 slot 9 to 2007-03-06 slot 8; the clock stands at 2007-03-06 10:30.
void startTask(Recording& r) {
    // In a void helper, QVERIFY only returns from the helper and records the failure; the calling
    // test keeps running. Clearing the messages means later prompt checks see only what the test
    // itself causes.
    QVERIFY(r.startTask());
    r.prompt->messages.clear();
}

// Sends one key event for each character, so every digit reaches the box's handler on its own,
// just as typed keys would. The callers pass only ASCII text, which toLatin1 keeps.
void typeInto(QWidget* box, const QString& keys) {
    for (QChar c : keys)
        QTest::keyClick(box, c.toLatin1());
}

// Chooses a complete record in the panel without the keyboard.
void choose(TFrmMain& main, const QString& date, int slotIndex) {
    // The slot box index is one less than the stored slot: index 10 is saved as sddm 11. With the
    // task of startTask, that slot on 2007-03-05 lies inside the window.
    main.dtpGDate->setDate(QDate::fromString(date, Qt::ISODate));
    main.cbGSddm->setCurrentIndex(slotIndex);
    // Direction index 0, type index 1 and size index 2 are stored as cxdm 12 and cddm 3. Type
    // index i gives cxdm 11+i, and size index i gives cddm i+1.
    main.rgGhx->setItemIndex(0);
    main.rgG1->setItemIndex(1);
    main.rgGcbDX->setItemIndex(2);
}

// The default condition 1=1 makes the bare call count every record in the section file.
int records(Recording& r, const QString& where = QStringLiteral("1=1")) {
    return r.count(QStringLiteral("长江一号"),
                   QStringLiteral("select count(*) from t_qvclgcb where ") + where);
}

// A long task in a shown main window: the task of startTask with `count` records of its first
// day, read into the grid as at the start of the task.
constexpr int kLongTask = 3000;

void startLongTask(Recording& r) {
    // The window is shown so the grid has a real viewport and a scroll range. The scroll checks in
    // the callers depend on both.
    r.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.main));
    startTask(r);
    {
        // A separate named connection writes the rows, so the window's ADOConn and its grid are
        // not involved. The block closes that connection before the grid reads the file again.
        platform::DbConnection db(QStringLiteral("fill"));
        db.pointAt(r.file(QStringLiteral("长江一号")));
        // The recursive CTE inserts all kLongTask rows in one statement. Each row has the same day
        // and slot, inside the task window.
        db.exec(QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                    ":0) insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                    "weather, wind, gcff, hlbh) select '长江一号', '2007-03-05', 10, '上水', "
                    "11, 1, '王五', '晴', '一级', '目测', 1 from n"),
                {kLongTask});
    }
    // The search reloads the grid from the file, so the rows inserted behind its back become
    // visible.
    r.main.bbtnGFindClick();
    QCOMPARE(r.main.dbgt_qvclgcb->model()->rowCount(), kLongTask);
    // The scroll range appears only after layout, hence the retry. Without a range, the scroll
    // tests could not move off row 0.
    QTRY_VERIFY(r.main.dbgt_qvclgcb->verticalScrollBar()->maximum() > 0);
}

bool rowInView(QTableView* grid, int row) {
    // intersects counts a row that is only partly visible as in view.
    return grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(row, 0)));
}

// The rows the user sees highlighted.
QList<int> highlightedRows(QTableView* grid) {
    QList<int> rows;
    // selectedIndexes returns one index per cell, so each row is added once, in the order it is
    // first seen.
    for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    return rows;
}

int recordNumberAt(TFrmMain& main, int row) {
    // Column 7 holds the record number sn. It is hidden in the view, but the model still gives its
    // value.
    return qobject_cast<RecordGridModel*>(main.dbgt_qvclgcb->model())->cell(row, 7).toInt();
}
} // namespace

// Each slot named with _data supplies the rows for the slot of the same name without the suffix.
class TstEntry : public QObject {
    Q_OBJECT
private slots:
    void newSectionByKeyboard();
    void keyingAlongTheEnterChain();
    void shipTypeDigits_data();
    void shipTypeDigits();
    void singleGroupDigits_data();
    void singleGroupDigits();
    void taskWindowRefusal_data();
    void taskWindowRefusal();
    void checksInOrder();
    void failedSaveStoresNothing();
    void sameRangeTextKeysTheTypedClass_data();
    void sameRangeTextKeysTheTypedClass();
    void sectionWithoutSaveTime();
    void deleteOneRecord();
    void saveShowsTheNewRecordChosen_data();
    void saveShowsTheNewRecordChosen();
    void deleteTakesOnlyTheHighlightedRow();
    void observerUpdate();
    void endOfEntry();
    void closeQuery_data();
    void closeQuery();
};

void TstEntry::newSectionByKeyboard() {
    Recording r; // today 2007-03-06, 10:30
    r.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.main));
    // Both helpers send keys to whichever widget has focus. This checks that Return and Tab move
    // focus as the dialog intends, not just that a given widget takes the text.
    const auto keys = [](const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    // OpenTaskSetup runs the setup dialog modally and blocks until it closes. The keystrokes are
    // therefore queued to run inside the dialog's event loop.
    QTimer::singleShot(0, &r.main, [&] {
        auto* setup = qobject_cast<TFrmSetup*>(QApplication::activeModalWidget());
        QVERIFY(setup);
        // A failed check must not leave the dialog waiting for the timeout.
        auto closeOnFailure = qScopeGuard([setup] {
            if (setup->isVisible())
                setup->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(setup));
        // Focus reaches the name box only after the dialog's activation events, hence the retry.
        QTRY_COMPARE(QApplication::focusWidget(), setup->cbDmmc);
        keys("River1");
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), setup->cbHldmmc);
        // Down takes the next entry of the river box. The check on t_yhxx afterwards expects that
        // entry to be the main-stream name.
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        keys("800");
        key(Qt::Key_Return);
        keys("5000");
        key(Qt::Key_Return);
        // Each Return moves on to the next field. The five texts are checked later as Lrdw, dwfzr,
        // tjfzr, Lrr and Lxdh.
        for (const char* text : {"Unit", "Zhang", "Li", "Wang", "027-88888888"}) {
            keys(QString::fromLatin1(text));
            key(Qt::Key_Return);
        }
        // A new name cleared the duration with the other section fields.
        QCOMPARE(QApplication::focusWidget(), setup->edtTotalHour);
        QCOMPARE(setup->edtTotalHour->text(), QString());
        // The clock at 10:30 puts the start in slot 11 of 2007-03-06. Twenty-four slots later, the
        // task ends in slot 10 of 2007-03-07, as checked below.
        keys("24");
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), setup->bbtnSave);
        key(Qt::Key_Return);
    });
    r.main.OpenTaskSetup();
    // The whole setup passes without a single prompt.
    QCOMPARE(r.prompt->texts(), QStringList{});
    QVERIFY(r.main.entryInProgress());
    QCOMPARE(r.main.TaskStartDate, QStringLiteral("2007-03-06"));
    QCOMPARE(r.main.TaskStartSlot, QStringLiteral("11"));
    QCOMPARE(r.main.TaskEndDate, QStringLiteral("2007-03-07"));
    QCOMPARE(r.main.TaskEndSlot, QStringLiteral("10"));
    QVERIFY(r.main.ckbGKeepTime->isChecked() && r.main.ckbGKeepTime->isEnabled());
    QCOMPARE(r.count("River1", "select count(*) from t_yhxx where Dmmc='River1' and "
                               "Hldmmc='干流船舶流量观测' and Dmkd='800' and Dmhdlc='5000' and "
                               "Lrdw='Unit' and dwfzr='Zhang' and tjfzr='Li' and Lrr='Wang' and "
                               "Lxdh='027-88888888' and cdlx=1"),
             1);

    // Two ships: upstream passenger ship of class 0, then a downstream one of class 1. The
    // focus is back on the direction box as the task starts.
    r.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.main));
    QTRY_COMPARE(QApplication::focusWidget(), r.main.edtGRGhx);
    // Each ship is three digits, each followed by Return: direction, type and size. "000" is
    // direction 0, type 0, size 0. "101" is direction 1, type 0, size 1, and is stored as cxdm 11
    // and cddm 2.
    for (const char* ship : {"000", "101"}) {
        for (int i = 0; i < 3; ++i) {
            keys(QString(QChar::fromLatin1(ship[i])));
            key(Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), r.main.bbtnGSave);
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), r.main.edtGRGhx);
    }
    // The first record takes the task's start slot 11 and today's date. Its save time is the fixed
    // clock.
    QCOMPARE(r.count("River1", "select count(*) from t_qvclgcb where gcdm='River1' and "
                               "gcrq='2007-03-06' and sddm=11 and hxmc='上水' and cxdm=11 and "
                               "cddm=1 and lrr='Wang' and czsj='2007-03-06 10:30:00'"),
             1);
    QCOMPARE(r.count("River1", "select count(*) from t_qvclgcb where hxmc='下水' and cxdm=11 and "
                               "cddm=2"),
             1);
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n2条记录"));
}

void TstEntry::keyingAlongTheEnterChain() {
    // The grid's design widths are those of the 1024-pixel screen.
    const testing::ScreenScope designScreen(QSize(1024, 768));
    Recording r;
    // Focus events, which colour the groups, reach an active window only.
    r.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&r.main));
    startTask(r);
    TFrmMain& m = r.main;
    QCOMPARE(m.rgG1->items(),
             (QStringList{"客船(0)", "普通货船(1)", "集装箱船(2)", "危险品船(3)", "船队(4)"}));
    QCOMPARE(m.rgG2->items(), (QStringList{"渔船(5)", "工程船(6)", "公务船(7)"}));
    QCOMPARE(m.rgG3->items(), QStringList{"其他船舶(8)"});
    // The three groups share one column count, so their items line up in columns.
    QTRY_VERIFY(m.rgG1->button(1)->x() > m.rgG1->button(0)->x());
    // Within a few pixels: a column's share follows its widest text.
    QVERIFY(qAbs(m.rgG2->button(1)->x() - m.rgG1->button(1)->x()) < 10);
    QVERIFY(qAbs(m.rgG3->button(0)->width() - m.rgG1->button(0)->width()) < 20);
    QCOMPARE(m.rgGcbDX->items(),
             (QStringList{"0～30(0)", "30～50(1)", "50～90(2)", "90～180(3)", "≥180(4)"}));
    m.dtpGDate->setDate(QDate(2007, 3, 6));
    // Index 7 shows "07~08" and is stored as sddm 8.
    m.cbGSddm->setCurrentIndex(7); // 07~08

    m.dtpGDate->setFocus();
    const QList<QWidget*> chain{m.dtpGDate, m.cbGSddm, m.cbWeather, m.cbWind, m.edtGRGhx};
    // Return on each widget of the chain must move focus to the next one. The chain ends at the
    // direction code box.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        QCOMPARE(m.focusWidget(), chain[i + 1]);
    }
    QVERIFY(skyBlue(m.rgGhx));
    // A digit picks its item and is consumed, so the box is left empty for the next key.
    typeInto(m.edtGRGhx, "1");
    QCOMPARE(m.rgGhx->itemText(), QStringLiteral("下水(1)"));
    QCOMPARE(m.edtGRGhx->text(), QString());
    QTest::keyClick(m.edtGRGhx, Qt::Key_Return);
    QCOMPARE(m.focusWidget(), m.edtGrg1);
    QVERIFY(!skyBlue(m.rgGhx));
    QVERIFY(skyBlue(m.rgG1) && skyBlue(m.rgG2) && skyBlue(m.rgG3));
    // 4 picks item 4 of the first group. 5 then picks item 0 of the second group and clears the
    // first, so only one type group holds a choice.
    typeInto(m.edtGrg1, "45");
    QCOMPARE(m.rgG1->itemIndex(), -1);
    QCOMPARE(m.rgG2->itemText(), QStringLiteral("渔船(5)"));
    QTest::keyClick(m.edtGrg1, Qt::Key_Return);
    QCOMPARE(m.focusWidget(), m.edtGrgcbDX);
    QVERIFY(!skyBlue(m.rgG1));
    QVERIFY(skyBlue(m.rgGcbDX));
    // 7 is past the last size item, so it picks the last one, index 4.
    typeInto(m.edtGrgcbDX, "7");
    QCOMPARE(m.rgGcbDX->itemText(), QStringLiteral("≥180(4)"));
    // With route button 2 checked, one save stores three identical records. rbST[i] stores i+1
    // records, as checked by the count of 3 and by sn values two apart.
    m.rbST[2]->setChecked(true);
    QTest::keyClick(m.edtGrgcbDX, Qt::Key_Return);
    QCOMPARE(m.focusWidget(), m.bbtnGSave);
    QTest::keyClick(m.bbtnGSave, Qt::Key_Return);

    QCOMPARE(r.prompt->texts(), QStringList{});
    QCOMPARE(records(r, "gcdm='长江一号' and gcrq='2007-03-06' and sddm=8 and hxmc='下水' and "
                        "cxdm=21 and cddm=5 and lrr='王五' and weather='晴' and wind='一级' and "
                        "gcff='目测' and hlbh=1 and czsj='2007-03-06 10:30:00'"),
             3);
    QCOMPARE(r.count("长江一号", "select max(sn) - min(sn) from t_qvclgcb"), 2);
    QCOMPARE(m.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n3条记录"));
    auto* model = qobject_cast<RecordGridModel*>(m.dbgt_qvclgcb->model());
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->cell(0, 2).toString(), QStringLiteral("07~08"));
    QCOMPARE(model->cell(0, 4).toString(), QStringLiteral("渔船"));
    // The grid lists records newest first, so row 0 has the highest sn.
    QVERIFY(model->cell(0, 7).toInt() > model->cell(2, 7).toInt());
    QVERIFY(m.dbgt_qvclgcb->isColumnHidden(7));
    QCOMPARE(m.dbgt_qvclgcb->columnWidth(0), 182);
    QCOMPARE(m.dbgt_qvclgcb->columnWidth(11), 59);
    // After a save, the route goes back to the first button, one record per save.
    QVERIFY(m.rbST[0]->isChecked());
    QCOMPARE(m.focusWidget(), m.edtGRGhx);
    // Everything stays chosen for the next ship.
    QCOMPARE(m.rgGhx->itemIndex(), 1);
    QCOMPARE(m.rgG2->itemIndex(), 0);
    QCOMPARE(m.rgGcbDX->itemIndex(), 4);

    // The next ship differs only in its type: two keys and Enter to the button.
    QTest::keyClick(m.edtGRGhx, Qt::Key_Return);
    typeInto(m.edtGrg1, "0");
    QTest::keyClick(m.edtGrg1, Qt::Key_Return);
    QTest::keyClick(m.edtGrgcbDX, Qt::Key_Return);
    QTest::keyClick(m.bbtnGSave, Qt::Key_Return);
    QCOMPARE(records(r, "cxdm=11 and cddm=5 and hxmc='下水'"), 1);
    QCOMPARE(m.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n4条记录"));

    // With the mouse: entering a group clears it, the click chooses, the focus returns to
    // the code box and the other ship-type groups are cleared.
    QTest::mouseClick(m.rgG3->button(0), Qt::LeftButton, {}, indicator(m.rgG3->button(0)));
    QCOMPARE(m.rgG3->itemIndex(), 0);
    QCOMPARE(m.rgG1->itemIndex(), -1);
    QCOMPARE(m.focusWidget(), m.edtGrg1);
    QTest::mouseClick(m.rgGhx->button(0), Qt::LeftButton, {}, indicator(m.rgGhx->button(0)));
    QCOMPARE(m.rgGhx->itemIndex(), 0);
    QCOMPARE(m.focusWidget(), m.edtGRGhx);

    // Method and route are off the chain: Enter there goes on to the wind.
    QTest::keyClick(m.cbgcff, Qt::Key_Return);
    QCOMPARE(m.focusWidget(), m.cbWind);
    QTest::keyClick(m.rbST[4], Qt::Key_Return);
    QCOMPARE(m.focusWidget(), m.bbtnGSave);
}

void TstEntry::shipTypeDigits_data() {
    QTest::addColumn<QString>("keys");
    // Each list holds the chosen item index of rgG1, rgG2 and rgG3 in that order, with -1 meaning
    // none.
    QTest::addColumn<QList<int>>("chosen"); // rgG1, rgG2, rgG3
    // The text left in the type box. Digits 0 to 8 are consumed, while 9 and what follows it stay
    // in the box.
    QTest::addColumn<QString>("box");
    QTest::newRow("4 船队") << "4" << QList<int>{4, -1, -1} << "";
    QTest::newRow("5 clears group 1") << "45" << QList<int>{-1, 0, -1} << "";
    QTest::newRow("7 公务船") << "7" << QList<int>{-1, 2, -1} << "";
    QTest::newRow("8 其他船舶") << "58" << QList<int>{-1, -1, 0} << "";
    QTest::newRow("9 nothing") << "9" << QList<int>{-1, -1, -1} << "9";
    QTest::newRow("91 still nothing") << "91" << QList<int>{-1, -1, -1} << "91";
    // Letters and the dot are dropped without effect, and 4 still picks item 4 of the first group.
    QTest::newRow("letters dropped") << "a.4" << QList<int>{4, -1, -1} << "";
    // A 9 after a choice stays in the box and does not clear the choice made by 4.
    QTest::newRow("9 keeps the choice") << "49" << QList<int>{4, -1, -1} << "9";
}

void TstEntry::shipTypeDigits() {
    QFETCH(QString, keys);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, box);
    Recording r;
    startTask(r);
    r.main.edtGrg1->setFocus();
    typeInto(r.main.edtGrg1, keys);
    QCOMPARE(
        (QList<int>{r.main.rgG1->itemIndex(), r.main.rgG2->itemIndex(), r.main.rgG3->itemIndex()}),
        chosen);
    QCOMPARE(r.main.edtGrg1->text(), box);
    if (!box.isEmpty()) {
        // Checked only when text is left in the box. Backspace must still edit it.
        QTest::keyClick(r.main.edtGrg1, Qt::Key_Backspace);
        QCOMPARE(r.main.edtGrg1->text(), box.chopped(1));
        // Delete is an editing key, not a typed character, though X11 gives it the text 0x7f.
        r.main.edtGrg1->setText(QStringLiteral("99"));
        QTest::keyClick(r.main.edtGrg1, Qt::Key_Home);
        // The event carries both the Delete key and the 0x7f text. This checks that the box treats
        // it as an edit at the cursor, removing the first of the two characters.
        QTest::sendKeyEvent(QTest::Click, r.main.edtGrg1, Qt::Key_Delete, QString(QChar(0x7f)),
                            Qt::NoModifier);
        QCOMPARE(r.main.edtGrg1->text(), QStringLiteral("9"));
    }
}

void TstEntry::singleGroupDigits_data() {
    QTest::addColumn<bool>("direction");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("index");
    // Direction digits above 1 pick the last direction, as the row for 7 shows. Size digits above
    // 4 pick the last size. In every row, the box is emptied.
    QTest::newRow("0 上水") << true << "0" << 0;
    QTest::newRow("1 下水") << true << "1" << 1;
    QTest::newRow("7 下水") << true << "7" << 1;
    QTest::newRow("class 2") << false << "2" << 2;
    QTest::newRow("class 7 is the last") << false << "7" << 4;
}

void TstEntry::singleGroupDigits() {
    QFETCH(bool, direction);
    QFETCH(QString, keys);
    QFETCH(int, index);
    Recording r;
    startTask(r);
    QLineEdit* box = direction ? r.main.edtGRGhx : r.main.edtGrgcbDX;
    RadioGroup* group = direction ? r.main.rgGhx : r.main.rgGcbDX;
    box->setFocus();
    typeInto(box, keys);
    QCOMPARE(group->itemIndex(), index);
    QCOMPARE(box->text(), QString());
}

void TstEntry::taskWindowRefusal_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("slotIndex");
    QTest::addColumn<bool>("saved");
    // The task runs from 2007-03-05 slot 9 (index 8) to 2007-03-06 slot 8 (index 7). Both ends are
    // inside the window, and one slot beyond either end is refused.
    QTest::newRow("start day, slot before") << "2007-03-05" << 7 << false;
    QTest::newRow("start day, start slot") << "2007-03-05" << 8 << true;
    QTest::newRow("end day, end slot") << "2007-03-06" << 7 << true;
    QTest::newRow("end day, slot after") << "2007-03-06" << 8 << false;
    QTest::newRow("day before") << "2007-03-04" << 20 << false;
}

void TstEntry::taskWindowRefusal() {
    QFETCH(QString, date);
    QFETCH(int, slotIndex);
    QFETCH(bool, saved);
    Recording r;
    startTask(r);
    // The last column says whether the save stores the one record of choose. A refused save
    // prompts and stores nothing.
    choose(r.main, date, slotIndex);
    r.main.bbtnGSaveClick();
    QCOMPARE(records(r), saved ? 1 : 0);
    QCOMPARE(r.prompt->texts(),
             saved ? QStringList{} : QStringList{"观测日期时段不在当前观测时段内，不能进行保存"});
}

void TstEntry::checksInOrder() {
    Recording r;
    startTask(r);
    TFrmMain& m = r.main;
    choose(m, "2007-03-05", 10);
    m.cbGSddm->setEditText(QString());
    // The date is far outside the task window. The slot prompt still comes first, which shows the
    // slot is checked before the window.
    m.dtpGDate->setDate(QDate(2000, 1, 1));
    m.bbtnGSave->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("请选择观测时段"));
    QCOMPARE(m.focusWidget(), m.cbGSddm);
    // An edit text that names no slot is refused with the same prompt as an empty one.
    m.cbGSddm->setEditText(QStringLiteral("99~99"));
    m.bbtnGSave->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("请选择观测时段"));

    choose(m, "2007-03-05", 10);
    m.rgGhx->setItemIndex(-1);
    // Type is cleared as well as direction. Only the direction prompt appears, which shows
    // direction is checked before type.
    m.rgG1->setItemIndex(-1);
    m.bbtnGSave->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("请选择航向"));
    QCOMPARE(m.focusWidget(), m.edtGRGhx);
    m.rgGhx->setItemIndex(0);
    m.bbtnGSave->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("请选择船舶种类"));
    QCOMPARE(m.focusWidget(), m.edtGrg1);
    m.rgG3->setItemIndex(0);
    m.rgGcbDX->setItemIndex(-1);
    m.bbtnGSave->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("请选择船舶大小"));
    QCOMPARE(m.focusWidget(), m.edtGrgcbDX);
    // Exactly five prompts, one per failed save, and nothing stored.
    QCOMPARE(r.prompt->messages.size(), 5);
    QCOMPARE(records(r), 0);
}

void TstEntry::failedSaveStoresNothing() {
    Recording r;
    startTask(r);
    TFrmMain& m = r.main;
    choose(m, "2007-03-05", 10);
    // The first save stores one record, so the failure below can be compared against a non-empty
    // count.
    m.bbtnGSaveClick();
    QCOMPARE(records(r), 1);
    m.rbST[3]->setChecked(true);
    // A route number with a letter makes the save fail with an error prompt. The record count, the
    // route button and the type choice all stay as they were.
    m.cbhlbh->setEditText(QStringLiteral("2a"));
    m.bbtnGSaveClick();
    QCOMPARE(r.prompt->messages.size(), 1);
    QCOMPARE(r.prompt->messages[0].kind, testing::PromptMessage::Error);
    QCOMPARE(records(r), 1);
    QCOMPARE(m.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n1条记录"));
    QVERIFY(m.rbST[3]->isChecked());
    QCOMPARE(m.rgG1->itemIndex(), 1);
    // Corrected, the same panel saves.
    m.cbhlbh->setEditText(QStringLiteral(" 2 "));
    m.bbtnGSaveClick();
    QCOMPARE(records(r, "hlbh=2"), 4);
    QCOMPARE(m.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n5条记录"));
}

void TstEntry::sameRangeTextKeysTheTypedClass_data() {
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("cddm");
    QTest::newRow("the first of two") << "0" << 1;
    QTest::newRow("the second of two") << "1" << 2;
}

// A section file made before the editor refused duplicates: classes 1 and 2 share a range
// text, and the record takes the class whose key was typed.
void TstEntry::sameRangeTextKeysTheTypedClass() {
    QFETCH(QString, digit);
    QFETCH(int, cddm);
    Recording r;
    // Runs before startTask so the size group is built from the duplicated range texts. Two items
    // then show the same "0～35" text with different keys.
    r.main.AdoConnDatadll.exec("update tc_cbcd set cdfw = '0～35' where cdlx = 1 and cddm <= 2");
    startTask(r);
    TFrmMain& m = r.main;
    choose(m, "2007-03-05", 10);
    m.edtGrgcbDX->setFocus();
    typeInto(m.edtGrgcbDX, digit);
    // The typed digit picks the item by its key. The stored cddm is that key plus one, not the
    // first item with the matching text.
    QCOMPARE(m.rgGcbDX->itemText(), QStringLiteral("0～35(%1)").arg(digit));
    m.bbtnGSaveClick();
    QCOMPARE(r.prompt->texts(), QStringList());
    QCOMPARE(records(r, QStringLiteral("cddm = %1").arg(cddm)), 1);
    QCOMPARE(records(r), 1);
}

void TstEntry::sectionWithoutSaveTime() {
    Recording r;
    startTask(r);
    {
        platform::DbConnection db(QStringLiteral("schema"));
        db.pointAt(r.file(QStringLiteral("长江一号")));
        // The save time column is dropped after the task has started. The save must still store
        // the record without any prompt.
        db.exec(QStringLiteral("alter table t_qvclgcb drop column czsj"));
    }
    choose(r.main, "2007-03-05", 10);
    r.main.bbtnGSaveClick();
    QCOMPARE(r.prompt->texts(), QStringList{});
    QCOMPARE(records(r), 1);
}

void TstEntry::deleteOneRecord() {
    Recording r;
    // With no task, deletion does nothing and asks nothing. The same holds for an empty grid once
    // the task has started.
    r.main.bbtnGDeleteClick(); // before any task: nothing, no question
    startTask(r);
    r.main.bbtnGDeleteClick(); // empty grid: nothing
    QCOMPARE(r.prompt->messages.size(), 0);
    choose(r.main, "2007-03-05", 10);
    r.main.bbtnGSaveClick();
    // The second record is type index 3, cxdm 14. It is the newest, so it is row 0, and row 1 is
    // the first record.
    r.main.rgG1->setItemIndex(3);
    r.main.bbtnGSaveClick();
    r.main.dbgt_qvclgcb->selectRow(1); // the older record
    // Answers are queued before the click, which takes one answer per question. No keeps both
    // records.
    r.prompt->answers.enqueue(false);
    r.main.bbtnGDelete->click();
    QCOMPARE(records(r), 2);
    r.prompt->answers.enqueue(true);
    r.main.bbtnGDelete->click();
    QCOMPARE(r.prompt->texts(), (QStringList{"确定要删除吗？", "确定要删除吗？"}));
    QCOMPARE(records(r), 1);
    QCOMPARE(records(r, "cxdm=14"), 1);
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n1条记录"));
}

void TstEntry::saveShowsTheNewRecordChosen_data() {
    // -1 means no row is selected before the save.
    QTest::addColumn<int>("chosenRow");     // -1: the user only scrolled
    // The scroll bar is set to this share of its maximum. int() truncates, so 0.5 of an odd
    // maximum rounds down.
    QTest::addColumn<double>("scrolledTo"); // share of the scroll range
    QTest::newRow("scrolled to the middle") << -1 << 0.5;
    QTest::newRow("a row chosen in the middle") << kLongTask / 2 << 0.5;
    QTest::newRow("a row chosen, then scrolled to the end") << kLongTask / 3 << 1.0;
}

// Wherever the user left the grid of a long task, the saved ship is the highlighted row at
// the top, in view, and 删除 → 是 deletes exactly that record.
void TstEntry::saveShowsTheNewRecordChosen() {
    QFETCH(int, chosenRow);
    QFETCH(double, scrolledTo);
    const testing::ScreenScope designScreen(QSize(1024, 768));
    Recording r;
    startLongTask(r);
    QTableView* grid = r.main.dbgt_qvclgcb;
    if (chosenRow >= 0)
        grid->selectRow(chosenRow);
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(int(bar->maximum() * scrolledTo));
    // Precondition: the top row is out of view. The in-view check after the save therefore proves
    // the save scrolled the grid back.
    QVERIFY(!rowInView(grid, 0));

    choose(r.main, "2007-03-05", 10);
    r.main.bbtnGSave->click();
    QCOMPARE(r.prompt->texts(), QStringList{});
    // The saved record has the highest sn. It must be row 0, current, the only highlighted row and
    // visible, whatever was selected or scrolled before.
    const int newest = r.count(QStringLiteral("长江一号"), "select max(sn) from t_qvclgcb");
    QCOMPARE(recordNumberAt(r.main, 0), newest);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(highlightedRows(grid), QList<int>{0});
    QVERIFY(rowInView(grid, 0));

    r.prompt->answers.enqueue(true);
    r.main.bbtnGDelete->click();
    // Yes deletes just that record, bringing the count and the summary back to kLongTask.
    QCOMPARE(records(r, QStringLiteral("sn=%1").arg(newest)), 0);
    QCOMPARE(records(r), kLongTask);
    QCOMPARE(r.main.memGLTJ->toPlainText(),
             QStringLiteral("本次观测共有\n%1条记录").arg(kLongTask));
}

// 删除 takes the highlighted row, shown before the question, and highlights the row that takes
// its place; with no row highlighted it asks nothing and deletes nothing.
void TstEntry::deleteTakesOnlyTheHighlightedRow() {
    const testing::ScreenScope designScreen(QSize(1024, 768));
    Recording r;
    startLongTask(r);
    QTableView* grid = r.main.dbgt_qvclgcb;
    // startLongTask leaves row 0, the newest record, highlighted.
    QCOMPARE(highlightedRows(grid), QList<int>{0}); // the newest, as the task starts
    const int row = kLongTask / 2;
    grid->selectRow(row);
    const int chosen = recordNumberAt(r.main, row);
    // Read before the deletion. The record one row below is expected to move up into the deleted
    // row's place.
    const int next = recordNumberAt(r.main, row + 1);
    grid->scrollToTop();
    // The highlighted row is scrolled out of view. The check after the No answer shows the grid
    // brought it back before asking.
    QVERIFY(!rowInView(grid, row));

    r.prompt->answers.enqueue(false);
    r.main.bbtnGDelete->click();
    QVERIFY(rowInView(grid, row));
    QCOMPARE(records(r), kLongTask);
    r.prompt->answers.enqueue(true);
    r.main.bbtnGDelete->click();
    QCOMPARE(records(r, QStringLiteral("sn=%1").arg(chosen)), 0);
    QCOMPARE(records(r), kLongTask - 1);
    QCOMPARE(highlightedRows(grid), QList<int>{row});
    QCOMPARE(recordNumberAt(r.main, row), next);
    QVERIFY(rowInView(grid, row));

    // Ctrl and a click take the highlight off the row; the current row stays where it was.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // Ctrl-click toggles the row's selection off but leaves it as the current index. Deletion must
    // then ask nothing and delete nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    QCOMPARE(highlightedRows(grid), QList<int>{});
    QCOMPARE(grid->currentIndex().row(), row);
    // The prompts so far are counted, so the next check proves no new question was added.
    const int asked = int(r.prompt->messages.size());
    r.main.bbtnGDelete->click();
    QCOMPARE(r.prompt->messages.size(), asked);
    QCOMPARE(records(r), kLongTask - 1);
}

void TstEntry::observerUpdate() {
    Recording r;
    startTask(r);
    TFrmMain& m = r.main;
    QCOMPARE(m.cbLrr->currentText(), QStringLiteral("王五"));
    // A leading space and eleven copies of one character are refused with a Question icon. The
    // blank text below is refused with its own message, and the observer keeps its old name.
    m.cbLrr->setEditText(QStringLiteral(" ") + QString(11, QChar(0x8D75)));
    m.btnUpdateLrr->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("耍我？中国人的名字有这么长么？不能通过！"));
    QCOMPARE(r.prompt->messages.last().icon, platform::PromptIcon::Question);
    m.cbLrr->setEditText(QStringLiteral("  "));
    m.btnUpdateLrr->click();
    QCOMPARE(r.prompt->last(), QStringLiteral("联系人不能为空"));
    QCOMPARE(m.SectionLrr, QStringLiteral("王五"));

    // Ten characters with a space on each side are accepted. They are stored trimmed in
    // SectionLrr, in the section information, in status field 1 and in the next record's lrr.
    m.cbLrr->setEditText(QStringLiteral(" ") + QString(10, QChar(0x8D75)) + QStringLiteral(" "));
    m.btnUpdateLrr->click();
    const QString ten(10, QChar(0x8D75));
    QCOMPARE(m.SectionLrr, ten);
    QCOMPARE(observation::readSectionInfo(m.ADOConn)->Lrr, ten);
    QVERIFY(m.statusText(1).contains(ten));
    choose(m, "2007-03-05", 10);
    m.bbtnGSaveClick();
    QCOMPARE(records(r, QStringLiteral("lrr='%1'").arg(ten)), 1);
}

void TstEntry::endOfEntry() {
    Recording r;
    startTask(r);
    choose(r.main, "2007-03-05", 10);
    r.main.bbtnGSaveClick();
    // No keeps the entry running with its record count. Yes ends it.
    r.prompt->answers.enqueue(false);
    r.main.EndEntry();
    QVERIFY(r.main.entryInProgress());
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n1条记录"));

    r.prompt->answers.enqueue(true);
    r.main.EndEntry();
    QCOMPARE(r.prompt->texts(), (QStringList{"确定结束本次数据录入？", "确定结束本次数据录入？"}));
    // Ending disables the panel, renames the menu item, empties the grid and resets both memos to
    // zero values. It also clears the status field and the title and disconnects ADOConn.
    QVERIFY(!r.main.entryInProgress());
    QVERIFY(!r.main.GXPanel->isEnabled());
    QCOMPARE(r.main.mmStartEnd->text(), QStringLiteral("录入观测数据"));
    QCOMPARE(r.main.dbgt_qvclgcb->model()->rowCount(), 0);
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n0条记录"));
    QCOMPARE(r.main.memSE->toPlainText(),
             QStringLiteral(
                 "本次录入开始日期\n0000-00-00\n本次录入开始时段\n00~00\n本次录入延续时间\n0"));
    QCOMPARE(r.main.statusText(1), QString());
    QCOMPARE(r.main.windowTitle(), QStringLiteral("Sevrinta"));
    QVERIFY(!r.main.ADOConn.connected());
    // The panel keeps its choices for the next task.
    QCOMPARE(r.main.rgG1->itemIndex(), 1);
}

void TstEntry::closeQuery_data() {
    // The first answer decides between closing and staying. The second, asked only when closing,
    // decides whether the current panel record is saved.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("saved");
    QTest::newRow("stay") << QList<bool>{false} << false << 0;
    QTest::newRow("close without saving") << QList<bool>{true, false} << true << 0;
    QTest::newRow("close and save") << QList<bool>{true, true} << true << 1;
}

void TstEntry::closeQuery() {
    QFETCH(QList<bool>, answers);
    QFETCH(bool, closed);
    QFETCH(int, saved);
    Recording r;
    startTask(r);
    choose(r.main, "2007-03-05", 10);
    for (bool a : answers)
        r.prompt->answers.enqueue(a);
    // close() returns whether the window closed. With "stay", it returns false after one question.
    QCOMPARE(r.main.close(), closed);
    QCOMPARE(records(r), saved);
    // Every queued answer is used up, which shows exactly as many questions were asked as the row
    // expects.
    QCOMPARE(r.prompt->answers.size(), 0);
    if (closed)
        QCOMPARE(r.prompt->messages.value(1).text, QStringLiteral("是否保存当前记录？"));
}

// QTEST_MAIN creates the application object that the windows, focus and key events of these tests
// need.
QTEST_MAIN(TstEntry)
#include "tst_entry.moc"
