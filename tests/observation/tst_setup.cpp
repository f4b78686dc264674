// The task setup window: registration of a new section, the published task window, the
// preselection of the last used section and the same-start dialog's four answers.
#include "observation/sectioninfo.h"
#include "observation/sectionregistry.h"
#include "observation/taskrows.h"
#include "tst_recording_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

// Registers the answer callback type and SetupValues as metatypes so that they can be used as
// QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(std::function<void(TFrmSetupSel&)>)
Q_DECLARE_METATYPE(SetupValues)

namespace {
using Answer = std::function<void(TFrmSetupSel&)>;

// Splits the memo's text on newlines, so each label and each value becomes its own element.
QStringList memoLines(QPlainTextEdit* memo) {
    return memo->toPlainText().split(u'\n');
}

// Writes one record into the default section's file over a separate connection named "records",
// binding the date to :0 and the slot to :1.
void insertRecord(Recording& r, const QString& date, int slot) {
    platform::DbConnection db(QStringLiteral("records"));
    db.pointAt(r.file(QStringLiteral("长江一号")));
    db.exec(QStringLiteral("insert into t_qvclgcb (gcdm,gcrq,sddm,hxmc,cxdm,cddm,lrr,weather,wind,"
                           "gcff,hlbh) values ('长江一号',:0,:1,'上水',11,1,'王五','晴','一级',"
                           "'目测',1)"),
            {date, slot});
}
} // namespace

class TstSetup : public QObject {
    Q_OBJECT
private slots:
    void newSection();
    void taskEnds_data();
    void taskEnds();
    void keepTimeOnlyForTheCurrentSlot();
    void firstFailingFieldGetsTheFocus();
    void pastedTelephoneIsRefused();
    void lastUsedSectionPreselected();
    void unreadableLastUsedSection();
    void registeredSectionWithoutFile();
    void typingANameLoadsAndClears();
    void coastalHidesRouteNumber();
    void existingFileIsUsedUnchanged();
    void typeOfASectionWithRecordsStays();
    void overlapRefused();
    void sameStart_data();
    void sameStart();
    void sameStartRefusals();
    void openedFromTheMainWindow();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterFromTheType_data();
    void enterFromTheType();
    void typeTurnsWidthOnAndOff_data();
    void typeTurnsWidthOnAndOff();
    void oneLastUsedMarkAfterARefusedSave_data();
    void oneLastUsedMarkAfterARefusedSave();
    void summaryDatabaseIsNoSection_data();
    void summaryDatabaseIsNoSection();
    void keysReachThePanelAfterEveryAnswer_data();
    void keysReachThePanelAfterEveryAnswer();
};

void TstSetup::newSection() {
    Recording r;
    // Starts a task with the fixture's default values on an empty registry, so the first section
    // is created.
    QVERIFY(r.startTask());
    QVERIFY(QFile::exists(r.file(QStringLiteral("长江一号"))));
    const QList<observation::RegistryRow> rows = observation::registryRows(r.main.AdoConnDatadll);
    QCOMPARE(rows.size(), 1);
    // The first registered section gets number 1 and both the last-used and the initialised marks.
    QCOMPARE(rows[0].dmdm, 1);
    QCOMPARE(rows[0].gcdm, QStringLiteral("长江一号"));
    QVERIFY(rows[0].iflast);
    QVERIFY(rows[0].ifinit);

    // 24 hours from slot 9 on 03-05 end at slot 8 on 03-06. Slot 9 is shown as "08~09".
    QCOMPARE(r.main.TaskStartDate, QStringLiteral("2007-03-05"));
    QCOMPARE(r.main.TaskStartSlot, QStringLiteral("9"));
    QCOMPARE(r.main.TaskEndDate, QStringLiteral("2007-03-06"));
    QCOMPARE(r.main.TaskEndSlot, QStringLiteral("8"));
    QCOMPARE(memoLines(r.main.memSE),
             (QStringList{"本次录入开始日期", "2007-03-05", "本次录入开始时段", "08~09",
                          "本次录入延续时间", "24"}));
    QVERIFY(r.main.entryInProgress());
    QCOMPARE(r.main.mmStartEnd->text(), QStringLiteral("结束本次录入"));
    QVERIFY(r.main.GXPanel->isEnabled());
    // The title carries the folder that holds the databases.
    QCOMPARE(r.main.windowTitle(), QStringLiteral("Sevrinta 数据库所在路径：") + r.folder.path());
    QCOMPARE(r.main.dtpGDate->date(), QDate(2007, 3, 5));
    QCOMPARE(r.main.cbGSddm->currentText(), QStringLiteral("08~09"));
    QCOMPARE(r.main.SectionDmmc, QStringLiteral("长江一号"));
    QCOMPARE(r.main.SectionCdlx, 1);
    // The section is new, so the record count is 0.
    QCOMPARE(memoLines(r.main.memGLTJ), (QStringList{"本次观测共有", "0条记录"}));
    QVERIFY(!r.main.Label11->isHidden());

    const auto info = observation::readSectionInfo(r.main.ADOConn);
    QVERIFY(info);
    QCOMPARE(info->Hldmmc, QStringLiteral("干流船舶流量观测"));
    QCOMPARE(info->Lrr, QStringLiteral("王五"));
    QCOMPARE(info->Dmkd, QStringLiteral("800"));
    // One task row whose tjDate is 1; in the same-start rows tjDate is 2 for 48 hours, so it
    // counts whole days.
    QCOMPARE(r.count("长江一号", "select count(*) from t_gcdatetime where gctable='t_qvclgcb' and "
                                 "StartDate='2007-03-05' and StartTime=9 and EndDate='2007-03-06' "
                                 "and EndTime=8 and tjDate=1"),
             1);
    // A successful start shows no prompt at all.
    QVERIFY(r.prompt->messages.isEmpty());

    // The next section takes the next number and the last-used mark.
    SetupValues second;
    // The name has a trailing blank, yet the file and the t_yhxx row use the trimmed name.
    second.name = QStringLiteral("汉江二号 ");
    QVERIFY(r.startTask(second));
    QVERIFY(QFile::exists(r.file(QStringLiteral("汉江二号"))));
    QCOMPARE(r.count("汉江二号", "select count(*) from t_yhxx where Dmmc='汉江二号'"), 1);
    // Rows read in dmdm order: the first section loses iflast, and the second gets number 2 and
    // the mark.
    platform::DbQuery q(r.main.AdoConnDatadll,
                        QStringLiteral("select dmdm, iflast from tc_gcdm order by dmdm"));
    QVERIFY(q.next());
    QVERIFY(!q.boolean(1));
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), 2);
    QVERIFY(q.boolean(1));
}

