// The checks of a typed survey row: each rule with its message and field, the bounds that
// pass, text pasted past the key filters, and the conversion into stored values.
#include "reports/surveyrow.h"

#include <QtTest>

using reports::SurveyField;
using reports::SurveyKind;

namespace {

// A row that passes in both kinds.
reports::SurveyForm goodForm() {
    // The sixteen texts are placed by field index: the first three are nf, tbdw and jgdm, and the
    // nine from the fourth on are the counts from lxsyh to njftrje. storedValues reads the twelfth
    // text, "12.5", back as njftrje.
    reports::SurveyForm f;
    f.texts = {
        "2007", "长江航务管理局", "12345678", "1",    "5",    "3",           "0", "4", "4", "365",
        "2",    "12.5",           "张三",     "李四", "王五", "027-82888888"};
    return f;
}

// Maps a column name back to its field by trying columnOf on every index in turn. A data row that
// misspells a column stops the whole run through qFatal, so it never edits the wrong field without
// notice.
SurveyField fieldNamed(const QString& column) {
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        if (reports::columnOf(SurveyField(i)) == column)
            return SurveyField(i);
    qFatal("no field %s", qPrintable(column));
}

// Repeats one CJK character count times. The length bounds below are therefore probed with
// multi-byte text, for example 50 passing and 51 failing for tbdw.
QString chinese(int count) {
    return QString(count, QChar(u'航'));
}

} // namespace

// Each _data slot fills the table that the slot of the same name then runs once per row.
class TestSurveyRow : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void storedValues();
    void numberText_data();
    void numberText();
};

