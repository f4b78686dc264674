// The survey rows of a received summary database. A received row is held to the checks of the
// survey window's save, the rule of a typed row: each value is turned into the text its field
// would show and checked as typed, so infinity, a negative or fractional count, a bad year or
// an over-long name never reaches `jtzhtj`. A value the file does not hold arrives as an
// empty text, 0 or false. The kind is read as every window reads a stored one, and a kind that
// reading would have to guess at is refused.
#include "exchange/receiveddatabase.h"
#include "reports/surveystore.h"

namespace exchange {

namespace {

using reports::SurveyField;

// The text of a received value in its field. A number gets its ordinary decimal form, as the
// window shows a stored one; a text stays what it is, so that text in a count is refused.
QString fieldText(SurveyField field, const QVariant& value) {
    if (value.isNull())
        return reports::isCount(field) ? QStringLiteral("0") : QStringLiteral(""); // never NULL
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return reports::numberText(value.toDouble());
    default:
        return value.toString();
    }
}

// A received text shown in a message, cut short when it is long; a control character (a zero
// byte would end the message, a line break split it) shows as U+FFFD.
QString shown(const QString& text) {
    constexpr qsizetype kShownLength = 40;
    QString out = text.size() > kShownLength ? text.left(kShownLength) + QStringLiteral("…") : text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return out;
}

// What is wrong with a received row, in words that name the field and its value; nobody can
// type a received row again.
QString faultOf(const reports::SurveyRefusal& refusal, const reports::SurveyForm& form,
                reports::SurveyKind kind) {
    const QString field = reports::fieldName(refusal.field, kind);
    const QString value = shown(form[refusal.field].trimmed());
    switch (refusal.fault) {
    case reports::SurveyRefusal::Missing:
        return QStringLiteral("%1为空").arg(field);
    case reports::SurveyRefusal::TooLong:
        return QStringLiteral("%1“%2”过长").arg(field, value);
    case reports::SurveyRefusal::UnfitCharacter:
        return QStringLiteral("%1含有%2").arg(field, refusal.character);
    case reports::SurveyRefusal::Wrong:
        break;
    }
    return QStringLiteral("%1“%2”有误").arg(field, value);
}

} // namespace

QList<reports::SurveyRow> ReceivedDatabase::surveyRows() {
    QStringList columns;
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        columns.append(reports::columnOf(SurveyField(i)));
    QList<reports::SurveyRow> rows;
    select(QStringLiteral("select %1, cast(ifhs as text), %2, %3 from jtzhtj")
               .arg(columns.join(QStringLiteral(", ")), reports::surveyKindReceivable(),
                    reports::surveyKindIsMaritime()),
           [&](const QVariantList& r) {
               reports::SurveyForm form;
               for (int i = 0; i < reports::kSurveyFieldCount; ++i)
                   form.texts[i] = fieldText(SurveyField(i), r[i]);
               const int at = reports::kSurveyFieldCount;
               const auto kind =
                   r[at + 2].toInt() ? reports::SurveyKind::Maritime : reports::SurveyKind::Local;
               const auto fault = [&](const QString& what) {
                   fail(QStringLiteral("综合统计数据（年份“%1”，填报单位“%2”）的%3")
                            .arg(shown(form[SurveyField::nf].trimmed()),
                                 shown(form[SurveyField::tbdw].trimmed()), what));
               };
               if (!r[at + 1].toInt())
                   fault(QStringLiteral("部门类别“%1”有误").arg(shown(r[at].toString())));
               if (const auto refusal = reports::checkSurveyForm(form, kind))
                   fault(faultOf(*refusal, form, kind));
               reports::SurveyRow row = reports::surveyRowOf(form, kind);
               row.ifYS = false;
               rows.append(row);
           });
    return rows;
}

} // namespace exchange
