/*
 * Builds the on-disk state that the report tests read: a program folder with the shipped
 * templates, a registry database and one database per section. The constructor copies the two
 * templates and points the registry connection at Data.dll. addSection creates a section file,
 * registers it under the next dmdm number and switches the section connection to that file.
 * addTask and addRecords each point that connection at the named section again before they write,
 * so calls for different sections may be mixed in any order. sheetValues turns a workbook read
 * back as JSON into a map from address to value.
 */
#include "reportfixture.h"

#include "observation/taskwindow.h"

#include <QJsonArray>

namespace testing {

observation::SectionInfo sectionInfo(const QString& type, int cxlx, int cdlx) {
    observation::SectionInfo i;
    i.Hldmmc = type;
    i.Dmmc = QStringLiteral("长江某断面");
    i.Lrdw = QStringLiteral("某航道处");
    i.Lrr = QStringLiteral("王观测");
    i.Lxdh = QStringLiteral("027-8888");
    i.cxlx = cxlx;
    i.cdlx = cdlx;
    i.Dmkd = QStringLiteral("350");
    i.Dmhdlc = QStringLiteral("12000");
    i.dwfzr = QStringLiteral("李负责");
    i.tjfzr = QStringLiteral("赵统计");
    return i;
}

// Only these two templates are copied. The registry connection is aimed at Data.dll inside the
// same folder, so every registration goes to this folder and to no other.
ReportFolder::ReportFolder() {
    for (const char* name : {"Print1.xlsx", "PrintHZ.xlsx"})
        m_folder.addShipped(QString::fromLatin1(name));
    registry.pointAt(m_folder.file(QStringLiteral("Data.dll")));
}

void ReportFolder::pointAt(const QString& name) {
    section.pointAt(m_folder.file(name + QStringLiteral(".mdb")));
}

// m_sections counts the calls, so the first section gets dmdm 1 and the second gets 2. A name
// given twice gets two registry rows. iflast 0 and ifinit 1 are written for every section.
void ReportFolder::addSection(const QString& name,
                              const std::optional<observation::SectionInfo>& info) {
    m_folder.addSection(name);
    ++m_sections;
    registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values "
                                 "(:0, :1, 0, 1)"),
                  {m_sections, name});
    pointAt(name);
    if (info)
        observation::writeSectionInfo(section, *info, false);
}

// The window starts at slot 1 of the parsed date and spans `days` days. The day count itself is
// also stored as tjDate.
void ReportFolder::addTask(const QString& name, const QString& date, int days) {
    pointAt(name);
    const observation::TaskWindow w =
        observation::taskWindowFor(observation::parseDateText(date), 1, days);
    section.exec(QStringLiteral("insert into t_gcdatetime (gctable, StartDate, StartTime, "
                                "EndDate, EndTime, tjDate) values ('t_qvclgcb', :0, :1, :2, :3, "
                                ":4)"),
                 {w.startDate, w.startSlot, w.endDate, w.endSlot, days});
}

// Every one of the `count` rows is the same record on slot 3. A count of 0 writes nothing, but it
// still points the connection at the section.
void ReportFolder::addRecords(const QString& name, const QString& date, const QString& hxmc,
                              int cxdm, int cddm, int count) {
    pointAt(name);
    for (int i = 0; i < count; ++i)
        section.exec(QStringLiteral("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm) "
                                    "values (:0, :1, 3, :2, :3, :4)"),
                     {name, date, hxmc, cxdm, cddm});
}

// The row always has id 1.
void ReportFolder::setPrintInfo(const QString& lrdw, const QString& dwfzr, const QString& tjfzr,
                                const QString& lrr, const QString& lxdh) {
    registry.exec(QStringLiteral("insert into t_PrintInfo (id, Lrdw, dwfzr, tjfzr, lrr, lxdh) "
                                 "values (1, :0, :1, :2, :3, :4)"),
                  {lrdw, dwfzr, tjfzr, lrr, lxdh});
}

// A missing sheet or a missing "cells" key gives an empty object, and so an empty map. Cells whose
// "v" is null or absent are skipped, so a cell that has only a style does not appear.
std::map<QString, QVariant> sheetValues(const QJsonObject& book, const QString& sheet) {
    std::map<QString, QVariant> values;
    const QJsonObject cells =
        book[QStringLiteral("data")][sheet][QStringLiteral("cells")].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonValue v = it.value()[QStringLiteral("v")];
        if (!v.isNull() && !v.isUndefined())
            values[it.key()] = v.toVariant();
    }
    return values;
}

} // namespace testing
