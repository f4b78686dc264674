// A program folder with registered sections for the report tests: section information,
// tasks and records, the registry and the templates.
#pragma once

#include "observation/sectioninfo.h"
#include "platform/database.h"
#include "programfolder.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <map>

namespace testing {

inline const QString kMainStream = QStringLiteral("干流船舶流量观测");
inline const QString kTributary = QStringLiteral("支流船舶流量观测");
inline const QString kCoastal = QStringLiteral("沿海主通道船舶流量观测");

// A section's information whose texts tell its fields apart.
observation::SectionInfo sectionInfo(const QString& type, int cxlx, int cdlx);

class ReportFolder {
public:
    ReportFolder();

    // A section database registered (initialised) in the registry, in the order of the calls;
    // without info its t_yhxx stays empty.
    void addSection(const QString& name, const std::optional<observation::SectionInfo>& info);
    // A task starting on `date` at slot 1, and `count` records of one kind on `date` slot 3.
    void addTask(const QString& section, const QString& date, int days);
    void addRecords(const QString& section, const QString& date, const QString& hxmc, int cxdm,
                    int cddm, int count);
    void setPrintInfo(const QString& lrdw, const QString& dwfzr, const QString& tjfzr,
                      const QString& lrr, const QString& lxdh);

    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }
    platform::DbConnection registry{"report registry"};
    platform::DbConnection section{"report section"};

private:
    void pointAt(const QString& name);
    ProgramFolder m_folder;
    int m_sections = 0;
};

// The cells of one sheet as openpyxl reads them: address -> value (text, number or formula
// text, "=…"); cells without value are left out.
std::map<QString, QVariant> sheetValues(const QJsonObject& book, const QString& sheet);

} // namespace testing
