// The survey rows of a received summary database. A received row is held to the checks of the
// survey window's save, the rule of a typed row: each value is turned into the text its field
// would show and checked as typed, so infinity, a negative or fractional count, a bad year or
// an over-long name never reaches `jtzhtj`. A value the file does not hold arrives as an
// empty text, 0 or false.
#include "exchange/receiveddatabase.h"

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

// A received text shown in a message, cut short when it is long.
QString shown(const QString& text) {
    constexpr qsizetype kShownLength = 40;
    return text.size() > kShownLength ? text.left(kShownLength) + QStringLiteral("…") : text;
}

} // namespace

QList<reports::SurveyRow> ReceivedDatabase::surveyRows() {
    QStringList columns;
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        columns.append(reports::columnOf(SurveyField(i)));
    QList<reports::SurveyRow> rows;
    select(QStringLiteral("select %1, ifhs from jtzhtj").arg(columns.join(QStringLiteral(", "))),
           [&](const QVariantList& r) {
               reports::SurveyForm form;
               for (int i = 0; i < reports::kSurveyFieldCount; ++i)
                   form.texts[i] = fieldText(SurveyField(i), r[i]);
               const QVariant ifhs = r[reports::kSurveyFieldCount];
               const auto kind = !ifhs.isNull() && ifhs.toBool() ? reports::SurveyKind::Maritime
                                                                 : reports::SurveyKind::Local;
               if (const auto refusal = reports::checkSurveyForm(form, kind))
                   fail(QStringLiteral("综合统计数据（年份“%1”，填报单位“%2”）的%3有误：%4")
                            .arg(shown(form[SurveyField::nf].trimmed()),
                                 shown(form[SurveyField::tbdw].trimmed()),
                                 reports::fieldName(refusal->field, kind), refusal->message));
               reports::SurveyRow row = reports::surveyRowOf(form, kind);
               row.ifYS = false;
               rows.append(row);
           });
    return rows;
}

} // namespace exchange
