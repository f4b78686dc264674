// Checks of a typed survey row, in the order the user meets them: year, unit, code, the
// continuous counts, the intermittent counts, workload, equipment and funds, then the lengths
// and the characters of the texts.
#include "reports/surveyrow.h"

#include "platform/numericfields.h"
#include "platform/textencoding.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace reports {

namespace {

using F = SurveyField;

const QString kNoCount = QStringLiteral("您没有填写数量");
const QString kBadCount = QStringLiteral("您数量填写有误，请重新填写");

bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), platform::isDigitKey);
}

// Digits with at most one decimal point, at least one digit: "12.5", "12.", ".5".
bool isDecimal(const QString& s) {
    if (s.count(u'.') > 1)
        return false;
    bool digit = false;
    for (QChar c : s) {
        if (platform::isDigitKey(c))
            digit = true;
        else if (c != u'.')
            return false;
    }
    return digit;
}

// A count the stored double keeps exactly: at most 15 significant digits, the digits a double
// always gives back, and a finite value that does not vanish. Else the row would store
// infinity or another number than the one typed.
bool keptExactly(const QString& s) {
    constexpr int kExactDigits = 15;
    qsizetype first = -1, last = -1, position = 0;
    for (QChar c : s) {
        if (c == u'.')
            continue;
        if (c != u'0') {
            if (first < 0)
                first = position;
            last = position;
        }
        ++position;
    }
    if (first < 0)
        return true; // zero
    if (last - first + 1 > kExactDigits)
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

// Compares two digit strings as whole numbers, of any length.
bool greaterThan(const QString& a, const QString& b) {
    const auto strip = [](const QString& s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == u'0')
            ++i;
        return s.mid(i);
    };
    const QString x = strip(a), y = strip(b);
    return x.size() != y.size() ? x.size() > y.size() : x > y;
}

struct Trimmed {
    explicit Trimmed(const SurveyForm& form) {
        for (int i = 0; i < kSurveyFieldCount; ++i)
            texts[i] = form.texts[i].trimmed();
    }
    const QString& operator[](SurveyField f) const { return texts[indexOf(f)]; }
    std::array<QString, kSurveyFieldCount> texts;
};

// A whole of three counts with its part: all three filled, each a whole number, the part not
// above the whole. The part and the whole are compared as 32-bit integers, so a larger one
// cannot be compared and is refused before anything is written.
std::optional<SurveyRefusal> checkGroup(const Trimmed& t, F coast, F inland, F gradeIV) {
    for (F f : {coast, inland, gradeIV})
        if (t[f].isEmpty())
            return SurveyRefusal{kNoCount, f, SurveyRefusal::Missing};
    for (F f : {coast, inland, gradeIV})
        if (!allDigits(t[f]) || !keptExactly(t[f]))
            return SurveyRefusal{kBadCount, f};
    const QString intMax = QString::number(std::numeric_limits<qint32>::max());
    for (F f : {inland, gradeIV})
        if (greaterThan(t[f], intMax))
            return SurveyRefusal{kBadCount, f};
    if (greaterThan(t[gradeIV], t[inland]))
        return SurveyRefusal{kBadCount, gradeIV};
    return std::nullopt;
}

} // namespace

QString columnOf(SurveyField field) {
    static const std::array<QString, kSurveyFieldCount> columns = {
        QStringLiteral("nf"),     QStringLiteral("tbdw"),     QStringLiteral("jgdm"),
        QStringLiteral("lxsyh"),  QStringLiteral("lxsnh"),    QStringLiteral("lxsnhsjys"),
        QStringLiteral("jxsyh"),  QStringLiteral("jxsnh"),    QStringLiteral("jxsnhsjys"),
        QStringLiteral("gcrysl"), QStringLiteral("gcjlsbsl"), QStringLiteral("njftrje"),
        QStringLiteral("dwfzr"),  QStringLiteral("tjfzr"),    QStringLiteral("tbr"),
        QStringLiteral("lxdh")};
    return columns[indexOf(field)];
}

