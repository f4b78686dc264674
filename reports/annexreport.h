// The annex sheets 附表1—6 of one section's month: which sheet a section fills, and every
// cell of it, computed from the section information, the month's statistics rows and the
// report date before anything is written.
#pragma once

#include "observation/sectioninfo.h"
#include "platform/database.h"
#include "platform/spreadsheet.h"
#include "reports/sheetcells.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace reports {

inline const QString kMainStream = QStringLiteral("干流船舶流量观测");
inline const QString kTributary = QStringLiteral("支流船舶流量观测");
inline const QString kCoastal = QStringLiteral("沿海主通道船舶流量观测");

// The six sheet titles, 附表1 to 附表6, each the name of its sheet in Print1.xlsx.
const QStringList& annexTitles();

// The statistics rows of an annex sheet for the month: key and code ordered as the sheet
// walks them. -1 for a title that is no annex title.
int annexIndex(const QString& title);
std::vector<StatRow> annexRows(platform::DbConnection& section, int annex,
                               const QString& yearMonth);

// Every cell of annex sheet `annex` (0 for 附表1); nothing when the section's observation
// type is not the sheet's (附表1 takes every type). A missing t_yhxx row reads as empty texts.
std::optional<SheetCells> annexCells(int annex, const std::optional<observation::SectionInfo>& info,
                                     const std::vector<StatRow>& rows, const QString& yearMonth,
                                     const QDate& today);

// The report writer for one title: fills the workbook's selected sheet when the title is an
// annex title and the section's type matches it; any other title does nothing. Database and
// spreadsheet errors are raised to the caller, with the cells written so far left in place.
void importAnnexSheet(platform::Workbook& book, platform::DbConnection& section,
                      const QString& title, const QString& yearMonth, const QDate& today);

} // namespace reports
