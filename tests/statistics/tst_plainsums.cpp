// Every value the routines store equals the value worked out the plain way: for every task one
// select over the through records and one over the up records (or over each direction),
// grouped by the record date in months and by the categories, their sums added into 32-bit
// accumulators. The section mixes one-day and several-day tasks, tasks that start inside a
// day, fractional factors, three direction texts and codes outside the sets.
#include "observation/taskwindow.h"
#include "platform/database.h"
#include "sectionfixture.h"
#include "statistics/accumulation.h"

#include <QTest>
#include <array>
#include <map>
#include <memory>
#include <random>

using testing::StatisticsSection;

namespace {

struct Period {
    QString key;
    int sddm = 0;
    bool year = false;
    QString table(const QString& monthTable) const {
        return year ? QStringLiteral("tj_Year") + monthTable.mid(3) : monthTable;
    }
};

// Natural and standard sums per group key (the group's category values joined by commas).
using PlainSums = std::map<QString, std::array<float, 2>>;

struct PlainPeriod {
    std::vector<observation::TaskWindow> tasks;
    int days = 0;
};

PlainPeriod tasksOf(StatisticsSection& s, const QString& key) {
    platform::DbQuery q(s.db,
                        "select StartDate, StartTime, EndDate, EndTime, tjDate from t_gcdatetime "
                        "where StartDate like :0 order by StartDate, StartTime",
                        {key + u'%'});
    PlainPeriod out;
    while (q.next()) {
        out.tasks.push_back({q.text(0), q.integer(1), q.text(2), q.integer(3)});
        out.days += q.integer(4);
    }
    if (out.days == 0)
        out.days = 1;
    return out;
}

// The select of one pass over a task: the task-window predicate with the date or the range
// of dates beside it, grouped by the date in months, then by `groups`.
QString plainSelect(const observation::TaskWindow& w, const Period& p, QStringList groups,
                    bool upOnly) {
    QString where = observation::taskWindowCondition(w);
    if (w.startDate == w.endDate)
        where += QStringLiteral(" and gcrq = '%1'").arg(w.startDate);
    else
        where += QStringLiteral(" and gcrq >= '%1' and gcrq <= '%2'").arg(w.startDate, w.endDate);
    if (p.sddm != 0)
        where += QStringLiteral(" and sddm = %1").arg(p.sddm);
    if (upOnly)
        where += QStringLiteral(" and hxmc = '上水'");
    if (!p.year)
        groups.prepend(QStringLiteral("gcrq"));
    const QString g = groups.join(QStringLiteral(", "));
    return QStringLiteral("select %1sum(记录数), sum(记录数 * cdstd) from t_qvclgcbTJ where %2%3")
        .arg(g.isEmpty() ? QString() : g + QStringLiteral(", "), where,
             g.isEmpty() ? QString() : QStringLiteral(" group by %1 order by %1").arg(g));
}

PlainSums plainSums(StatisticsSection& s, const Period& p, const QStringList& groups, bool upOnly) {
    PlainSums sums;
    const int first = p.year ? 0 : 1;
    const int n = first + int(groups.size());
    for (const observation::TaskWindow& w : tasksOf(s, p.key).tasks) {
        platform::DbQuery q(s.db, plainSelect(w, p, groups, upOnly));
        while (q.next()) {
            QStringList key;
            for (int i = first; i < n; ++i)
                key << q.text(i);
            std::array<float, 2>& v = sums[key.join(u',')];
            statistics::accumulate(v[0], q.number(n));
            statistics::accumulate(v[1], q.number(n + 1));
        }
    }
    return sums;
}

std::vector<int> codes(StatisticsSection& s, const QString& sql) {
    platform::DbQuery q(s.db, sql);
    std::vector<int> out;
    while (q.next())
        out.push_back(q.integer(0));
    return out;
}

// A value as the text that tells every double apart, so that rows compare to the last bit.
QString exact(double v) {
    return QString::number(v, 'g', 17);
}
using Rows = QList<QStringList>;

// The stored rows of a period, in insertion order.
Rows stored(StatisticsSection& s, const Period& p, const QString& monthTable,
            const QString& columns) {
    platform::DbQuery q(s.db,
                        QStringLiteral("select %1 from %2 where YearMonth = :0 and sddm = :1 "
                                       "order by rowid")
                            .arg(columns, p.table(monthTable)),
                        {p.key, p.sddm});
    Rows rows;
    const int width = int(columns.count(u',')) + 1;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < width; ++i)
            row << exact(q.number(i));
        rows << row;
    }
    return rows;
}