QString fieldName(SurveyField field, SurveyKind kind) {
    static const std::array<const char16_t*, kSurveyFieldCount> names = {
        u"年份",
        u"填报单位",
        u"机构代码",
        u"连续式观测断面沿海个数",
        u"连续式观测断面内河个数",
        u"连续式观测断面内河四级以上个数",
        u"间隙式观测断面沿海个数",
        u"间隙式观测断面内河个数",
        u"间隙式观测断面内河四级以上个数",
        u"观测人员工作量",
        u"观测记录设备数量",
        u"年经费投入金额",
        u"单位负责人",
        u"统计负责人",
        u"填表人",
        u"联系电话"};
    if (field == F::jgdm && kind == SurveyKind::Local)
        return QStringLiteral("行政区划代码");
    return QString::fromUtf16(names[indexOf(field)]);
}

bool isCount(SurveyField field) {
    return field >= F::lxsyh && field <= F::njftrje;
}

QString numberText(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SurveyRow::text(SurveyField f) const {
    const QVariant& v = (*this)[f];
    if (v.isNull())
        return QString();
    return isCount(f) ? numberText(v.toDouble()) : v.toString();
}

std::optional<SurveyRefusal> checkSurveyForm(const SurveyForm& form, SurveyKind kind) {
    const Trimmed t(form);
    if (t[F::nf].isEmpty())
        return SurveyRefusal{QStringLiteral("年份不可为空"), F::nf, SurveyRefusal::Missing};
    if (t[F::nf].size() != 4 || !allDigits(t[F::nf]) || t[F::nf] < u"1000" || t[F::nf] > u"3000")
        return SurveyRefusal{QStringLiteral("年份填写有错，请重新填写"), F::nf};
    if (t[F::tbdw].isEmpty())
        return SurveyRefusal{QStringLiteral("填报单位不可为空"), F::tbdw, SurveyRefusal::Missing};
    if (kind == SurveyKind::Maritime && t[F::jgdm].isEmpty())
        return SurveyRefusal{QStringLiteral("机构代码不可为空"), F::jgdm, SurveyRefusal::Missing};
    if (auto r = checkGroup(t, F::lxsyh, F::lxsnh, F::lxsnhsjys))
        return r;
    if (auto r = checkGroup(t, F::jxsyh, F::jxsnh, F::jxsnhsjys))
        return r;
    for (F f : {F::gcrysl, F::gcjlsbsl, F::njftrje})
        if (t[f].isEmpty())
            return SurveyRefusal{kNoCount, f, SurveyRefusal::Missing};
    for (F f : {F::gcrysl, F::gcjlsbsl})
        if (!allDigits(t[f]) || !keptExactly(t[f]))
            return SurveyRefusal{kBadCount, f};
    if (!isDecimal(t[F::njftrje]) || !keptExactly(t[F::njftrje]))
        return SurveyRefusal{kBadCount, F::njftrje};

    const struct {
        F field;
        qsizetype bytes;
        const char16_t* message;
    } limits[] = {{F::tbdw, 100, u"填报单位填写过长"},   {F::jgdm, 8, u"机构代码填写过长"},
                  {F::dwfzr, 20, u"单位负责人填写过长"}, {F::tjfzr, 20, u"统计负责人填写过长"},
                  {F::tbr, 20, u"填表人填写过长"},       {F::lxdh, 15, u"联系电话填写过长"}};
    for (const auto& l : limits)
        if (platform::gbkByteLength(t[l.field]) > l.bytes)
            return SurveyRefusal{QString::fromUtf16(l.message), l.field, SurveyRefusal::TooLong};
    // The telephone is held to digits and "-" below.
    for (F f : {F::tbdw, F::jgdm, F::dwfzr, F::tjfzr, F::tbr})
        if (const auto unfit = platform::firstUnfitCharacter(t[f]))
            return SurveyRefusal{fieldName(f, kind) + QStringLiteral("不能含有") + unfit->kind(), f,
                                 SurveyRefusal::UnfitCharacter,
                                 QStringLiteral("%1（%2）")
                                     .arg(unfit->kind(), platform::codePointText(unfit->code))};
    if (!platform::isTelephoneText(t[F::lxdh]))
        return SurveyRefusal{QStringLiteral("联系电话填写有误，请重新填写"), F::lxdh};
    return std::nullopt;
}

SurveyRow surveyRowOf(const SurveyForm& form, SurveyKind kind) {
    const Trimmed t(form);
    SurveyRow row;
    for (int i = 0; i < kSurveyFieldCount; ++i) {
        const auto f = SurveyField(i);
        row[f] = isCount(f) ? QVariant(QLocale::c().toDouble(t[f])) : QVariant(t[f]);
    }
    row.ifhs = ifhsOf(kind);
    row.ifYS = true;
    return row;
}

} // namespace reports
