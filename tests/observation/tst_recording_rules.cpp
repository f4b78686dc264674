// Task rules, the setup checks in their order, the overlap check and the digit rules of the
// code boxes, without windows.
#include "observation/entrycodes.h"
#include "observation/overlapcheck.h"
#include "observation/sectioninfo.h"
#include "observation/sectionname.h"
#include "observation/tasksetup.h"

#include "platform/database.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace observation;

namespace {
// Builds a stored task row in the brace order of TaskRow: the window's start date and slot, its
// end date and slot, then the day count.
TaskRow task(const QString& start, int startSlot, const QString& end, int endSlot, int days) {
    return {{start, startSlot, end, endSlot}, days};
}

// Every field valid; each row of the validation table spoils some of them.
SetupForm validForm() {
    // Against kNow (2007-03-31 10:30) the start 2007-03-20 at slot index 8 (slot 9) lies in the
    // past, and 24 hours from it end on 2007-03-21, still inside March, so the untouched form
    // passes every check.
    SetupForm f;
    f.name = QStringLiteral("甲断面");
    f.typeIndex = 0;
    f.width = QStringLiteral("120.5");
    f.channelLength = QStringLiteral("3000");
    f.unit = QStringLiteral("某某海事局");
    f.unitHead = QStringLiteral("张三");
    f.statisticsHead = QStringLiteral("李四");
    f.observer = QStringLiteral("王五");
    f.telephone = QStringLiteral("027-8888888");
    f.startDate = QDate(2007, 3, 20);
    f.slotIndex = 8;
    f.hours = QStringLiteral("24");
    return f;
}

using Spoil = std::function<void(SetupForm&)>;
// The clock every validation row is judged against: the last day of March at 10:30, so 2007-04-01
// already counts as a future date.
const QDateTime kNow(QDate(2007, 3, 31), QTime(10, 30));
} // namespace

// Registers Spoil with the meta-type system so a QTest column can carry one form-changing function
// per row; the macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Spoil)

class TstRecordingRules : public QObject {
    Q_OBJECT
private slots:
    // Each *_data slot fills the table of rows that QTest then runs the matching test slot
    // against, once per row.
    void taskEnd_data();
    void taskEnd();
    void validation_data();
    void validation();
    void sectionNameRule_data();
    void sectionNameRule();
    void overlap_data();
    void overlap();
    void overlapShowsItsMessage();
    void shipTypeDigits_data();
    void shipTypeDigits();
    void keySuffix();
    void observerNames_data();
    void observerNames();
};

