// The statistics rounding and the general number text.
#include "statistics/statisticsrounding.h"

#include <QTest>

class TstStatisticsRounding : public QObject {
    Q_OBJECT

private slots:
    void rounding_data();
    void rounding();
    void generalText_data();
    void generalText();
};

void TstStatisticsRounding::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // 0.001 as a double lies slightly above 0.001, so a halfway value a double holds exactly
    // falls below the half; an exact half after the division goes to the even neighbour.
    QTest::newRow("3/16 rounds down") << 3.0 / 16 << 0.187;
    QTest::newRow("1/16 rounds down") << 1.0 / 16 << 0.062;
    QTest::newRow("17/16 rounds down") << 17.0 / 16 << 1.062;
    QTest::newRow("0.0005 tie to even 0") << 0.0005 << 0.0;
    QTest::newRow("0.0015 tie to even 2") << 0.0015 << 0.002;
    QTest::newRow("0.0025 tie to even 2") << 0.0025 << 0.002;
    QTest::newRow("0.0035 tie to even 4") << 0.0035 << 0.004;
    QTest::newRow("10/3") << 10.0 / 3 << 3.333;
    QTest::newRow("5/3") << 5.0 / 3 << 1.667;
    QTest::newRow("30/7") << 30.0 / 7 << 4.286;
    QTest::newRow("40/7") << 40.0 / 7 << 5.714;
    QTest::newRow("whole") << 20.0 << 20.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("above half") << 0.18750001 << 0.188;
}

void TstStatisticsRounding::rounding() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    const double actual = statistics::statisticsRound(value);
    QCOMPARE(actual, rounded);
    // The product is taken in extended precision, so the double may sit one step off the
    // decimal's nearest double (30/7 gives 4.2860000000000005); its text is the decimal.
    QCOMPARE(statistics::generalText(actual), statistics::generalText(rounded));
}

void TstStatisticsRounding::generalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("three decimals") << 12.345 << "12.345";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole, no separator") << 1234567.0 << "1234567";
    QTest::newRow("32-bit total") << double(0.3f) << "0.300000011920929";
}

void TstStatisticsRounding::generalText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(statistics::generalText(value), text);
}

QTEST_GUILESS_MAIN(TstStatisticsRounding)
#include "tst_statisticsrounding.moc"