void TstSetup::taskEnds_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("slotIndex");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("endDate"); // empty: refused
    QTest::addColumn<QString>("endSlot");
    QTest::newRow("slot 1, 24 h") << QDate(2007, 3, 5) << 0 << "24"
                                  << "2007-03-05"
                                  << "24";
    QTest::newRow("slot 1, 48 h") << QDate(2007, 3, 5) << 0 << "48"
                                  << "2007-03-06"
                                  << "24";
    QTest::newRow("slot 9, 24 h") << QDate(2007, 3, 5) << 8 << "24"
                                  << "2007-03-06"
                                  << "8";
    QTest::newRow("last day, slot 1") << QDate(2007, 2, 28) << 0 << "24"
                                      << "2007-02-28"
                                      << "24";
    QTest::newRow("last day, slot 2") << QDate(2007, 2, 28) << 1 << "24"
                                      << ""
                                      << "";
}

void TstSetup::taskEnds() {
    QFETCH(QDate, date);
    QFETCH(int, slotIndex);
    QFETCH(QString, hours);
    QFETCH(QString, endDate);
    QFETCH(QString, endSlot);
    Recording r;
    SetupValues v;
    v.date = date;
    v.slotIndex = slotIndex;
    v.hours = hours;
    // startTask must succeed exactly when an end date is expected.
    QCOMPARE(r.startTask(v), !endDate.isEmpty());
    if (endDate.isEmpty()) {
        QCOMPARE(r.prompt->texts(), QStringList{"观测任务不能延续到下个月，请重新填写延续时间"});
        // A refused start must not create the section file.
        QVERIFY(!QFile::exists(r.file(v.name)));
        return;
    }
    QCOMPARE(r.main.TaskEndDate, endDate);
    QCOMPARE(r.main.TaskEndSlot, endSlot);
}

void TstSetup::keepTimeOnlyForTheCurrentSlot() {
    Recording r; // 2007-03-06 10:30
    SetupValues v;
    v.date = QDate(2007, 3, 6);
    // Slot index 11, shown "11~12", starts after the fixture's current time on the same date, so
    // it is refused.
    v.slotIndex = 11;
    QVERIFY(!r.startTask(v));
    QCOMPARE(r.prompt->texts(), QStringList{"起始时间日期不能大于当前日期"});
    // Index 10, "10~11", holds the current time; only then is keeping the time checked and
    // enabled.
    v.slotIndex = 10;
    QVERIFY(r.startTask(v));
    QVERIFY(r.main.ckbGKeepTime->isChecked());
    QVERIFY(r.main.ckbGKeepTime->isEnabled());
    // A slot on an earlier date leaves keeping the time unchecked and disabled.
    v.slotIndex = 9;
    v.date = QDate(2007, 3, 1);
    QVERIFY(r.startTask(v));
    QVERIFY(!r.main.ckbGKeepTime->isChecked());
    QVERIFY(!r.main.ckbGKeepTime->isEnabled());
}