void TstRecordingRules::taskEnd_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<int>("endSlot");
    QTest::addColumn<int>("days");
    // Verdicts go into int columns, so each enum value is turned into an int here and back in
    // taskEnd.
    const int ok = PlannedTask::Accepted;
    const int nextMonth = PlannedTask::IntoNextMonth;
    const int notWhole = PlannedTask::NotWholeDays;
    // A task from slot 1 ends at slot 24 of the same day; from any later slot s it ends at slot s
    // - 1 of the next day, one day further for each further 24 hours.
    QTest::newRow("slot 1, 24 h") << QDate(2007, 3, 5) << 1 << "24" << ok << "2007-03-05" << 24
                                  << 1;
    QTest::newRow("slot 1, 48 h") << QDate(2007, 3, 5) << 1 << "48" << ok << "2007-03-06" << 24
                                  << 2;
    // Slot 9 with 24 hours: 2007-03-05 slot 9 to 2007-03-06 slot 8, one day; with 48 hours the end
    // moves to 2007-03-07 slot 8 and two days.
    QTest::newRow("slot 9, 24 h") << QDate(2007, 3, 5) << 9 << "24" << ok << "2007-03-06" << 8 << 1;
    QTest::newRow("slot 9, 48 h") << QDate(2007, 3, 5) << 9 << "48" << ok << "2007-03-07" << 8 << 2;
    QTest::newRow("last day, slot 1")
        << QDate(2007, 3, 31) << 1 << "24" << ok << "2007-03-31" << 24 << 1;
    // Slot 2 on March 31 ends 2007-04-01 slot 1; the verdict is IntoNextMonth, and the end is
    // still worked out, as taskEnd checks it.
    QTest::newRow("last day, slot 2")
        << QDate(2007, 3, 31) << 2 << "24" << nextMonth << "2007-04-01" << 1 << 1;
    // 2008 is a leap year, so 48 hours from February 28 slot 1 end on February 29 slot 24 and stay
    // in the month.
    QTest::newRow("leap day") << QDate(2008, 2, 28) << 1 << "48" << ok << "2008-02-29" << 24 << 2;
    // Zero, 36, negative and non-numeric hours are all NotWholeDays; the remaining columns of
    // these rows are never compared.
    QTest::newRow("0 hours") << QDate(2007, 3, 5) << 9 << "0" << notWhole << "" << 0 << 0;
    QTest::newRow("36 hours") << QDate(2007, 3, 5) << 9 << "36" << notWhole << "" << 0 << 0;
    QTest::newRow("-24 hours") << QDate(2007, 3, 5) << 9 << "-24" << notWhole << "" << 0 << 0;
    QTest::newRow("no number") << QDate(2007, 3, 5) << 9 << "2x" << notWhole << "" << 0 << 0;
}

void TstRecordingRules::taskEnd() {
    QFETCH(QDate, start);
    QFETCH(int, slot);
    QFETCH(QString, hours);
    QFETCH(int, verdict);
    QFETCH(QString, endDate);
    QFETCH(int, endSlot);
    QFETCH(int, days);
    // The hours go in as the raw text of the field, which is how "2x" reaches the plan at all.
    const PlannedTask plan = planTask(start, slot, hours);
    QCOMPARE(int(plan.verdict), verdict);
    if (verdict == PlannedTask::NotWholeDays)
        return;
    // The window holds its dates as text in the form of the endDate column, "2007-03-05", so the
    // start is compared through dateText.
    QCOMPARE(plan.window.startDate, dateText(start));
    QCOMPARE(plan.window.startSlot, slot);
    QCOMPARE(plan.window.endDate, endDate);
    QCOMPARE(plan.window.endSlot, endSlot);
    QCOMPARE(plan.days, days);
}

