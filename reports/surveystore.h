// The survey rows of `jtzhtj` in the summary database: the rows of one kind for the entry
// window, the rows of one year for the survey tables, and the changes of the entry window,
// each in its own transaction. Every typed value reaches SQL as a parameter; failures are
// raised as platform::DbError after the transaction was rolled back.
#pragma once

#include "platform/database.h"
#include "reports/surveyrow.h"

#include <QList>

namespace reports {

// The one reading of a stored kind `ifhs`, as an SQL expression: 1 for the ministry's maritime
// administrations (1, or the text '1' or 'true' in any letter case), 0 for anything else, a
// NULL included. This program stores 1 and 0; a received summary database copied in whole
// keeps the kinds it holds, checked by surveyKindReceivable().
QString surveyKindIsMaritime();
// An SQL expression true for a kind a received row may carry: NULL, 0, 1, or the text '0',
// '1', 'true' or 'false' in any letter case.
QString surveyKindReceivable();

// The rows of one kind, in the order they were first stored; a row without a kind is local.
QList<SurveyRow> readSurveyRows(platform::DbConnection& zhtj, SurveyKind kind);
// The rows of one year, both kinds, in the order they were first stored.
QList<SurveyRow> readSurveyYear(platform::DbConnection& zhtj, const QString& year);

enum class SurveySave { Inserted, Updated };
// Updates the row of the same year and unit when the row's kind holds one, else inserts it
// (a year and unit that the other kind holds make the insert fail). `ifhs` and `ifYS` of an
// updated row stay as they are.
SurveySave saveSurveyRow(platform::DbConnection& zhtj, const SurveyRow& row);
// Merges a received row inside the caller's transaction: updates the row of the same year and
// unit, whichever kind holds it, with the received values and kind (its `ifYS` stays), else
// inserts it with `ifYS` false.
SurveySave mergeReceivedSurveyRow(platform::DbConnection& zhtj, const SurveyRow& row);
// Deletes the row of that year and unit; false when there was none.
bool deleteSurveyRow(platform::DbConnection& zhtj, const QString& nf, const QString& tbdw);

} // namespace reports