void TstSetup::firstFailingFieldGetsTheFocus() {
    Recording r;
    TFrmSetup setup(&r.main);
    setup.FormShow();
    Recording::fill(setup, {});
    // Eleven copies of one character make the observer name too long; the type left unselected and
    // the short telephone could also fail.
    setup.edtLrr->setText(QString(11, QChar(0x738B)));
    setup.cbHldmmc->setCurrentIndex(-1);
    setup.edtLxdh->setText(QStringLiteral("123"));
    setup.bbtnSaveClick();
    // Only the first failing check is reported, and the focus goes to its field.
    QCOMPARE(r.prompt->texts(), QStringList{"观测人名称过长"});
    QCOMPARE(setup.focusWidget(), setup.edtLrr);
    // Result 0 means the dialog was not accepted, and neither a file nor a registry row exists.
    QCOMPARE(setup.result(), 0);
    QVERIFY(!QFile::exists(r.file(QStringLiteral("长江一号"))));
    QVERIFY(observation::registryRows(r.main.AdoConnDatadll).isEmpty());
}

// The key filter keeps letters out of 联系电话, but a paste passes it; the save refuses it.
void TstSetup::pastedTelephoneIsRefused() {
    Recording r;
    TFrmSetup setup(&r.main);
    setup.FormShow();
    Recording::fill(setup, {});
    // Letters and blanks set directly with setText, the same as a paste, so the key filter is
    // bypassed.
    setup.edtLxdh->setText(QStringLiteral("ab 12345 6x"));
    setup.bbtnSaveClick();
    QCOMPARE(r.prompt->texts(), QStringList{"填报电话有问题，请重新检查"});
    QCOMPARE(setup.focusWidget(), setup.edtLxdh);
    QCOMPARE(setup.result(), 0);
    QVERIFY(!QFile::exists(r.file(QStringLiteral("长江一号"))));
    QVERIFY(observation::registryRows(r.main.AdoConnDatadll).isEmpty());
}

void TstSetup::lastUsedSectionPreselected() {
    Recording r;
    QVERIFY(r.startTask());
    // Clears the running entry so a new setup window can be opened.
    r.main.setEntryInProgress(false);
    TFrmSetup setup(&r.main);
    setup.FormShow();
    QCOMPARE(setup.lastSection(), QStringLiteral("长江一号"));
    QCOMPARE(setup.cbDmmc->currentText(), QStringLiteral("长江一号"));
    QCOMPARE(setup.edtLrr->text(), QStringLiteral("王五"));
    QCOMPARE(setup.cbHldmmc->currentIndex(), 0);
    QCOMPARE(setup.edtTotalHour->text(), QStringLiteral("24"));
    // Date and slot follow the fixture's current time, 2007-03-06 in slot "10~11", not the stored
    // task's start.
    QCOMPARE(setup.cbGSddm->currentIndex(), 10);
    QCOMPARE(setup.dtpDate->date(), QDate(2007, 3, 6));
}

void TstSetup::unreadableLastUsedSection() {
    Recording r;
    QVERIFY(r.startTask());
    r.main.setEntryInProgress(false);
    // Releases the section file so it can be removed and rewritten.
    r.main.ADOConn.disconnect();
    const QString file = r.file(QStringLiteral("长江一号"));

    // A missing file is made anew from the template.
    QVERIFY(QFile::remove(file));
    {
        TFrmSetup setup(&r.main);
        setup.FormShow();
        QCOMPARE(setup.cbDmmc->currentText(), QStringLiteral("长江一号"));
        QCOMPARE(setup.edtLrr->text(), QString());
        QVERIFY(QFile::exists(file));
        // The new file has the same size as Data.dll.
        QCOMPARE(QFileInfo(file).size(), QFileInfo(r.folder.file("Data.dll")).size());
    }
    // An existing file that cannot be read is left exactly as it is.
    r.main.ADOConn.disconnect();
    QVERIFY(QFile::remove(file));
    {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a database");
    }
    TFrmSetup setup(&r.main);
    setup.FormShow();
    QCOMPARE(setup.cbDmmc->currentText(), QStringLiteral("长江一号"));
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    // The unreadable file's bytes are unchanged after the window is shown.
    QCOMPARE(damaged.readAll(), QByteArray("not a database"));
}