void TstRecordingRules::validation_data() {
    QTest::addColumn<Spoil>("spoil");
    // Field -1 means the row must pass; an empty message means only the field is checked.
    QTest::addColumn<int>("field"); // -1: accepted
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, Spoil spoil, int field, const char* message) {
        QTest::newRow(name) << spoil << field << QString::fromUtf8(message);
    };
    const int ok = -1;
    // SetupField values are stored as ints so the column holds a plain type.
    const auto F = [](SetupField f) { return int(f); };
    // Ten copies of U+4E2D: ten such characters are the most the observer field takes, and eleven
    // are refused.
    const QString tenChinese = QString(10, QChar(0x4E2D));
    row(
        "valid", [](SetupForm&) {}, ok, "");
    row(
        "width not a number", [](SetupForm& f) { f.width = "12a"; }, F(SetupField::Width),
        "断面宽度请填写数字！");
    // A width of blanks passes, so only a width that is filled in has to be a number.
    row(
        "blank width", [](SetupForm& f) { f.width = "  "; }, ok, "");
    // With type index 2 neither width nor channel length is checked, so even letters pass.
    row(
        "coastal skips width",
        [](SetupForm& f) {
            f.typeIndex = 2;
            f.width = "x";
            f.channelLength = "y";
        },
        ok, "");
    row(
        "channel not a number", [](SetupForm& f) { f.channelLength = "1..2"; },
        F(SetupField::ChannelLength), "断面航道里程请填写数字！");
    // An empty duration gets a different message from a duration of 0, so the empty field is
    // refused by its own check.
    row(
        "empty duration", [](SetupForm& f) { f.hours = ""; }, F(SetupField::Duration),
        "本次观测延续时间必须为24的整数倍");
    // With both fields bad, the width is reported, which shows that width is checked before
    // duration.
    row(
        "width before duration",
        [](SetupForm& f) {
            f.hours = "";
            f.width = "w";
        },
        F(SetupField::Width), "断面宽度请填写数字！");
    // Limits by these rows: 100 bytes for the name and the unit, 20 for each head.
    row(
        "name 101 bytes", [](SetupForm& f) { f.name = QString(101, 'a'); }, F(SetupField::Name),
        "观测断面名称过长");
    row(
        "unit 101 bytes", [](SetupForm& f) { f.unit = QString(101, 'a'); }, F(SetupField::Unit),
        "填报单位名称过长");
    row(
        "head of unit 21 bytes", [](SetupForm& f) { f.unitHead = QString(21, 'a'); },
        F(SetupField::UnitHead), "单位负责人名称过长");
    row(
        "head of statistics 21 bytes", [](SetupForm& f) { f.statisticsHead = QString(21, 'a'); },
        F(SetupField::StatisticsHead), "统计负责人名称过长");
    row(
        "observer ten Chinese", [tenChinese](SetupForm& f) { f.observer = tenChinese; }, ok, "");
    row(
        "observer ten Chinese, blanks",
        [tenChinese](SetupForm& f) { f.observer = " " + tenChinese + " "; }, ok, "");
    row(
        "observer eleven Chinese", [tenChinese](SetupForm& f) { f.observer = tenChinese + "中"; },
        F(SetupField::Observer), "观测人名称过长");
    // By these rows, a telephone of 51 bytes or more is too long, one of 16 to 50 or under 6 bytes
    // is refused with the other message, and 6 to 15 bytes pass.
    row(
        "telephone 51 bytes", [](SetupForm& f) { f.telephone = QString(51, '1'); },
        F(SetupField::Telephone), "联系电话过长");
    row(
        "telephone 50 bytes", [](SetupForm& f) { f.telephone = QString(50, '1'); },
        F(SetupField::Telephone), "填报电话有问题，请重新检查");
    row(
        "telephone 16 bytes", [](SetupForm& f) { f.telephone = QString(16, '1'); },
        F(SetupField::Telephone), "填报电话有问题，请重新检查");
    row(
        "telephone 5 bytes", [](SetupForm& f) { f.telephone = "12345"; }, F(SetupField::Telephone),
        "填报电话有问题，请重新检查");
    row(
        "telephone 6 bytes", [](SetupForm& f) { f.telephone = "123456"; }, ok, "");
    // Pasted past the key filter: refused as the survey window and the header editor do.
    row(
        "telephone pasted letters", [](SetupForm& f) { f.telephone = "ab 12345 6x"; },
        F(SetupField::Telephone), "填报电话有问题，请重新检查");
    // An inner blank is refused, while blanks around the number are not (see the row with dashes).
    row(
        "telephone inner blank", [](SetupForm& f) { f.telephone = "027 8288888"; },
        F(SetupField::Telephone), "填报电话有问题，请重新检查");
    row(
        "telephone full-width digits", [](SetupForm& f) { f.telephone = "０２７８２８８"; },
        F(SetupField::Telephone), "填报电话有问题，请重新检查");
    row(
        "telephone digits and dashes, blanks around",
        [](SetupForm& f) { f.telephone = " 027-8288-88 "; }, ok, "");
    row(
        "no type", [](SetupForm& f) { f.typeIndex = -1; }, F(SetupField::Type), "观测类型不能为空");
    // The observer's length is checked before the missing type.
    row(
        "observer too long before no type",
        [tenChinese](SetupForm& f) {
            f.typeIndex = -1;
            f.observer = tenChinese + "中";
        },
        F(SetupField::Observer), "观测人名称过长");
    // A name of one blank counts as no name, so the name is trimmed before the empty check.
    row(
        "no name", [](SetupForm& f) { f.name = " "; }, F(SetupField::Name), "观测断面名称不能为空");
    row(
        "no unit", [](SetupForm& f) { f.unit = ""; }, F(SetupField::Unit), "填报单位不能为空");
    row(
        "no head of unit", [](SetupForm& f) { f.unitHead = ""; }, F(SetupField::UnitHead),
        "单位负责人不能为空");
    row(
        "no head of statistics", [](SetupForm& f) { f.statisticsHead = ""; },
        F(SetupField::StatisticsHead), "统计负责人不能为空");
    row(
        "no observer", [](SetupForm& f) { f.observer = ""; }, F(SetupField::Observer),
        "填报人不能为空");
    row(
        "no slot", [](SetupForm& f) { f.slotIndex = -1; }, F(SetupField::Slot), "观测时段不能为空");
    row(
        "tomorrow",
        [](SetupForm& f) {
            // April 1 is after kNow's date, so even slot index 0 is refused, and the refusal
            // points at the slot field.
            f.startDate = QDate(2007, 4, 1);
            f.slotIndex = 0;
        },
        F(SetupField::Slot), "起始时间日期不能大于当前日期");
    row(
        "today, next hour",
        [](SetupForm& f) {
            // Index 11 is slot 12, which starts at 11:00, after kNow's 10:30; hours "0" still
            // yields the date message, so the start time is checked before the duration.
            f.startDate = QDate(2007, 3, 31);
            f.slotIndex = 11;
            f.hours = "0";
        },
        F(SetupField::Slot), "起始时间日期不能大于当前日期");
    row(
        "duration 0", [](SetupForm& f) { f.hours = "0"; }, F(SetupField::Duration),
        "观测的延续时间必须为24小时的整数倍");
    row(
        "duration 36", [](SetupForm& f) { f.hours = "36"; }, F(SetupField::Duration),
        "观测的延续时间必须为24小时的整数倍");
    row(
        "duration -24", [](SetupForm& f) { f.hours = "-24"; }, F(SetupField::Duration),
        "观测的延续时间必须为24小时的整数倍");
    row(
        "last day, slot 1",
        [](SetupForm& f) {
            // Slot 1 on March 31 ends at slot 24 the same day, so the task stays in March.
            f.startDate = QDate(2007, 3, 31);
            f.slotIndex = 0;
        },
        ok, "");
    row(
        "last day, slot 2",
        [](SetupForm& f) {
            f.startDate = QDate(2007, 3, 31);
            f.slotIndex = 1;
        },
        F(SetupField::Duration), "观测任务不能延续到下个月，请重新填写延续时间");
    row(
        "48 h into next month",
        [](SetupForm& f) {
            // Slot 2 on March 30 with 48 hours ends at 2007-04-01 slot 1, one slot into April.
            f.startDate = QDate(2007, 3, 30);
            f.slotIndex = 1;
            f.hours = "48";
        },
        F(SetupField::Duration), "观测任务不能延续到下个月，请重新填写延续时间");
    row(
        "name with slash", [](SetupForm& f) { f.name = "a/b"; }, F(SetupField::Name), nullptr);
    row(
        "name with semicolon", [](SetupForm& f) { f.name = "a;b"; }, F(SetupField::Name), nullptr);
    // The setup keeps to the one name rule of every section name.
    row(
        "name with two dots", [](SetupForm& f) { f.name = "a..b"; }, F(SetupField::Name),
        "观测断面名称不能含有“..”");
    row(
        "name the file system cannot hold",
        [](SetupForm& f) {
            // Sixty characters outside GBK: sixty bytes in the name count, but four bytes each in
            // the file name, so the name is refused as a file name and not as too long.
            f.name = QString::fromUcs4(std::u32string(60, U'\U0001F6A2').data(), 60);
        },
        F(SetupField::Name), "观测断面名称过长，无法用作数据文件名");
    // The summary database is never a section, whatever the letter case.
    const char* summary = "“zhtj”是汇总数据库的名称，不能用作观测断面名称，请重新填写";
    row(
        "zhtj", [](SetupForm& f) { f.name = "zhtj"; }, F(SetupField::Name), summary);
    row(
        "ZhTj with blanks", [](SetupForm& f) { f.name = " ZhTj "; }, F(SetupField::Name), summary);
    row(
        "zhtj2 is a section", [](SetupForm& f) { f.name = "zhtj2"; }, ok, "");
}

