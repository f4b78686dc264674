// The per-task select: the records it counts are those of the task window, and SQLite serves
// it from a record index (a range or an equality on gcrq, and sddm for one slot), for a whole
// day in the order of its groups.
#include "observation/taskwindow.h"
#include "sectionfixture.h"
#include "statistics/taskselect.h"

#include <QRegularExpression>
#include <QTest>

using observation::TaskWindow;
using statistics::TaskSelect;

class TstTaskSelect : public QObject {
    Q_OBJECT

private slots:
    void usesTheRecordIndex_data();
    void usesTheRecordIndex();
    void countsTheRecordsOfTheWindow_data();
    void countsTheRecordsOfTheWindow();
};

void TstTaskSelect::usesTheRecordIndex_data() {
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<int>("sddm");
    QTest::addColumn<bool>("upOnly");
    QTest::addColumn<QString>("search"); // the search of the record table, as a pattern
    // Month groupings (after the date) that the index hands over in order, without a sort.
    QTest::addColumn<QList<QStringList>>("inIndexOrder");
    const QString index = "^SEARCH q USING COVERING INDEX ix_t_qvclgcb_\\w+ ";
    const QStringList none, direction{"hxmc"}, type{"cxdm"}, cls{"cddm"}, pair{"cddm", "cxdm"};
    QTest::newRow("one day") << "2025-03-01" << 0 << false << index + "\\(gcrq=\\?\\)$"
                             << QList<QStringList>{none, direction, cls, pair};
    QTest::newRow("one day, up") << "2025-03-01" << 0 << true
                                 << index + "\\(gcrq=\\?( AND hxmc=\\?)?\\)$"
                                 << QList<QStringList>{none, direction, type};
    // A slot is read through the slot of the window index, never the whole day.
    QTest::newRow("one day, slot")
        << "2025-03-01" << 5 << false
        << "^SEARCH q USING COVERING INDEX ix_t_qvclgcb_window \\(gcrq=\\? AND sddm=\\?\\)$"
        << QList<QStringList>{none};
    QTest::newRow("one day, slot, up") << "2025-03-01" << 5 << true
                                       << "^SEARCH q USING COVERING INDEX ix_t_qvclgcb_window "
                                          "\\(gcrq=\\? AND sddm=\\? AND hxmc=\\?\\)$"
                                       << QList<QStringList>{none};
    QTest::newRow("several days") << "2025-03-04" << 0 << false
                                  << index + "\\(gcrq>\\? AND gcrq<\\?\\)$"
                                  << QList<QStringList>{none, cls, pair};
    QTest::newRow("several days, slot")
        << "2025-03-04" << 5 << true << index + "\\(gcrq>\\? AND gcrq<\\?\\)$"
        << QList<QStringList>{none};
}

void TstTaskSelect::usesTheRecordIndex() {
    QFETCH(QString, endDate);
    QFETCH(int, sddm);
    QFETCH(bool, upOnly);
    QFETCH(QString, search);
    QFETCH(QList<QStringList>, inIndexOrder);
    testing::StatisticsSection s;
    const QRegularExpression searchPattern(search);
    for (const bool byDate : {true, false}) {
        for (const QStringList& groups : {QStringList{}, QStringList{"cxdm"}, QStringList{"cddm"},
                                          QStringList{"cddm", "cxdm"}, QStringList{"hxmc"}}) {
            const TaskSelect select{{"2025-03-01", 1, endDate, 24}, sddm, byDate, groups, upOnly};
            platform::DbQuery plan(s.db, "explain query plan " + statistics::taskSelectSql(select));
            QStringList details;
            while (plan.next())
                details << plan.text("detail");
            const QString all = details.join(" | ");
            QVERIFY2(!details.filter(searchPattern).isEmpty(), qPrintable(all));
            if (byDate && inIndexOrder.contains(groups))
                QVERIFY2(!details.contains("USE TEMP B-TREE FOR GROUP BY"), qPrintable(all));
        }
    }
}

void TstTaskSelect::countsTheRecordsOfTheWindow_data() {
    QTest::addColumn<TaskWindow>("w");
    QTest::newRow("three dates") << TaskWindow{"2025-03-05", 9, "2025-03-07", 8};
    QTest::newRow("one whole day") << TaskWindow{"2025-03-06", 1, "2025-03-06", 24};
    QTest::newRow("one date, some slots") << TaskWindow{"2025-03-05", 8, "2025-03-05", 9};
}

void TstTaskSelect::countsTheRecordsOfTheWindow() {
    QFETCH(TaskWindow, w);
    testing::StatisticsSection s;
    // Boundary dates and slots, and a date text that sorts inside the range but is no date.
    const QStringList dates{"2025-03-04", "2025-03-05", "2025-03-06",
                            "2025-03-07", "2025-03-08", "2025-03-05x"};
    const QList<int> slotCodes{1, 8, 9, 24};
    for (const QString& date : dates)
        for (int slot : slotCodes)
            s.addRecords(date, slot, "上水", 11, 1, 1);
    for (const int sddm : {0, 8, 9}) {
        int expected = 0;
        for (const QString& date : dates)
            for (int slot : slotCodes)
                if ((sddm == 0 || slot == sddm) && observation::inTaskWindow(w, date, slot))
                    ++expected;
        platform::DbQuery q(s.db, statistics::taskSelectSql({w, sddm, false, {}, false}));
        QVERIFY(q.next());
        QCOMPARE(q.integer("n"), expected);
    }
}

QTEST_GUILESS_MAIN(TstTaskSelect)
#include "tst_taskselect.moc"
