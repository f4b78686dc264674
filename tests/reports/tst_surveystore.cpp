// The survey rows in the summary database: insert, update of an existing year and unit,
// refusal of a key the other kind holds, deletion, and the reads of a kind and of a year.
#include "programfolder.h"
#include "reports/surveystore.h"

#include <QtTest>

using reports::SurveyField;
using reports::SurveyKind;
using reports::SurveyRow;

namespace {

// Builds a row through surveyRowOf without checkSurveyForm. The count goes into the fourth text,
// lxsyh, which is the value the tests read back. tjfzr and tbr carry an apostrophe and double
// quotes.
SurveyRow row(SurveyKind kind, const QString& year, const QString& unit, double count = 1) {
    reports::SurveyForm f;
    f.texts = {year,   unit,     "0812",     QString::number(count),
               "5",    "3",      "0",        "4",
               "4",    "365",    "2",        "12.5",
               "张三", "O'Neil", "王\"五\"", "027-1"};
    return reports::surveyRowOf(f, kind);
}

// Joins nf and tbdw of each row in the order the read returned them. Comparisons against it
// therefore check order as well as content.
QStringList units(const QList<SurveyRow>& rows) {
    QStringList out;
    for (const SurveyRow& r : rows)
        out << r.text(SurveyField::nf) + u' ' + r.text(SurveyField::tbdw);
    return out;
}

// Every Fixture opens a fresh program folder, so each test starts from its own zhtj.mdb. count()
// counts the rows of jtzhtj across both kinds and all years.
struct Fixture {
    testing::ProgramFolder folder;
    platform::DbConnection zhtj{QStringLiteral("zhtj")};
    Fixture() { zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb"))); }
    int count() {
        platform::DbQuery q(zhtj, QStringLiteral("select count(*) from jtzhtj"));
        q.next();
        return q.integer(0);
    }
};

} // namespace

class TestSurveyStore : public QObject {
    Q_OBJECT
private slots:
    void insertsAndReadsBackAwkwardUnits_data();
    void insertsAndReadsBackAwkwardUnits();
    void existingYearAndUnitIsUpdated();
    void keyOfTheOtherKindChangesNothing();
    void deleteRemovesOnlyThatRow();
    void yearReadKeepsBothKindsAndMissingValues();
    void rowWithoutKindIsLocal();
};

// Each unit is saved, read, updated and deleted. The text shaped like SQL must come back as the
// unit unchanged and leave the rest of jtzhtj in place.
void TestSurveyStore::insertsAndReadsBackAwkwardUnits_data() {
    QTest::addColumn<QString>("unit");
    QTest::newRow("apostrophe and quotes") << "O'Brien \"长江\" 局";
    QTest::newRow("50 Chinese characters") << QString(50, QChar(u'航'));
    QTest::newRow("SQL text") << "x'); delete from jtzhtj; --";
}

// The first save of a year and unit inserts a row. A read of the other kind returns nothing, and
// typeof shows that the counts are held as real values rather than as text.
void TestSurveyStore::insertsAndReadsBackAwkwardUnits() {
    QFETCH(QString, unit);
    Fixture f;
    QCOMPARE(reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", unit)),
             reports::SurveySave::Inserted);
    const QList<SurveyRow> rows = reports::readSurveyRows(f.zhtj, SurveyKind::Maritime);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].text(SurveyField::tbdw), unit);
    QCOMPARE(rows[0].text(SurveyField::tjfzr), QStringLiteral("O'Neil"));
    QCOMPARE(rows[0].text(SurveyField::tbr), QStringLiteral("王\"五\""));
    QCOMPARE(rows[0][SurveyField::njftrje], QVariant(12.5));
    QVERIFY(rows[0].ifhs);
    QVERIFY(rows[0].ifYS);
    QVERIFY(reports::readSurveyRows(f.zhtj, SurveyKind::Local).isEmpty());
    // The counts are stored as numbers, not as text.
    platform::DbQuery type(f.zhtj,
                           QStringLiteral("select typeof(njftrje), typeof(lxsyh) from jtzhtj"));
    QVERIFY(type.next());
    QCOMPARE(type.text(0), QStringLiteral("real"));
    QCOMPARE(type.text(1), QStringLiteral("real"));

    // Saving the same year and unit again with count 6 reports Updated and replaces lxsyh. The row
    // can still be found by the year read, and deleting it empties the table.
    QCOMPARE(reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", unit, 6)),
             reports::SurveySave::Updated);
    QCOMPARE(reports::readSurveyRows(f.zhtj, SurveyKind::Maritime)[0][SurveyField::lxsyh],
             QVariant(6.0));
    QCOMPARE(reports::readSurveyYear(f.zhtj, "2007")[0].text(SurveyField::tbdw), unit);
    QVERIFY(reports::deleteSurveyRow(f.zhtj, "2007", unit));
    QCOMPARE(f.count(), 0);
}