// Each row starts from the valid form, applies its spoil and validates against the fixed kNow.
void TstRecordingRules::validation() {
    QFETCH(Spoil, spoil);
    QFETCH(int, field);
    QFETCH(QString, message);
    SetupForm form = validForm();
    spoil(form);
    const std::optional<SetupRefusal> refusal = validateSetup(form, kNow);
    if (field < 0) {
        // When a row that should pass is refused, the refusal's message is printed with the
        // failure.
        QVERIFY2(!refusal, qPrintable(refusal ? refusal->message : QString()));
        return;
    }
    QVERIFY(refusal);
    QCOMPARE(int(refusal->field), field);
    if (!message.isEmpty())
        QCOMPARE(refusal->message, message);
}

// The one rule for section names, shared by the setup, the rename and received sections.
void TstRecordingRules::sectionNameRule_data() {
    QTest::addColumn<QString>("name");
    // A fault is compared whole, so each refused row names the exact message.
    QTest::addColumn<QString>("fault"); // empty when the name is a section name
    const QString characters = QStringLiteral("观测断面名称不能含有 \\ / : * ? \" < > | ; 等字符");
    const QString control = QStringLiteral("观测断面名称不能含有控制字符");
    const QString tooLong = QStringLiteral("观测断面名称过长");
    const QString noFile = QStringLiteral("观测断面名称过长，无法用作数据文件名");

    QTest::newRow("Chinese") << QStringLiteral("长江 二号") << QString();
    QTest::newRow("quote and parentheses") << "O'Brien (1)" << QString();
    QTest::newRow("zhtj2") << "zhtj2" << QString();
    QTest::newRow("one dot inside") << "a.b" << QString();
    // Each of these Chinese characters counts two bytes: 50 make 100 bytes and pass, 51 make 102
    // and are too long.
    QTest::newRow("50 Chinese characters, 100 bytes") << QString(50, QChar(0x6c5f)) << QString();
    QTest::newRow("100 ASCII bytes") << QString(100, 'a') << QString();
    QTest::newRow("empty") << "" << QStringLiteral("观测断面名称不能为空");
    QTest::newRow("blank before") << " a" << QStringLiteral("观测断面名称前后不能有空格");
    QTest::newRow("blank after") << "a " << QStringLiteral("观测断面名称前后不能有空格");
    QTest::newRow("51 Chinese characters") << QString(51, QChar(0x6c5f)) << tooLong;
    QTest::newRow("247 characters") << QString(247, 'x') << tooLong;
    // Outside GBK a character counts one byte there, but four in the file name.
    QTest::newRow("60 characters beyond GBK")
        << QString::fromUcs4(std::u32string(60, U'\U0001F6A2').data(), 60) << noFile;
    QTest::newRow("asterisk and quote") << QStringLiteral("断面*\"1") << characters;
    // One row per forbidden character, each placed between two letters, all giving the same
    // message.
    for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|", ";"})
        QTest::newRow(qPrintable(QStringLiteral("character %1").arg(c)))
            << QStringLiteral("a%1b").arg(QString::fromLatin1(c)) << characters;
    QTest::newRow("tab") << "a\tb" << control;
    QTest::newRow("escape") << QStringLiteral("a\u001bb") << control;
    QTest::newRow("delete") << QStringLiteral("a\u007fb") << control;
    // Characters that stand for no text, as in every text of the program.
    const QString invalid = QStringLiteral("观测断面名称不能含有无效字符");
    // Noncharacters and the replacement character are refused as invalid, not as control
    // characters.
    QTest::newRow("U+FFFF") << QStringLiteral("a\uffffb") << invalid;
    QTest::newRow("U+FDD0") << QStringLiteral("\ufdd0江") << invalid;
    QTest::newRow("replacement character") << QStringLiteral("江\ufffd") << invalid;
    // ".." also starts with a dot, yet gets the two-dots message, so the two-dots check comes
    // before the leading-dot check.
    QTest::newRow("two dots") << ".." << QStringLiteral("观测断面名称不能含有“..”");
    QTest::newRow("two dots inside") << "a..b" << QStringLiteral("观测断面名称不能含有“..”");
    QTest::newRow("hidden") << ".a" << QStringLiteral("观测断面名称不能以“.”开头");
    QTest::newRow("summary") << "zhtj" << kSummaryNameMessage;
    QTest::newRow("summary in capitals") << "ZhTj" << kSummaryNameMessage;
    // Invisible characters alone look like no name at all.
    const QString empty = QStringLiteral("观测断面名称不能为空");
    // Zero-width spaces and byte-order marks alone count as blank; inside a name (see below) they
    // are refused as characters GBK cannot hold.
    QTest::newRow("zero-width space") << QStringLiteral("\u200b") << empty;
    QTest::newRow("byte-order mark") << QStringLiteral("\ufeff") << empty;
    QTest::newRow("invisible and blank") << QStringLiteral("\u200b \ufeff\u200b") << empty;
    // The exchange manifest is GBK: a name it cannot write would arrive as "?".
    QTest::newRow("CJK extension A")
        << QStringLiteral("\u48ba口断面")
        << QStringLiteral(
               "观测断面名称中的字符“\u48ba”（U+48BA）无法用GBK编码保存，请改用其他字符");
    QTest::newRow("Hangul") << QStringLiteral("한강")
                            << QStringLiteral(
                                   "观测断面名称中的字符“한”（U+D55C）无法用GBK编码保存，"
                                   "请改用其他字符");
    QTest::newRow("zero-width space inside")
        << QStringLiteral("长\u200b江")
        << QStringLiteral(
               "观测断面名称中的字符“\u200b”（U+200B）无法用GBK编码保存，请改用其他字符");
    // A single character beyond the basic plane gets the GBK message, while sixty of them in
    // validation get the file-name message, so the file-name length is checked before GBK.
    QTest::newRow("beyond the basic plane")
        << QString::fromUcs4(U"江\U0001F6A2")
        << QStringLiteral("观测断面名称中的字符“\U0001F6A2”（U+1F6A2）无法用GBK编码保存，"
                          "请改用其他字符");
    QTest::newRow("rare characters GBK holds") << QStringLiteral("兀丌亍丨鬯龠") << QString();
}

