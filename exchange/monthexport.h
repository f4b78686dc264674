// The monthly export: the month copies of the chosen sections (other months' tasks and their
// records removed, then compacted), the summary database copy, the manifest and the archive.
// Every exported file gets its "上报数据" log row before it is copied.
#pragma once

#include "exchange/exchangecontext.h"

#include <QStringList>
#include <functional>

namespace exchange {

inline const QString kYearMessage = QStringLiteral("您的年份输入有误，请重新输入");
inline const QString kMonthMessage = QStringLiteral("您的月份输入有误，请重新输入");
inline const QString kNothingChosenMessage = QStringLiteral("您没有选中所要上报数据的断面");
inline const QString kSummaryCaption = QStringLiteral("综合统计数据库");
inline const QString kSummaryArchiveName = QStringLiteral("综合统计数据");

struct ExportChoice {
    QStringList sections; // ticked sections, in the order of their boxes
    bool summary = false;
    QString year;  // trimmed
    QString month; // trimmed; a single digit gains its leading "0" in checkExportChoice
    QString monthText() const { return year + u'-' + month; }
};

// The checks before the save dialog; the refusal message, or empty when the export may go on.
// The month must be one or two digits from 1 to 12; every chosen section must keep to the
// section name rule.
QString checkExportChoice(ExportChoice& choice);

// The refusal of the first chosen section whose name the manifest cannot carry (or the office
// would refuse), naming it; empty when every name may travel.
QString sectionNamesRefusal(const QStringList& sections);

// The archive's suggested name: the reporting unit of the first chosen section followed by
// year and month, or "综合统计数据" when only the summary database is chosen.
QString defaultArchiveName(ExchangeContext& context, const ExportChoice& choice);

// The chosen name with ".zip" appended unless it ends in ".zip" in any letter case.
QString archivePathFor(const QString& chosen);

QString noMonthDataQuestion(const QString& section);

enum class ExportEnd { Done, Stopped, Failed };

// Builds the members and the archive; asks its questions and shows its errors itself, after
// calling `beforeError` (the window hides its busy label there).
ExportEnd runExport(ExchangeContext& context, const ExportChoice& choice,
                    const QString& archivePath, const std::function<void()>& beforeError = {});

// The survey entry window keeps its own connection to the summary database; while such a
// window exists it installs here how to close that connection before the summary database
// is copied.
void setSurveyEntryDisconnect(std::function<void()> disconnect);

} // namespace exchange