void TstSetup::registeredSectionWithoutFile() {
    Recording r;
    SetupValues gone;
    gone.name = QStringLiteral("gone");
    QVERIFY(r.startTask(gone));
    // A second start leaves "gone" registered but not last used.
    QVERIFY(r.startTask()); // 长江一号 becomes the last used
    r.main.setEntryInProgress(false);
    r.main.ADOConn.disconnect();
    QVERIFY(QFile::remove(r.file(QStringLiteral("gone"))));
    r.prompt->messages.clear();
    // The earlier date keeps the task clear of the stored one, so the only obstacle is the missing
    // file.
    gone.date = QDate(2007, 3, 1);
    QVERIFY(!r.startTask(gone));
    // Exactly one message, an error; no file is created and no entry starts.
    QCOMPARE(r.prompt->messages.size(), 1);
    QCOMPARE(r.prompt->messages[0].kind, testing::PromptMessage::Error);
    QVERIFY(!QFile::exists(r.file(QStringLiteral("gone"))));
    QVERIFY(!r.main.entryInProgress());
}

void TstSetup::typingANameLoadsAndClears() {
    Recording r;
    SetupValues v;
    v.name = QStringLiteral("ab");
    QVERIFY(r.startTask(v));
    // Registers "ab" with the default observer and "a" with another observer, so both fields can
    // be told apart.
    v.name = QStringLiteral("a");
    v.observer = QStringLiteral("赵六");
    QVERIFY(r.startTask(v));
    r.main.setEntryInProgress(false);

    TFrmSetup setup(&r.main);
    setup.FormShow();
    // An empty name clears the fields that a section loads.
    setup.cbDmmc->setEditText(QString());
    QCOMPARE(setup.edtLrr->text(), QString());
    // Each keystroke looks the name up: "a" and "ab" load their own observers, "abc" matches no
    // section and clears the fields.
    QTest::keyClicks(setup.cbDmmc, QStringLiteral("a"));
    QCOMPARE(setup.edtLrr->text(), QStringLiteral("赵六"));
    QTest::keyClicks(setup.cbDmmc, QStringLiteral("b"));
    QCOMPARE(setup.edtLrr->text(), QStringLiteral("王五"));
    QTest::keyClicks(setup.cbDmmc, QStringLiteral("c"));
    QCOMPARE(setup.edtLrr->text(), QString());
    QCOMPARE(setup.edtTotalHour->text(), QString());
    QCOMPARE(setup.cbHldmmc->currentIndex(), -1);
}

void TstSetup::coastalHidesRouteNumber() {
    Recording r;
    SetupValues v;
    // Type index 2 is coastal; SectionCdlx is stored as index + 1, so it is 3.
    v.type = 2;
    QVERIFY(r.startTask(v));
    QVERIFY(r.main.Label11->isHidden());
    QVERIFY(r.main.cbhlbh->isHidden());
    // Column 11 of the grid, the route number, is hidden for coastal sections.
    QVERIFY(r.main.dbgt_qvclgcb->isColumnHidden(11));
    QCOMPARE(r.main.SectionCdlx, 3);
    const auto info = observation::readSectionInfo(r.main.ADOConn);
    // For coastal sections the width and the channel length are stored empty.
    QCOMPARE(info->Dmkd, QString());
    QCOMPARE(info->Dmhdlc, QString());
    QCOMPARE(info->cdlx, 3);

    // A section without records may change its type; the route number shows again.
    r.main.setEntryInProgress(false);
    // Index 1 is stored as cdlx 2; the date 03-01 keeps the task clear of the earlier one.
    v.type = 1;
    v.date = QDate(2007, 3, 1);
    QVERIFY(r.startTask(v));
    QVERIFY(!r.main.Label11->isHidden());
    QVERIFY(!r.main.dbgt_qvclgcb->isColumnHidden(11));
    QCOMPARE(observation::readSectionInfo(r.main.ADOConn)->cdlx, 2);
}

void TstSetup::existingFileIsUsedUnchanged() {
    Recording r;
    // Prepares the section file with one record before the start, which must use the file without
    // recreating it.
    r.folder.addSection(QStringLiteral("长江一号"));
    insertRecord(r, QStringLiteral("2007-03-05"), 10);
    QVERIFY(r.startTask());
    QCOMPARE(r.count("长江一号", "select count(*) from t_qvclgcb"), 1);
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n1条记录"));
    const QList<observation::RegistryRow> rows = observation::registryRows(r.main.AdoConnDatadll);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].iflast && rows[0].ifinit);
}

void TstSetup::typeOfASectionWithRecordsStays() {
    Recording r;
    QVERIFY(r.startTask());
    insertRecord(r, QStringLiteral("2007-03-05"), 10);
    r.main.setEntryInProgress(false);
    SetupValues v;
    v.type = 1;
    v.date = QDate(2007, 3, 1);
    // A section with records may not change its type: the type and the single task row stay.
    QVERIFY(!r.startTask(v));
    QCOMPARE(r.prompt->texts(), QStringList{"已有观测数据与目前选定的观测类型不符，请重新选择"});
    QCOMPARE(r.count("长江一号", "select count(*) from t_yhxx where cdlx = 1"), 1);
    QCOMPARE(r.count("长江一号", "select count(*) from t_gcdatetime"), 1);
}

