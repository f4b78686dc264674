/*
 * Reads and changes the rows of one set of tc_cbcd, each change as a single statement with the
 * typed texts bound as parameters. The factor text goes through the same C-locale parse when it is
 * checked before a save and when it is stored, so a text that passes lengthClassRefusal is the
 * value written. addLengthClass takes its code from nextLengthCode, so a new class always gets the
 * set's current maximum plus one.
 */
#include "observation/lengthclasses.h"

#include <QLocale>
#include <cmath>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

namespace {

// The factor as the number column takes it: decimal digits with a point, no grouping.
bool parseFactor(const QString& text, double* value) {
    // The C locale makes the point the decimal separator whatever the user's locale is, and
    // rejecting group separators makes "1,000" fail instead of reading as 1000.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    *value = c.toDouble(text.trimmed(), &ok);
    // The finiteness test keeps an infinite or NaN result out of the number column even when the
    // parse reports success.
    return ok && std::isfinite(*value);
}

// Throws with the same message that lengthClassRefusal returns, so a caller that skipped the check
// gets that text before any statement runs.
double factorOf(const QString& text) {
    double value = 0;
    if (!parseFactor(text, &value))
        throw platform::DbError(kFactorNotNumber);
    return value;
}

} // namespace

QString lengthClassCaption(int tag) {
    switch (tag) {
    case 1:
        return QStringLiteral("干流船舶长度及标准设置");
    case 2:
        return QStringLiteral("支流船舶长度及标准设置");
    default:
        return {};
    }
}

QList<LengthClassRow> lengthClasses(DbConnection& section, int set) {
    QList<LengthClassRow> classes;
    DbQuery q(section,
              QStringLiteral("select cddm, cdfw, cdstd from tc_cbcd where cdlx = %1").arg(set));
    while (q.next())
        classes.append({q.integer(0), q.text(1), q.number(2)});
    return classes;
}

int nextLengthCode(DbConnection& section, int set) {
    DbQuery q(section, QStringLiteral("select max(cddm) from tc_cbcd where cdlx=%1").arg(set));
    // Only the maximum counts: codes 1, 2 and 5 give 6, so a code freed below the top is not
    // handed out again.
    return (q.next() ? q.integer(0) : 0) + 1;
}

QString lengthClassRefusal(const QString& factor) {
    double value = 0;
    return parseFactor(factor, &value) ? QString() : kFactorNotNumber;
}

// collate binary compares texts exactly, so "A" and "a" are different ranges. cddm <> ownCode lets
// a modified class keep its own text. The order by makes the reported code the smallest clashing
// one.
QString rangeTextRefusal(DbConnection& section, int set, const QString& range, int ownCode) {
    DbQuery q(section,
              QStringLiteral("select cddm from tc_cbcd where cdlx = %1 and cddm <> %2 and "
                             "cdfw = :0 collate binary order by cddm")
                  .arg(set)
                  .arg(ownCode),
              {range.trimmed()});
    if (!q.next())
        return {};
    return QStringLiteral(
               "长度范围“%1”已由序号代码为%2的船舶长度使用，同一设置中的长度范围不能重复，"
               "请重新填写")
        .arg(range.trimmed())
        .arg(q.integer(0));
}

int addLengthClass(DbConnection& section, int set, const QString& range, const QString& factor) {
    // The factor is parsed before the code is taken, so a bad factor throws without touching the
    // table.
    const double value = factorOf(factor);
    const int code = nextLengthCode(section, set);
    section.exec(QStringLiteral("insert into tc_cbcd(cddm,cdfw,cdstd,cdlx) values  (:0,:1,:2,:3)"),
                 {code, range.trimmed(), value, set});
    return code;
}

void modifyLengthClass(DbConnection& section, int set, int cddm, const QString& range,
                       const QString& factor) {
    const double value = factorOf(factor);
    // The row is matched by code and set together, and the range is trimmed just as in the clash
    // check, so the stored text is the one that was compared.
    section.exec(
        QStringLiteral("update tc_cbcd set cdfw = :0, cdstd = :1 where cddm = :2 and cdlx = :3"),
        {range.trimmed(), value, cddm, set});
}

void deleteLengthClass(DbConnection& section, int set, int cddm) {
    section.exec(QStringLiteral("delete from tc_cbcd where cddm = :0 and cdlx = :1"), {cddm, set});
}

} // namespace observation
