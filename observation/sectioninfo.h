// The section information t_yhxx of a section database: its single row, read by the setup and
// the entry panel, written by the setup and the observer update.
#pragma once

#include "platform/database.h"

#include <QStringList>
#include <optional>

namespace observation {

struct SectionInfo {
    QString Hldmmc;
    QString Dmmc;
    QString Lrdw;
    QString Lrr;
    QString Lxdh;
    int cxlx = 1;
    int cdlx = 1;
    QString Dmkd;
    QString Dmhdlc;
    QString dwfzr;
    QString tjfzr;
};

std::optional<SectionInfo> readSectionInfo(platform::DbConnection& section);
// The years in which a task of the section starts, newest first: the year lists of the
// statistics window and the annex report.
QStringList taskYearsNewestFirst(platform::DbConnection& section);
// Updates the single row when there is one, inserts it (id 1) otherwise.
void writeSectionInfo(platform::DbConnection& section, const SectionInfo& info, bool rowExists);
bool sectionHasRecords(platform::DbConnection& section);

// The observer names used in the section's records, for the observer list of the panel.
QStringList observerNames(platform::DbConnection& section);
inline const QString kObserverEmptyMessage = QStringLiteral("联系人不能为空");
inline const QString kObserverTooLongMessage =
    QStringLiteral("耍我？中国人的名字有这么长么？不能通过！");
void updateObserver(platform::DbConnection& section, const QString& observer);

} // namespace observation