void TstSetup::overlapRefused() {
    Recording r;
    QVERIFY(r.startTask()); // 03-05 slot 9 to 03-06 slot 8
    r.main.setEntryInProgress(false);
    SetupValues v;
    v.date = QDate(2007, 3, 4);
    // Slot index 12 on 03-04 ends, after 24 hours, at 03-05 slot 12, inside the stored 03-05 slot
    // 9 to 03-06 slot 8.
    v.slotIndex = 12; // the second point, 03-05 slot 12, lies inside
    QVERIFY(!r.startTask(v));
    QCOMPARE(r.prompt->texts(),
             QStringList{"您所填的观测任务时段与数据库中已有观测任务时段重叠!请重填"});
    QCOMPARE(r.count("长江一号", "select count(*) from t_gcdatetime"), 1);
}

void TstSetup::sameStart_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("shown");
    // Each tag begins with the answer's digit, which the test compares with r.lastTag.
    QTest::newRow("1 change the duration") << Answer([](TFrmSetupSel& d) {
        d.edtNewHour->setText(QStringLiteral("48"));
        d.Button1->click();
    }) << true << "2007-03-07"
                                           << "48" << 2 << 3 << 3;
    QTest::newRow("2 keep the duration")
        << Answer([](TFrmSetupSel& d) { d.Button4->click(); }) << true << "2007-03-06"
        << "24" << 1 << 3 << 2;
    QTest::newRow("2 keep the duration, by Enter on the focused answer")
        << Answer([](TFrmSetupSel& d) {
               d.Button4->setFocus();
               QTest::keyClick(d.Button4, Qt::Key_Return);
               // If Enter did not close the dialog, the fourth answer closes it so the test cannot
               // hang; the row then fails on the started check.
               if (d.isVisible()) // Enter did nothing: leave through the fourth answer
                   d.Button3->click();
           })
        << true << "2007-03-06"
        << "24" << 1 << 3 << 2;
    QTest::newRow("3 clear the records")
        << Answer([](TFrmSetupSel& d) { d.Button2->click(); }) << true << "2007-03-06"
        << "24" << 1 << 1 << 0;
    QTest::newRow("4 go back") << Answer([](TFrmSetupSel& d) { d.Button3->click(); }) << false << ""
                               << "" << 1 << 3 << 0;
}

void TstSetup::sameStart() {
    QFETCH(Answer, answer);
    QFETCH(bool, started);
    QFETCH(QString, endDate);
    QFETCH(QString, hours);
    QFETCH(int, days);
    QFETCH(int, records);
    QFETCH(int, shown);
    Recording r;
    QVERIFY(r.startTask());
    insertRecord(r, QStringLiteral("2007-03-05"), 9);
    insertRecord(r, QStringLiteral("2007-03-06"), 8);
    // Slot 9 on 03-06 falls just after the stored task's end at slot 8.
    insertRecord(r, QStringLiteral("2007-03-06"), 9); // after the task
    r.main.setEntryInProgress(false);
    // The end date is cleared so its check can pass only if this start sets it again.
    r.main.TaskEndDate.clear();
    // Only the clearing answer consumes this queued yes; the other answers leave it unused.
    r.prompt->answers.enqueue(true); // the clearing question

    SetupValues v;
    v.hours = QStringLiteral("48"); // typed, but the stored task has 24
    v.observer = QStringLiteral("赵六");
    QString shownHours;
    QCOMPARE(r.startTask(v,
                         [&](TFrmSetupSel& d) {
                             // The dialog shows the stored 24 hours, not the 48 typed in the setup
                             // window.
                             shownHours = d.edtTotalHour->text();
                             answer(d);
                         }),
             started);
    QCOMPARE(shownHours, QStringLiteral("24"));
    QCOMPARE(r.lastTag, QTest::currentDataTag()[0] - '0');
    QCOMPARE(r.main.entryInProgress(), started);
    QCOMPARE(r.count("长江一号", "select tjDate from t_gcdatetime"), days);
    // Whatever the answer, the section keeps a single task row.
    QCOMPARE(r.count("长江一号", "select count(*) from t_gcdatetime"), 1);
    QCOMPARE(r.count("长江一号", "select count(*) from t_qvclgcb"), records);
    // The section information is written whatever the answer.
    QCOMPARE(observation::readSectionInfo(r.main.ADOConn)->Lrr, QStringLiteral("赵六"));
    if (!started)
        return;
    QCOMPARE(r.main.TaskEndDate, endDate);
    QCOMPARE(r.main.TaskEndSlot, QStringLiteral("8"));
    // Memo element 5 is the duration value.
    QCOMPARE(memoLines(r.main.memSE).value(5), hours);
    QCOMPARE(r.main.memGLTJ->toPlainText(), QStringLiteral("本次观测共有\n%1条记录").arg(shown));
}

