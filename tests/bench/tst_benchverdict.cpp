// The verdict of a benchmark: its last line and exit status cover every target it measured, so
// a target that is not met is never followed by a last line that says "met".
#include "bench/verdict.h"

#include <QTest>

class TestBenchVerdict : public QObject {
    Q_OBJECT
private slots:
    void coversEveryTarget_data();
    void coversEveryTarget();
};

using Targets = QList<QPair<QString, bool>>;

// Each row lists targets in order with their met flags, then the expected last line and exit
// status. The status is 1 whenever any target is missed, missed names are listed in order and
// joined by commas, and "target" is singular only when the total is 1. Zero targets count as met
// with status 0.
void TestBenchVerdict::coversEveryTarget_data() {
    QTest::addColumn<Targets>("targets");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("status");
    QTest::newRow("all met") << Targets{{"grid", true}, {"export", true}}
                             << "verdict: met (2 of 2 targets met)" << 0;
    QTest::newRow("one met") << Targets{{"survey", true}} << "verdict: met (1 of 1 target met)"
                             << 0;
    QTest::newRow("one missed") << Targets{{"survey", false}}
                                << "verdict: not met (0 of 1 target met; not met: survey)" << 1;
    QTest::newRow("the first missed, the last met")
        << Targets{{"grid under 150 ms", false}, {"export", true}, {"memory", true}}
        << "verdict: not met (2 of 3 targets met; not met: grid under 150 ms)" << 1;
    QTest::newRow("two missed") << Targets{{"a", false}, {"b", true}, {"c", false}}
                                << "verdict: not met (1 of 3 targets met; not met: a, c)" << 1;
    QTest::newRow("no target") << Targets{} << "verdict: met (0 of 0 targets met)" << 0;
}

// Each target's own answer is checked as soon as it is added; the last line and status are checked
// only after all of them. Because of this, a met target that comes after a missed one cannot turn
// the verdict back to met.
void TestBenchVerdict::coversEveryTarget() {
    QFETCH(Targets, targets);
    QFETCH(QString, lastLine);
    QFETCH(int, status);
    bench::Verdict verdict;
    for (const auto& [name, met] : targets)
        QCOMPARE(QString::fromUtf8(verdict.target(name.toStdString(), met)),
                 met ? QStringLiteral("met") : QStringLiteral("not met"));
    QCOMPARE(QString::fromStdString(verdict.lastLine()), lastLine);
    QCOMPARE(verdict.status(), status);
}

QTEST_GUILESS_MAIN(TestBenchVerdict)
#include "tst_benchverdict.moc"
