// A main window in its own program folder whose ADOConn points at a section database with
// the section information of a main-stream section, as the section picker leaves it.
#pragma once

#include "observation/windows/tfrmmain.h"
#include "platform/database.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QTest>

namespace testing {

// The rows of a test run once with the question answered yes and once no.
inline void addYesNoRows() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

struct SectionFixture {
    ProgramFolder folder;
    bool added; // the section files, made before the main window scans the folder
    PromptScope prompt;
    FixedClock clock;
    TFrmMain main;

    explicit SectionFixture(const QStringList& sections = {QStringLiteral("A")},
                            const QDateTime& now = QDateTime(QDate(2007, 12, 15), QTime(9, 0)))
        : added(addSections(folder, sections)), clock(now), main(folder.path()) {
        main.FormShow();
        for (const QString& name : sections) {
            main.ADOConn.pointAt(sectionPath(name));
            main.ADOConn.exec(
                QStringLiteral("insert into t_yhxx (id, Hldmmc, Dmmc, cxlx, cdlx) values "
                               "(1, '干流船舶流量观测', :0, 1, 1)"),
                {name});
        }
        if (!sections.isEmpty())
            main.ADOConn.pointAt(sectionPath(sections.first()));
    }

    QString sectionPath(const QString& name) const { return folder.file(name + ".mdb"); }
    platform::DbConnection& db() { return main.ADOConn; }

    // One value of a select on the section database ADOConn points at.
    QVariant scalar(const QString& sql) {
        platform::DbQuery q(db(), sql);
        return q.next() ? q.value(0) : QVariant();
    }

    void addTask(const QString& start, int slot, const QString& end, int endSlot, int days) {
        db().exec(
            QStringLiteral("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, "
                           "EndTime, tjDate) values ('t_qvclgcb', :0, :1, :2, :3, :4)"),
            {start, slot, end, endSlot, days});
    }

    void addRecord(const QString& date, int slot, int cxdm = 11, int cddm = 1,
                   const QString& lrr = QStringLiteral("王五")) {
        db().exec(QStringLiteral("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                                 "weather, wind, gcff, hlbh) values ('A', :0, :1, '上水', :2, :3, "
                                 ":4, '晴', '一级', '目测', 2)"),
                  {date, slot, cxdm, cddm, lrr});
    }

private:
    static bool addSections(const ProgramFolder& folder, const QStringList& sections) {
        for (const QString& name : sections)
            folder.addSection(name);
        return true;
    }
};

} // namespace testing