void TstSetup::sameStartRefusals() {
    Recording r;
    QVERIFY(r.startTask());
    r.main.setEntryInProgress(false);

    TFrmSetup setup(&r.main);
    setup.FormShow();
    Recording::fill(setup, {});
    QStringList seen;
    bool stillOpen = false;
    // The zero-delay call runs inside the same-start dialog's modal loop, once bbtnSaveClick has
    // opened it.
    QTimer::singleShot(0, &setup, [&] {
        auto* d = setup.findChild<TFrmSetupSel*>();
        QVERIFY(d);
        // Closing the dialog is refused; the dialog stays open.
        d->close();
        stillOpen = d->isVisible();
        d->Button1->click();
        // The 'a' is filtered out by the key filter, leaving "36".
        QTest::keyClicks(d->edtNewHour, QStringLiteral("3a6"));
        QTest::keyClick(d->edtNewHour, Qt::Key_Return);
        QCOMPARE(d->edtNewHour->text(), QStringLiteral("36"));
        d->Button1->click();
        d->edtNewHour->setText(QStringLiteral("0"));
        d->Button1->click();
        // 648 hours are 27 days, which from 03-05 run into April.
        d->edtNewHour->setText(QStringLiteral("648")); // 27 days: into April
        d->Button1->click();
        // Answering no to the clearing question keeps the dialog open and Tag at 0.
        r.prompt->answers.enqueue(false);
        d->Button2->click();
        QCOMPARE(setup.Tag, 0);
        seen = r.prompt->texts();
        d->Button3->click();
    });
    setup.bbtnSaveClick();
    QVERIFY(stillOpen);
    // Only the first five texts are checked.
    QCOMPARE(seen.mid(0, 5),
             (QStringList{"请进行选择", "您没有填写延续时间", "延续时间应该是24小时的整数倍",
                          "延续时间应该是24小时的整数倍",
                          "观测任务不能延续到下个月，请重新填写延续时间"}));
    // Leaving through Button3 sets Tag 4, returns the focus to the slot box and starts no entry.
    QCOMPARE(setup.Tag, 4);
    QCOMPARE(setup.focusWidget(), setup.cbGSddm);
    QVERIFY(!r.main.entryInProgress());

    // Saving again asks again.
    QTimer::singleShot(0, &setup, [&] {
        auto* d = setup.findChild<TFrmSetupSel*>();
        QVERIFY(d);
        // Each new ask starts with Tag reset to 0; Button4 then gives Tag 2 and the setup is
        // accepted.
        QCOMPARE(setup.Tag, 0);
        d->Button4->click();
    });
    setup.bbtnSaveClick();
    QCOMPARE(setup.Tag, 2);
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QVERIFY(r.main.entryInProgress());
}

void TstSetup::openedFromTheMainWindow() {
    Recording r;
    bool seen = false;
    // The call runs once OpenTaskSetup's modal loop is active, so the active modal widget is the
    // setup window.
    QTimer::singleShot(0, &r.main, [&] {
        auto* setup = qobject_cast<TFrmSetup*>(QApplication::activeModalWidget());
        QVERIFY(setup);
        seen = true;
        QCOMPARE(setup->windowTitle(), QStringLiteral("观测断面基本属性设置"));
        Recording::fill(*setup, {});
        // Enter on the date does not save; Enter on the duration moves to the save button, and
        // Enter there saves.
        QTest::keyClick(setup->dtpDate, Qt::Key_Return);
        QVERIFY(setup->isVisible());
        QTest::keyClick(setup->edtTotalHour, Qt::Key_Return);
        QCOMPARE(setup->focusWidget(), setup->bbtnSave);
        QTest::keyClick(setup->bbtnSave, Qt::Key_Return);
    });
    r.main.OpenTaskSetup();
    QVERIFY(seen);
    QVERIFY(r.main.entryInProgress());
    // After closing, the setup window is no longer a child of the main window.
    QVERIFY(!r.main.findChild<TFrmSetup*>());
}

void TstSetup::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("started");
    QTest::newRow("保存") << "bbtnSave" << true;
    QTest::newRow("关闭, not the default 保存") << "bbtnCancel" << false;
}