// The tag becomes SurveyKind(tag) in checks(). The paired rows "local code empty" and "maritime
// code empty" show that only kind 2 requires jgdm.
void TestSurveyRow::checks_data() {
    QTest::addColumn<int>("tag");
    // Changes to the good row: column, text, column, text ...
    QTest::addColumn<QStringList>("changes");
    // The expected message and field; an empty message when the row passes.
    QTest::addColumn<QString>("message");
    // This is compared against columnOf(refusal->field), so it uses the column spelling rather
    // than the enum name.
    QTest::addColumn<QString>("field");
    // These messages are shared by many rows, so every rule is checked against the same text.
    const QString badYear = QStringLiteral("年份填写有错，请重新填写");
    const QString noCount = QStringLiteral("您没有填写数量");
    const QString badCount = QStringLiteral("您数量填写有误，请重新填写");
    QTest::newRow("good local") << 1 << QStringList() << ""
                                << "";
    QTest::newRow("good maritime") << 2 << QStringList() << ""
                                   << "";
    // Two blanks count as empty, so the year is trimmed before the emptiness rule and gets its own
    // message rather than badYear.
    QTest::newRow("year empty") << 1 << QStringList{"nf", "  "} << "年份不可为空"
                                << "nf";
    // Together with the passing 1000 and " 3000 ", these rows pin the accepted years to 1000
    // through 3000 after trimming. "0999" is refused even though it has four characters.
    QTest::newRow("year 2") << 1 << QStringList{"nf", "2"} << badYear << "nf";
    QTest::newRow("year 299") << 1 << QStringList{"nf", "299"} << badYear << "nf";
    QTest::newRow("year 0999") << 1 << QStringList{"nf", "0999"} << badYear << "nf";
    QTest::newRow("year 3001") << 1 << QStringList{"nf", "3001"} << badYear << "nf";
    QTest::newRow("year 1000") << 1 << QStringList{"nf", "1000"} << ""
                               << "";
    QTest::newRow("year 3000") << 1 << QStringList{"nf", " 3000 "} << ""
                               << "";
    // Only ASCII digits are accepted. Text pasted past the key filter, such as a letter or
    // full-width digits, is refused with badYear.
    QTest::newRow("year pasted letter") << 1 << QStringList{"nf", "20a7"} << badYear << "nf";
    QTest::newRow("year full-width digits")
        << 1 << QStringList{"nf", "２００７"} << badYear << "nf";
    QTest::newRow("unit empty") << 1 << QStringList{"tbdw", ""} << "填报单位不可为空"
                                << "tbdw";
    QTest::newRow("local code empty") << 1 << QStringList{"jgdm", ""} << ""
                                      << "";
    QTest::newRow("maritime code empty") << 2 << QStringList{"jgdm", " "} << "机构代码不可为空"
                                         << "jgdm";
    // Both lxsnh and jxsyh are empty, and the refusal names lxsnh, the earlier one in field order.
    QTest::newRow("first empty count named first")
        << 1 << QStringList{"lxsnh", "", "jxsyh", ""} << noCount << "lxsnh";
    QTest::newRow("grade IV empty") << 1 << QStringList{"lxsnhsjys", ""} << noCount << "lxsnhsjys";
    // A part may equal its whole, so lxsnhsjys ≤ lxsnh passes. The next row shows that lxsyh is
    // never compared with lxsnh.
    QTest::newRow("continuous part equals whole")
        << 1 << QStringList{"lxsnh", "7", "lxsnhsjys", "7"} << ""
        << "";
    QTest::newRow("continuous part above whole")
        << 1 << QStringList{"lxsnh", "7", "lxsnhsjys", "8"} << badCount << "lxsnhsjys";
    QTest::newRow("coast above inland")
        << 1 << QStringList{"lxsyh", "9", "lxsnh", "1", "lxsnhsjys", "0"} << ""
        << "";
    // The texts compare as the numbers 10 and 9, so the part 9 stays below its whole. Compared as
    // text, "9" would sort above "010".
    QTest::newRow("leading zeros compared as numbers")
        << 1 << QStringList{"lxsnh", "010", "lxsnhsjys", "9"} << ""
        << "";
    QTest::newRow("intermittent part above whole")
        << 1 << QStringList{"jxsnh", "4", "jxsnhsjys", "5"} << badCount << "jxsnhsjys";
    // The part and its whole are compared as 32-bit integers: a larger one cannot be compared.
    QTest::newRow("compared counts at the 32-bit limit")
        << 1 << QStringList{"jxsnh", "2147483647", "jxsnhsjys", "0002147483647"} << ""
        << "";
    // 2147483648 is one past the largest 32-bit int. The whole itself is refused, named as jxsnh,
    // even though its part 4 is small.
    QTest::newRow("whole past 32 bits")
        << 1 << QStringList{"jxsnh", "2147483648", "jxsnhsjys", "4"} << badCount << "jxsnh";
    // 3000000000 does not fit in 32 bits, so the part is refused by name while its whole 5 is
    // valid.
    QTest::newRow("part past 32 bits")
        << 1 << QStringList{"lxsnh", "5", "lxsnhsjys", "3000000000"} << badCount << "lxsnhsjys";
    // When both sides are too large, the whole is named because it is checked first.
    QTest::newRow("both past 32 bits, whole named first")
        << 1 << QStringList{"lxsnh", "99999999999", "lxsnhsjys", "3000000000"} << badCount
        << "lxsnh";
    // lxsyh, jxsyh and gcrysl are not part of any part-and-whole pair, so 11-digit values pass as
    // long as the stored double holds them exactly.
    QTest::newRow("counts compared with nothing past 32 bits pass")
        << 1 << QStringList{"lxsyh", "99999999999", "jxsyh", "3000000000", "gcrysl", "99999999999"}
        << ""
        << "";
    // Counts the stored double keeps exactly: 15 significant digits, finite, not vanishing.
    QTest::newRow("count of 16 digits")
        << 1 << QStringList{"lxsnh", "1234567890123456"} << badCount << "lxsnh";
    // Leading zeros are not significant digits. 000123456789012345 has 15 digits after them and
    // passes, while the 16 digits above fail.
    QTest::newRow("count of 15 digits after zeros")
        << 1 << QStringList{"lxsyh", "000123456789012345"} << ""
        << "";
    // A 1 followed by 400 zeros overflows a double to infinity and is refused as badCount.
    QTest::newRow("count beyond any double")
        << 1 << QStringList{"gcrysl", "1" + QString(400, u'0')} << badCount << "gcrysl";
    // This value is nonzero as text but underflows to 0 as a double, so it is refused rather than
    // stored as zero.
    QTest::newRow("funds vanishing")
        << 1 << QStringList{"njftrje", "0." + QString(400, u'0') + "1"} << badCount << "njftrje";
    // Trailing zeros after the point add no significant digits, so the value reads as 1.5 and
    // passes.
    QTest::newRow("funds with trailing zeros")
        << 1 << QStringList{"njftrje", "1.50000000000000000000"} << ""
        << "";
    QTest::newRow("pasted letter in a count")
        << 1 << QStringList{"lxsnh", "5a"} << badCount << "lxsnh";
    // The pasted texts "-3" and "2.5" in the count fields show that counts take only unsigned
    // whole numbers. njftrje is the field that accepts a point.
    QTest::newRow("pasted negative count")
        << 1 << QStringList{"gcrysl", "-3"} << badCount << "gcrysl";
    QTest::newRow("pasted decimal count")
        << 1 << QStringList{"gcjlsbsl", "2.5"} << badCount << "gcjlsbsl";
    QTest::newRow("workload empty") << 1 << QStringList{"gcrysl", ""} << noCount << "gcrysl";
    QTest::newRow("funds empty") << 1 << QStringList{"njftrje", ""} << noCount << "njftrje";
    // njftrje accepts at most one point. "12." with a trailing point passes, but a lone "." has no
    // digits and fails.
    QTest::newRow("funds two points")
        << 1 << QStringList{"njftrje", "1.2.3"} << badCount << "njftrje";
    QTest::newRow("funds point only") << 1 << QStringList{"njftrje", "."} << badCount << "njftrje";
    QTest::newRow("funds trailing point") << 1 << QStringList{"njftrje", "12."} << ""
                                          << "";
    QTest::newRow("unit 50 Chinese") << 1 << QStringList{"tbdw", chinese(50)} << ""
                                     << "";
    QTest::newRow("unit 51 Chinese") << 1 << QStringList{"tbdw", chinese(51)} << "填报单位填写过长"
                                     << "tbdw";
    QTest::newRow("unit quotes") << 1 << QStringList{"tbdw", "O'Brien \"江\" 局"} << ""
                                 << "";
    // The jgdm bound accepts four CJK characters but refuses nine ASCII digits.
    QTest::newRow("code 4 Chinese") << 2 << QStringList{"jgdm", chinese(4)} << ""
                                    << "";
    QTest::newRow("code 9 digits") << 2 << QStringList{"jgdm", "123456789"} << "机构代码填写过长"
                                   << "jgdm";
    // dwfzr, tjfzr and tbr each accept 10 characters and refuse 11, each with a message naming its
    // field.
    QTest::newRow("head 10 Chinese") << 1 << QStringList{"dwfzr", chinese(10)} << ""
                                     << "";
    QTest::newRow("head 11 Chinese")
        << 1 << QStringList{"dwfzr", chinese(11)} << "单位负责人填写过长"
        << "dwfzr";
    QTest::newRow("statistics head 11 Chinese")
        << 1 << QStringList{"tjfzr", chinese(11)} << "统计负责人填写过长"
        << "tjfzr";
    QTest::newRow("filler 11 Chinese") << 1 << QStringList{"tbr", chinese(11)} << "填表人填写过长"
                                       << "tbr";
    // The three person fields and lxdh may all be empty at once. Only their lengths and characters
    // are checked.
    QTest::newRow("persons empty")
        << 1 << QStringList{"dwfzr", "", "tjfzr", "", "tbr", "", "lxdh", ""} << ""
        << "";
    // lxdh accepts 15 characters and refuses 16. Letters are refused with a message of their own.
    QTest::newRow("telephone 15") << 1 << QStringList{"lxdh", "0123-5678901234"} << ""
                                  << "";
    QTest::newRow("telephone 16") << 1 << QStringList{"lxdh", "0123-56789012345"}
                                  << "联系电话填写过长"
                                  << "lxdh";
    QTest::newRow("telephone pasted letters")
        << 1 << QStringList{"lxdh", "027-abc"} << "联系电话填写有误，请重新填写"
        << "lxdh";
    // Texts hold neither control characters nor characters that stand for no text, as
    // section names; blanks around a text are trimmed before.
    const QString control = QStringLiteral("填报单位不能含有控制字符");
    const QString invalid = QStringLiteral("填报单位不能含有无效字符");
    // Each message starts with the name of the field, so tbdw, jgdm, dwfzr, tjfzr and tbr get
    // different texts for the same rule.
    QTest::newRow("unit NUL") << 1 << QStringList{"tbdw", QString(QChar(0))} << control << "tbdw";
    QTest::newRow("unit tab inside") << 1 << QStringList{"tbdw", "长江\t局"} << control << "tbdw";
    // A tab and a newline at the ends are trimmed away before the check, while the same tab inside
    // the text is refused.
    QTest::newRow("unit tab around") << 1 << QStringList{"tbdw", "\t长江局\n"} << ""
                                     << "";
    // DEL (U+007F) counts as a control character, just like the C0 range.
    QTest::newRow("unit delete") << 1 << QStringList{"tbdw", "长江\u007f"} << control << "tbdw";
    // Noncharacters (U+FFFF, U+FFFE, U+FDD0) and the replacement character U+FFFD share the
    // "invalid" message, not the control one.
    QTest::newRow("unit U+FFFF") << 1 << QStringList{"tbdw", "长江\uffff"} << invalid << "tbdw";
    QTest::newRow("unit U+FFFE") << 1 << QStringList{"tbdw", "\ufffe"} << invalid << "tbdw";
    QTest::newRow("unit U+FDD0") << 1 << QStringList{"tbdw", "局\ufdd0"} << invalid << "tbdw";
    QTest::newRow("unit replacement character")
        << 1 << QStringList{"tbdw", "长\ufffd江"} << invalid << "tbdw";
    // The check works on whole code points. A plane-1 noncharacter and a lone high surrogate are
    // refused, while a valid plane-1 character, made of a surrogate pair, passes.
    QTest::newRow("unit noncharacter of plane 1")
        << 1 << QStringList{"tbdw", QString::fromUcs4(U"局\U0001FFFF")} << invalid << "tbdw";
    QTest::newRow("unit half a surrogate pair")
        << 1 << QStringList{"tbdw", QString(QChar(0xd83d)) + "局"} << invalid << "tbdw";
    QTest::newRow("unit character of plane 1")
        << 1 << QStringList{"tbdw", QString::fromUcs4(U"局\U0001F6A2")} << ""
        << "";
    // A zero-width joiner is neither a control character nor a noncharacter, so it passes.
    QTest::newRow("unit zero-width joiner") << 1 << QStringList{"tbdw", "长\u200d江"} << ""
                                            << "";
    QTest::newRow("code escape") << 2 << QStringList{"jgdm", "12\u001b"}
                                 << "机构代码不能含有控制字符"
                                 << "jgdm";
    QTest::newRow("head U+FFFF") << 1 << QStringList{"dwfzr", "\uffff"}
                                 << "单位负责人不能含有无效字符"
                                 << "dwfzr";
    QTest::newRow("statistics head NUL")
        << 1 << QStringList{"tjfzr", "张" + QString(QChar(0))} << "统计负责人不能含有控制字符"
        << "tjfzr";
    QTest::newRow("filler bell") << 1 << QStringList{"tbr", "李\u0007"} << "填表人不能含有控制字符"
                                 << "tbr";
    // The counts are checked before the lengths.
    QTest::newRow("order: counts before lengths")
        << 1 << QStringList{"tbdw", chinese(51), "gcrysl", ""} << noCount << "gcrysl";
}

