// 数据统计分析及浏览 from the main window: the picker in its statistics mode points ADOConn at
// the chosen section and opens the statistics window with its caption; a run there shows the
// section's numbers; closing the window disconnects ADOConn.
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmtjselect.h"
#include "observation/windows/windowdispatch.h"
#include "platform/database.h"
#include "programfolder.h"
#include "scriptedprompt.h"
#include "statistics/resulttablemodel.h"
#include "statistics/windows/tfrmtj.h"
#include "statistics/windows/windowregistration.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TstStatisticsMenu : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheWindowOnThePickedSection();
};

// Seeds one section, opens the main window and answers each modal window through the hook, so the
// whole menu path runs with no user.
void TstStatisticsMenu::menuOpensTheWindowOnThePickedSection() {
    testing::ProgramFolder folder;
    folder.addSection(QStringLiteral("长江口"));
    {
        platform::DbConnection db(QStringLiteral("fill"));
        db.pointAt(folder.file(QStringLiteral("长江口.mdb")));
        // The section row sets cdlx to 2, which the statistics window must read into SectionCdlx.
        db.exec("insert into t_yhxx (id, Hldmmc, Dmmc, cxlx, cdlx) values "
                "(1, '支流船舶流量观测', '长江口', 1, 2)");
        // One task of one day, slots 1 to 24, so each daily average equals its ship count.
        db.exec("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, EndTime, "
                "tjDate) values ('t_qvclgcb', '2024-03-01', 1, '2024-03-01', 24, 1)");
        // Three identical class-7 records give the count of 3 that the class grid must show.
        for (int i = 0; i < 3; ++i)
            db.exec("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm) values "
                    "('长江口', '2024-03-01', 8, '上水', 12, 7)");
    }
    testing::PromptScope prompt;
    // The clock's March becomes the window's default month, which is the month of the seeded
    // records.
    testing::FixedClock clock(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    TFrmMain main(folder.path());
    main.FormShow();
    statistics::registerWindows();

    QStringList seen;
    QString cell;
    QString caption;
    // The hook stands in for each modal show. It logs the window's object name and answers the
    // picker by entering the section and pressing Return. For the statistics window it checks the
    // state, runs the class kind and closes the window.
    observation::setModalHook([&](QWidget* window) {
        seen << window->objectName();
        if (auto* picker = qobject_cast<TFrmTjSelect*>(window)) {
            picker->cbDmmc->setEditText(QStringLiteral("长江口"));
            QTest::keyClick(picker->cbDmmc, Qt::Key_Return);
            return;
        }
        auto* w = qobject_cast<TFrmTj*>(window);
        // A failing QVERIFY returns only from the lambda, so the checks after the trigger then see
        // an empty caption and cell.
        QVERIFY(w);
        caption = w->windowTitle();
        QVERIFY(main.ADOConn.connected());
        QCOMPARE(w->SectionCdlx, 2);
        QTest::mouseClick(w->rbavgCD, Qt::LeftButton);
        QTest::keyClick(w->bbtnTJ, Qt::Key_Space);
        const auto* model = w->dbgtj_avgcd->model();
        cell = model->data(model->index(0, 1)).toString() + u' ' +
               model->data(model->index(0, 2)).toString();
        QTest::mouseClick(w->bbtnCancel, Qt::LeftButton);
    });
    // The hook runs inside trigger, so every check below sees the finished path.
    main.findChild<QAction*>(QStringLiteral("TJ_1"))->trigger();
    observation::setModalHook({});
    observation::setOpener(observation::Window::Statistics, {});

    QCOMPARE(seen, (QStringList{"FrmTjSelect", "FrmTj"}));
    QCOMPARE(caption, QStringLiteral("统计 —— ") + folder.path() + QStringLiteral("长江口"));
    // Class 7 of the tributary set: 3 ships in one day; the month is the clock's.
    QCOMPARE(cell, QStringLiteral("20～40 3"));
    QCOMPARE(main.ADOConn.file(), folder.file(QStringLiteral("长江口.mdb")));
    QVERIFY(!main.ADOConn.connected());
    QCOMPARE(prompt->texts(), QStringList());
}

QTEST_MAIN(TstStatisticsMenu)
#include "tst_statisticsmenu.moc"