void TstSetup::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(bool, started);
    Recording r;
    bool pressed = false;
    QTimer::singleShot(0, &r.main, [&] {
        auto* setup = qobject_cast<TFrmSetup*>(QApplication::activeModalWidget());
        QVERIFY(setup);
        // If the window is still visible when the lambda ends, it is rejected so OpenTaskSetup
        // returns and the test fails instead of blocking.
        auto closeOnFailure = qScopeGuard([setup] {
            if (setup->isVisible())
                setup->reject();
        });
        Recording::fill(*setup, {});
        auto* focused = setup->findChild<QPushButton*>(button);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        // The key counts as pressed only if the window closed.
        pressed = !setup->isVisible();
    });
    r.main.OpenTaskSetup();
    QVERIFY(pressed);
    QCOMPARE(r.main.entryInProgress(), started);
    QCOMPARE(QFile::exists(r.file(QStringLiteral("长江一号"))), started);
}

void TstSetup::enterFromTheType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("next");
    // Enter from the type moves to the width for a main stream, and skips to edtLrdw when coastal
    // disables the width and the channel length.
    QTest::newRow("main stream: the width") << 0 << "edtDmkd";
    QTest::newRow("coastal: width and channel length are off") << 2 << "edtLrdw";
}

void TstSetup::enterFromTheType() {
    QFETCH(int, type);
    QFETCH(QString, next);
    Recording r;
    TFrmSetup setup(&r.main);
    setup.FormShow();
    setup.cbHldmmc->setCurrentIndex(type);
    setup.cbHldmmc->setFocus();
    QTest::keyClick(setup.cbHldmmc, Qt::Key_Return);
    QCOMPARE(setup.focusWidget()->objectName(), next);
}

void TstSetup::typeTurnsWidthOnAndOff_data() {
    QTest::addColumn<QList<int>>("types"); // chosen one after another
    QTest::addColumn<bool>("enabled");
    QTest::newRow("main stream") << QList<int>{0} << true;
    QTest::newRow("tributary") << QList<int>{1} << true;
    QTest::newRow("coastal") << QList<int>{2} << false;
    QTest::newRow("coastal, then main stream again") << QList<int>{2, 0} << true;
}

void TstSetup::typeTurnsWidthOnAndOff() {
    QFETCH(QList<int>, types);
    QFETCH(bool, enabled);
    Recording r;
    TFrmSetup setup(&r.main);
    setup.edtDmkd->setText(QStringLiteral("800"));
    setup.edtDmhdlc->setText(QStringLiteral("5000"));
    for (int type : types)
        setup.cbHldmmc->setCurrentIndex(type);
    // The expected base colour is Base for enabled fields and Midlight for disabled ones, read in
    // the Active or the Disabled group.
    const QColor colour =
        QApplication::palette().color(enabled ? QPalette::Base : QPalette::Midlight);
    for (QLineEdit* edit : {setup.edtDmkd, setup.edtDmhdlc}) {
        QCOMPARE(edit->isEnabled(), enabled);
        const auto group = enabled ? QPalette::Active : QPalette::Disabled;
        QCOMPARE(edit->palette().color(group, QPalette::Base), colour);
    }
    // The texts stay either way.
    QCOMPARE(setup.edtDmkd->text(), QStringLiteral("800"));
    QCOMPARE(setup.edtDmhdlc->text(), QStringLiteral("5000"));
}

void TstSetup::oneLastUsedMarkAfterARefusedSave_data() {
    QTest::addColumn<SetupValues>("refused");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Answer>("answer");
    SetupValues otherType;
    otherType.type = 1;
    otherType.date = QDate(2007, 3, 1);
    QTest::newRow("type refusal") << otherType
                                  << QStringList{"已有观测数据与目前选定的观测类型不符，请重新选择"}
                                  << Answer();
    SetupValues overlapping;
    overlapping.date = QDate(2007, 3, 4);
    overlapping.slotIndex = 12;
    QTest::newRow("overlap refusal")
        << overlapping << QStringList{"您所填的观测任务时段与数据库中已有观测任务时段重叠!请重填"}
        << Answer();
    QTest::newRow("same start, answer 4")
        << SetupValues() << QStringList() << Answer([](TFrmSetupSel& d) { d.Button3->click(); });
}