void TstRecordingRules::sectionNameRule() {
    QFETCH(QString, name);
    QFETCH(QString, fault);
    QCOMPARE(sectionNameFault(name), fault);
}

void TstRecordingRules::overlap_data() {
    QTest::addColumn<QList<TaskRow>>("stored");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("verdict");
    // Every new task in these rows starts on d, 2007-03-10; the other dates are the days around
    // it.
    const QString d = "2007-03-10", dm1 = "2007-03-09", d1 = "2007-03-11", d2 = "2007-03-12",
                  d3 = "2007-03-13";
    const auto v = [](OverlapVerdict x) { return int(x); };
    QTest::newRow("no tasks") << QList<TaskRow>{} << 9 << 24 << v(OverlapVerdict::Free);
    // The row names call the new task's start and each of its day ends a point: 24 hours from slot
    // 9 give (03-10, 9) and (03-11, 8), and (03-11, 8) falls strictly inside the stored 03-11 slot
    // 5 to 03-12 slot 4.
    QTest::newRow("second point strictly inside")
        << QList<TaskRow>{task(d1, 5, d2, 4, 1)} << 9 << 24 << v(OverlapVerdict::Overlap);
    // A stored end equal to the first point is not strictly inside, so the new task is free.
    QTest::newRow("stored ends at the first point")
        << QList<TaskRow>{task(dm1, 10, d, 9, 1)} << 9 << 24 << v(OverlapVerdict::Free);
    QTest::newRow("same start, same length")
        << QList<TaskRow>{task(d, 9, d1, 8, 1)} << 9 << 24 << v(OverlapVerdict::SameTask);
    QTest::newRow("same start, stored longer")
        << QList<TaskRow>{task(d, 9, d2, 8, 2)} << 9 << 24 << v(OverlapVerdict::Overlap);
    // 48 hours from slot 9 give points (03-10, 9), (03-11, 8) and (03-12, 8); the first two equal
    // the stored start and end, and none is strictly inside, so the new task is free.
    QTest::newRow("same start, stored shorter")
        << QList<TaskRow>{task(d, 9, d1, 8, 1)} << 9 << 48 << v(OverlapVerdict::Free);
    // The second stored row starts exactly at the second point, and that makes the verdict
    // SameTask, although the third point (03-12, 8) lies inside the first stored row.
    QTest::newRow("same task at a later point wins")
        << QList<TaskRow>{task(d2, 3, d3, 2, 1), task(d1, 8, d3, 7, 2)} << 9 << 48
        << v(OverlapVerdict::SameTask);
    QTest::newRow("without it the third point overlaps")
        << QList<TaskRow>{task(d2, 3, d3, 2, 1)} << 9 << 48 << v(OverlapVerdict::Overlap);
    QTest::newRow("slot 1: second point is slot 24 of the same day")
        << QList<TaskRow>{task(d, 23, d1, 22, 1)} << 1 << 48 << v(OverlapVerdict::Overlap);
    // Points (03-10, 1), (03-10, 24) and (03-11, 24): the first stored row starts at slot 23 and
    // holds (03-10, 24) strictly inside; this one starts at slot 24, so nothing is strictly
    // inside.
    QTest::newRow("slot 1: points are not the last slots")
        << QList<TaskRow>{task(d, 24, d1, 23, 1)} << 1 << 48 << v(OverlapVerdict::Free);
    // With fewer than 24 hours there is only the start point, and (03-10, 9) lies before the
    // stored task.
    QTest::newRow("23 hours test the start only")
        << QList<TaskRow>{task(d1, 5, d2, 4, 1)} << 9 << 23 << v(OverlapVerdict::Free);
    QTest::newRow("negative hours")
        << QList<TaskRow>{} << 9 << -24 << v(OverlapVerdict::BadDuration);
}