using statistics::average;
using statistics::downAverage;

} // namespace

class TstPlainSums : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storedValuesEqualThePlainWay_data();
    void storedValuesEqualThePlainWay();

    void cleanupTestCase() { m_section.reset(); }

private:
    std::unique_ptr<StatisticsSection> m_section;
};

void TstPlainSums::initTestCase() {
    m_section = std::make_unique<StatisticsSection>();
    StatisticsSection& s = *m_section;
    // Factors without an exact binary form, so that every standard sum rounds.
    const double factors[] = {0.3, 0.7, 1.1, 1.3, 2.9};
    for (int c = 1; c <= 5; ++c)
        s.db.exec("update tc_cbcd set cdstd = :0 where cdlx = 1 and cddm = :1",
                  {factors[c - 1], c});
    s.addTask("2025-03-02", 1);
    s.addTask("2025-03-10", 3, 7); // ends on the 13th in slot 6
    s.addTask("2025-03-20", 2);
    s.addTask("2025-07-15", 1, 13); // ends on the 16th in slot 12
    s.addTask("2025-07-20", 1);

    const QStringList dates{"2025-03-01", "2025-03-02", "2025-03-03", "2025-03-10", "2025-03-11",
                            "2025-03-12", "2025-03-13", "2025-03-20", "2025-03-21", "2025-03-22",
                            "2025-07-15", "2025-07-16", "2025-07-20"};
    const QStringList directions{"上水", "下水", "上水", "下水", "横越"};
    const QList<QVariant> types{11, 12, 13, 15, 31, 99};
    const QList<QVariant> classes{1, 2, 3, 4, 5, 1, 2, 3, 7, QVariant(QMetaType::fromType<int>())};
    std::mt19937 random(7);
    auto pick = [&](auto& list) { return list[int(random() % list.size())]; };
    s.db.beginTransaction();
    for (int i = 0; i < 1500; ++i)
        s.db.exec(
            "insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm) values "
            "('断面', :0, :1, :2, :3, :4)",
            {pick(dates), 1 + int(random() % 24), pick(directions), pick(types), pick(classes)});
    s.db.commit();

    // Every routine of both months and of the year, whole day and slot by slot, as one run.
    statistics::StatisticsEngine& e = s.engine;
    s.db.beginTransaction();
    for (const QString key : {"2025-03", "2025-07"}) {
        s.clear(key);
        s.clear(key, true);
        e.TjOnMonthAVG(key);
        e.TjOnMonthCX(key);
        e.TjOnMonthCD(key);
        e.TjOnMonthCXCD(key);
        for (int slot = 1; slot <= 24; ++slot) {
            e.TjOnSddmAVG(key, slot);
            e.TjOnSddmCX(key, slot);
            e.TjOnSddmCD(key, slot);
            e.TjOnSddmCXCD(key, slot);
        }
    }
    s.clear("2025");
    s.clear("2025", true);
    e.TjOnYearAVG("2025");
    e.TjOnYearCX("2025");
    e.TjOnYearCD("2025");
    e.TjOnYearCXCD("2025");
    for (int slot = 1; slot <= 24; ++slot) {
        e.TjOnYearSDAVG("2025", slot);
        e.TjOnYearSDCX("2025", slot);
        e.TjOnYearSDCD("2025", slot);
        e.TjOnYearSDCXCD("2025", slot);
    }
    s.db.commit();
}

void TstPlainSums::storedValuesEqualThePlainWay_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("sddm");
    QTest::addColumn<bool>("year");
    for (const int sddm : {0, 1, 6, 7, 12, 13, 24}) {
        for (const char* key : {"2025-03", "2025-07"})
            QTest::addRow("%s slot %d", key, sddm) << QString(key) << sddm << false;
        QTest::addRow("2025 slot %d", sddm) << QStringLiteral("2025") << sddm << true;
    }
}