// Rows A and B are both local. The update of B changes its count but keeps the ifYS value that was
// cleared directly in the database, and ifhs stays false for the local kind.
void TestSurveyStore::existingYearAndUnitIsUpdated() {
    Fixture f;
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "A", 1));
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "B", 2));
    // B was received from another installation: its flag must survive the update.
    f.zhtj.exec(QStringLiteral("update jtzhtj set ifYS=false where tbdw='B'"));
    QCOMPARE(reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "B", 9)),
             reports::SurveySave::Updated);
    const QList<SurveyRow> rows = reports::readSurveyRows(f.zhtj, SurveyKind::Local);
    QCOMPARE(units(rows), (QStringList{"2007 A", "2007 B"}));
    QCOMPARE(rows[0][SurveyField::lxsyh], QVariant(1.0));
    QCOMPARE(rows[1][SurveyField::lxsyh], QVariant(9.0));
    QVERIFY(rows[0].ifYS);
    QVERIFY(!rows[1].ifYS);
    QVERIFY(!rows[1].ifhs);
    // Another year of the same unit is a row of its own.
    QCOMPARE(reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2008", "B", 4)),
             reports::SurveySave::Inserted);
    QCOMPARE(f.count(), 3);
}

// Saving a maritime row under a key a local row holds throws DbError. The transaction is rolled
// back, the local row keeps its count of 1, and no maritime row appears.
void TestSurveyStore::keyOfTheOtherKindChangesNothing() {
    Fixture f;
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "X", 1));
    QVERIFY_THROWS_EXCEPTION(
        platform::DbError,
        reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", "X", 8)));
    QVERIFY(!f.zhtj.inTransaction());
    const QList<SurveyRow> rows = reports::readSurveyRows(f.zhtj, SurveyKind::Local);
    QCOMPARE(units(rows), QStringList{"2007 X"});
    QCOMPARE(rows[0][SurveyField::lxsyh], QVariant(1.0));
    QVERIFY(reports::readSurveyRows(f.zhtj, SurveyKind::Maritime).isEmpty());
    // The connection is usable afterwards.
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", "Y"));
    QCOMPARE(f.count(), 2);
}

// Deletion matches the year and unit only. The 2008 row of the same unit and the maritime row
// stay. A second delete finds nothing and returns false.
void TestSurveyStore::deleteRemovesOnlyThatRow() {
    Fixture f;
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "A'1"));
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2008", "A'1"));
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", "B"));
    QVERIFY(reports::deleteSurveyRow(f.zhtj, "2007", "A'1"));
    QVERIFY(!reports::deleteSurveyRow(f.zhtj, "2007", "A'1"));
    QCOMPARE(units(reports::readSurveyRows(f.zhtj, SurveyKind::Local)), QStringList{"2008 A'1"});
    QCOMPARE(units(reports::readSurveyRows(f.zhtj, SurveyKind::Maritime)), QStringList{"2007 B"});
}

// The year read returns both kinds of 2007 and leaves out 2006. The row inserted by hand has null
// lxsnh and jgdm, and these read as null values whose text is empty.
void TestSurveyStore::yearReadKeepsBothKindsAndMissingValues() {
    Fixture f;
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Maritime, "2007", "M"));
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2006", "old"));
    // A received row may lack values.
    f.zhtj.exec(QStringLiteral("insert into jtzhtj (nf,tbdw,lxsyh,ifhs,ifYS) values "
                               "('2007','imported',2,false,false)"));
    const QList<SurveyRow> rows = reports::readSurveyYear(f.zhtj, "2007");
    QCOMPARE(units(rows), (QStringList{"2007 M", "2007 imported"}));
    QVERIFY(rows[0].ifhs);
    QVERIFY(!rows[1].ifhs);
    QVERIFY(!rows[1].ifYS);
    QCOMPARE(rows[1][SurveyField::lxsyh], QVariant(2.0));
    QVERIFY(rows[1][SurveyField::lxsnh].isNull());
    QVERIFY(rows[1][SurveyField::jgdm].isNull());
    QCOMPARE(rows[1].text(SurveyField::lxsnh), QString());
}

// A row whose kind is missing is read as a local administration's everywhere: by the kind's
// read, by the year's read and by the save's test for an existing row.
void TestSurveyStore::rowWithoutKindIsLocal() {
    Fixture f;
    reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "N", 1));
    // Clears the kind on every row of the table, which holds just the one row saved above.
    f.zhtj.exec(QStringLiteral("update jtzhtj set ifhs = null"));
    QCOMPARE(units(reports::readSurveyRows(f.zhtj, SurveyKind::Local)), QStringList{"2007 N"});
    QVERIFY(reports::readSurveyRows(f.zhtj, SurveyKind::Maritime).isEmpty());
    QVERIFY(!reports::readSurveyYear(f.zhtj, "2007")[0].ifhs);
    // The save treats the null-kind row as local, so it updates that row instead of refusing it as
    // the other kind. The count stays 1.
    QCOMPARE(reports::saveSurveyRow(f.zhtj, row(SurveyKind::Local, "2007", "N", 5)),
             reports::SurveySave::Updated);
    QCOMPARE(reports::readSurveyRows(f.zhtj, SurveyKind::Local)[0][SurveyField::lxsyh],
             QVariant(5.0));
    QCOMPARE(f.count(), 1);
}

QTEST_GUILESS_MAIN(TestSurveyStore)
#include "tst_surveystore.moc"