// Whatever an earlier attempt of the same window did, a stored task leaves the last-used mark on
// its section alone.
void TstSetup::oneLastUsedMarkAfterARefusedSave() {
    QFETCH(SetupValues, refused);
    QFETCH(QStringList, messages);
    QFETCH(Answer, answer);
    Recording r;
    QVERIFY(r.startTask()); // 长江一号, with a record
    insertRecord(r, QStringLiteral("2007-03-05"), 10);
    r.main.setEntryInProgress(false);
    SetupValues other;
    other.name = QStringLiteral("汉江二号");
    QVERIFY(r.startTask(other)); // now the last used section
    r.main.setEntryInProgress(false);
    // Lists the names that carry iflast, in registry order.
    const auto marked = [&r] {
        QStringList names;
        for (const observation::RegistryRow& row : observation::registryRows(r.main.AdoConnDatadll))
            if (row.iflast)
                names.append(row.gcdm);
        return names;
    };

    TFrmSetup setup(&r.main);
    setup.FormShow();
    Recording::fill(setup, refused);
    // An empty std::function tests false, so no dialog handler is queued for the refusal rows.
    if (answer)
        QTimer::singleShot(0, &setup,
                           [&setup, answer] { answer(*setup.findChild<TFrmSetupSel*>()); });
    setup.bbtnSaveClick();
    QVERIFY(setup.result() != QDialog::Accepted);
    QCOMPARE(r.prompt->texts(), messages);
    // The refused attempt must leave exactly one mark.
    QCOMPARE(marked().size(), 1);

    SetupValues fresh;
    fresh.name = QStringLiteral("赣江三号");
    // The same window is reused; a later accepted save must leave the mark on the new section
    // alone.
    Recording::fill(setup, fresh);
    setup.bbtnSaveClick();
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QCOMPARE(marked(), QStringList{"赣江三号"});
}

void TstSetup::summaryDatabaseIsNoSection_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("zhtj") << "zhtj";
    QTest::newRow("ZHTJ") << "ZHTJ";
}

// The name of the summary database is refused before any file or registry row is touched.
void TstSetup::summaryDatabaseIsNoSection() {
    QFETCH(QString, name);
    Recording r;
    QFile summary(r.folder.file(QStringLiteral("zhtj.mdb")));
    QVERIFY(summary.open(QIODevice::ReadOnly));
    // The summary database's bytes are kept so they can be compared after the refusal.
    const QByteArray before = summary.readAll();
    summary.close();
    SetupValues v;
    v.name = name;
    QVERIFY(!r.startTask(v));
    QCOMPARE(r.prompt->texts(),
             QStringList{"“zhtj”是汇总数据库的名称，不能用作观测断面名称，请重新填写"});
    QVERIFY(summary.open(QIODevice::ReadOnly));
    QCOMPARE(summary.readAll(), before);
    QVERIFY(observation::registryRows(r.main.AdoConnDatadll).isEmpty());
    // No other .mdb file may be created.
    QCOMPARE(QDir(r.folder.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files),
             QStringList{"zhtj.mdb"});
}

void TstSetup::keysReachThePanelAfterEveryAnswer_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("1") << Answer([](TFrmSetupSel& d) {
        d.edtNewHour->setText(QStringLiteral("48"));
        d.Button1->click();
    });
    QTest::newRow("2") << Answer([](TFrmSetupSel& d) { d.Button4->click(); });
    // The confirmation of the clearing is a window of its own over the dialog, which takes the
    // activation while it is shown.
    QTest::newRow("3") << Answer([](TFrmSetupSel& d) {
        QDialog confirmation(&d);
        // The queued accept ends the nested exec, so the confirmation takes the activation briefly
        // and then gives it back.
        QTimer::singleShot(0, &confirmation, &QDialog::accept);
        confirmation.exec();
        d.Button2->click();
    });
}

// Whatever the same-start answer, the observer keys the first ship at once: the main window is
// active again and its direction box has the keyboard.
void TstSetup::keysReachThePanelAfterEveryAnswer() {
    QFETCH(Answer, answer);
    Recording r;
    QVERIFY(r.startTask());
    r.main.setEntryInProgress(false);
    // Only answer 3 uses this yes; answers 1 and 2 leave it unused.
    r.prompt->answers.enqueue(true); // the clearing question
    r.main.show();
    r.main.activateWindow();
    // The main window must be active before the setup opens, so the check afterwards shows that it
    // became active again.
    QVERIFY(QTest::qWaitForWindowActive(&r.main));
    QTimer::singleShot(0, &r.main, [&] {
        auto* setup = qobject_cast<TFrmSetup*>(QApplication::activeModalWidget());
        QVERIFY(setup);
        Recording::fill(*setup, {});
        // Queued once more so it runs inside the same-start dialog's loop, which the save click
        // opens.
        QTimer::singleShot(0, setup, [setup, answer] {
            auto* dialog = setup->findChild<TFrmSetupSel*>();
            QVERIFY(dialog);
            answer(*dialog);
        });
        setup->bbtnSave->click();
    });
    r.main.OpenTaskSetup();
    QVERIFY(r.main.entryInProgress());
    // QTRY_COMPARE retries because window activation arrives asynchronously.
    QTRY_COMPARE(QApplication::activeWindow(), &r.main);
    QCOMPARE(QApplication::focusWidget(), r.main.edtGRGhx);
}

QTEST_MAIN(TstSetup)
#include "tst_setup.moc"