void TestSurveyRow::checks() {
    QFETCH(int, tag);
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    QFETCH(QString, field);
    reports::SurveyForm form = goodForm();
    // Edits are applied in pairs. A trailing column with no text is ignored, because i + 1 must
    // still be inside the list.
    for (qsizetype i = 0; i + 1 < changes.size(); i += 2)
        form[fieldNamed(changes[i])] = changes[i + 1];
    // The refusal is empty when the form passes. Otherwise it holds the first failing rule's
    // message and field.
    const auto refusal = reports::checkSurveyForm(form, SurveyKind(tag));
    if (message.isEmpty()) {
        // If a row meant to pass is refused, the unexpected message is printed to make the failure
        // easy to read.
        QVERIFY2(!refusal, qPrintable(refusal ? refusal->message : QString()));
        return;
    }
    QVERIFY(refusal);
    QCOMPARE(refusal->message, message);
    QCOMPARE(reports::columnOf(refusal->field), field);
}

// The conversion trims tbdw but keeps its inner blank. "007" becomes 7.0, whose text is "7". An
// empty dwfzr stays an empty string. The kind sets ifhs, true only for Maritime, and ifYS is set
// on a new row.
void TestSurveyRow::storedValues() {
    reports::SurveyForm form = goodForm();
    form[SurveyField::tbdw] = QStringLiteral("  长江 局  ");
    form[SurveyField::lxsnh] = QStringLiteral("007");
    form[SurveyField::dwfzr] = QString();
    const reports::SurveyRow row = reports::surveyRowOf(form, SurveyKind::Maritime);
    QCOMPARE(row[SurveyField::tbdw], QVariant(QStringLiteral("长江 局")));
    QCOMPARE(row[SurveyField::lxsnh], QVariant(7.0));
    QCOMPARE(row[SurveyField::njftrje], QVariant(12.5));
    QCOMPARE(row[SurveyField::dwfzr], QVariant(QString()));
    QCOMPARE(row.text(SurveyField::lxsnh), QStringLiteral("7"));
    QVERIFY(row.ifhs);
    QVERIFY(row.ifYS);
    QVERIFY(!reports::surveyRowOf(form, SurveyKind::Local).ifhs);
}

void TestSurveyRow::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("decimal") << 12.5 << "12.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("small, no exponent") << 0.0001 << "0.0001";
}

void TestSurveyRow::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(reports::numberText(value), text);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSurveyRow)
#include "tst_surveyrow.moc"