void TstPlainSums::storedValuesEqualThePlainWay() {
    QFETCH(QString, key);
    QFETCH(int, sddm);
    QFETCH(bool, year);
    StatisticsSection& s = *m_section;
    const Period p{key, sddm, year};
    const int d = tasksOf(s, key).days;
    const std::vector<int> types = codes(s, "select cxdm from tc_cx where cxlx = 1 order by cxdm");
    const std::vector<int> classes =
        codes(s, "select cddm from tc_cbcd where cdlx = 1 order by cddm");

    // All ships: the through select and the one grouped by direction.
    const PlainSums through = plainSums(s, p, {}, false);
    const PlainSums direction = plainSums(s, p, {"hxmc"}, false);
    auto get = [](const PlainSums& sums, const QString& key, int i) {
        const auto it = sums.find(key);
        return it == sums.end() ? 0.0f : it->second[i];
    };
    // The whole-day row takes its values back from the texts shown in the window.
    auto shown = [&](double v) { return sddm == 0 ? statistics::generalText(v).toDouble() : v; };
    auto averages = [&](const PlainSums& sums, const QString& key) {
        return QStringList{exact(shown(average(get(sums, key, 0), d))),
                           exact(shown(average(get(sums, key, 1), d)))};
    };
    QCOMPARE(
        stored(s, p, "tj_avg", "avgThrough, avgStdThrough, avgUp, avgStdUp, avgDown, avgStdDown"),
        Rows{averages(through, "") + averages(direction, "上水") + averages(direction, "下水")});

    // By type: the through and the up pass, natural and standard.
    const PlainSums typeThrough = plainSums(s, p, {"cxdm"}, false);
    const PlainSums typeUp = plainSums(s, p, {"cxdm"}, true);
    Rows expected;
    for (const int t : types) {
        const QString c = QString::number(t);
        const float n = get(typeThrough, c, 0), st = get(typeThrough, c, 1);
        const float nu = get(typeUp, c, 0), su = get(typeUp, c, 1);
        expected << QStringList{c,
                                exact(average(n, d)),
                                exact(average(st, d)),
                                exact(average(nu, d)),
                                exact(average(su, d)),
                                exact(downAverage(n, nu, d)),
                                exact(downAverage(st, su, d))};
    }
    QCOMPARE(stored(s, p, "tj_avgcx",
                    "cxdm, avgcx, avgstdcx, avgUpcx, avgUpstdcx, avgDowncx, avgDownstdcx"),
             expected);

    // By class and by pair: natural sums only.
    const PlainSums classThrough = plainSums(s, p, {"cddm"}, false);
    const PlainSums classUp = plainSums(s, p, {"cddm"}, true);
    expected.clear();
    for (const int c : classes) {
        const QString k = QString::number(c);
        const float n = get(classThrough, k, 0), nu = get(classUp, k, 0);
        expected << QStringList{k, exact(average(n, d)), exact(average(nu, d)),
                                exact(downAverage(n, nu, d))};
    }
    QCOMPARE(stored(s, p, "tj_avgcd", "cddm, avgcd, avgUpcd, avgDowncd"), expected);

    const PlainSums pairThrough = plainSums(s, p, {"cddm", "cxdm"}, false);
    const PlainSums pairUp = plainSums(s, p, {"cddm", "cxdm"}, true);
    expected.clear();
    for (const int t : types)
        for (const int c : classes) {
            const QString k = QStringLiteral("%1,%2").arg(c).arg(t);
            const float n = get(pairThrough, k, 0), nu = get(pairUp, k, 0);
            expected << QStringList{QString::number(t), QString::number(c), exact(average(n, d)),
                                    exact(average(nu, d)), exact(downAverage(n, nu, d))};
        }
    QCOMPARE(stored(s, p, "tj_avgcxcd", "cxdm, cddm, avgcxcd, avgUpcxcd, avgDowncxcd"), expected);
    // The fixture is not trivial: the period has traffic up and down.
    QVERIFY(get(typeUp, "11", 1) > 0 || sddm != 0);
}

QTEST_GUILESS_MAIN(TstPlainSums)
#include "tst_plainsums.moc"