void TstRecordingRules::overlap() {
    QFETCH(QList<TaskRow>, stored);
    QFETCH(int, slot);
    QFETCH(int, hours);
    QFETCH(int, verdict);
    QCOMPARE(int(overlapVerdict(stored, slot, QStringLiteral("2007-03-10"), hours)), verdict);
}

void TstRecordingRules::overlapShowsItsMessage() {
    // The import shows its own message through the same check.
    QTemporaryDir dir;
    // A shipped file is copied under an .mdb name and made writable for the owner before a task is
    // inserted into it.
    QVERIFY(QFile::copy(testing::shippedFile(QStringLiteral("Data.dll")), dir.filePath("a.mdb")));
    QFile::setPermissions(dir.filePath("a.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    platform::DbConnection db(QStringLiteral("check"));
    db.pointAt(dir.filePath("a.mdb"));
    // The stored task runs from 2007-03-11 slot 5 for one day, as in the "second point strictly
    // inside" row.
    insertTask(db, taskWindowFor(QDate(2007, 3, 11), 5, 1), 1);
    testing::PromptScope prompt;
    // The overlapping start returns false and shows exactly the message passed in, here the append
    // message.
    QVERIFY(!checkTaskOverlap(db, 9, QStringLiteral("2007-03-10"), 24, kAppendOverlapMessage));
    QCOMPARE(prompt->texts(), QStringList{kAppendOverlapMessage});
    // From 03-12 slot 9 the points fall after the stored end at slot 4, so the check passes and
    // the count below stays at one message.
    QVERIFY(checkTaskOverlap(db, 9, QStringLiteral("2007-03-12"), 24, kSetupOverlapMessage));
    QCOMPARE(prompt->messages.size(), 1);
}

void TstRecordingRules::shipTypeDigits_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    // The shipped groups hold 5, 3 and 1 types.
    QTest::newRow("0 客船") << 0 << 0 << 0;
    QTest::newRow("4 船队") << 4 << 0 << 4;
    QTest::newRow("5 渔船") << 5 << 1 << 0;
    QTest::newRow("7 公务船") << 7 << 1 << 2;
    QTest::newRow("8 其他船舶") << 8 << 2 << 0;
    QTest::newRow("9 nothing") << 9 << -1 << -1;
    QTest::newRow("91 nothing") << 91 << -1 << -1;
}

void TstRecordingRules::shipTypeDigits() {
    QFETCH(int, number);
    QFETCH(int, group);
    QFETCH(int, index);
    const std::optional<GroupItem> item = threeGroupItem(number, 5, 3, 1);
    QCOMPARE(item ? item->group : -1, group);
    QCOMPARE(item ? item->index : -1, index);
}

void TstRecordingRules::keySuffix() {
    QCOMPARE(withoutKey(keyedItem(QStringLiteral("客船"), 0)), QStringLiteral("客船"));
    QCOMPARE(withoutKey(QStringLiteral("≥180(10)")), QStringLiteral("≥180"));
    // Only the last bracketed number is taken off; an earlier bracket stays part of the name.
    QCOMPARE(withoutKey(QStringLiteral("A(B)(3)")), QStringLiteral("A(B)"));
    QCOMPARE(singleGroupItem(7, 5), 4);
    QCOMPARE(singleGroupItem(1, 2), 1);
}

void TstRecordingRules::observerNames_data() {
    QTest::addColumn<bool>("indexed");
    // The second row drops the index on lrr first, so observerNames must work with and without it.
    QTest::newRow("with the observer index") << true;
    QTest::newRow("older section without it") << false;
}

// Every observer name of the records once, whatever the letter case, and the empty name of a
// record saved without observer.
void TstRecordingRules::observerNames() {
    QFETCH(bool, indexed);
    testing::ProgramFolder folder;
    folder.addSection(QStringLiteral("a"));
    platform::DbConnection db(QStringLiteral("names"));
    db.pointAt(folder.file(QStringLiteral("a.mdb")));
    if (!indexed)
        db.exec(QStringLiteral("drop index ix_t_qvclgcb_lrr"));
    // Duplicates and a second spelling in other letter case ("LI") each collapse to one entry.
    for (const char* name : {"王五", "赵六", "Li", "王五", "LI", "赵六"})
        db.exec(QStringLiteral("insert into t_qvclgcb (lrr) values (:0)"),
                {QString::fromUtf8(name)});
    QStringList names = observation::observerNames(db);
    // observerNames' order is not compared, so both lists are sorted first.
    names.sort();
    QCOMPARE(names, (QStringList{"Li", "王五", "赵六"}));
    // A record saved with a null observer adds the empty name to the list.
    db.exec(QStringLiteral("insert into t_qvclgcb (lrr) values (null)"));
    names = observation::observerNames(db);
    names.sort();
    QCOMPARE(names, (QStringList{"", "Li", "王五", "赵六"}));
}

// The rules run without any window, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstRecordingRules)
#include "tst_recording_rules.moc"
