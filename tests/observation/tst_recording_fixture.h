// A main window in its own program folder, with a scripted prompt and a fixed clock, and a
// task setup filled in as an observer would.
#pragma once

#include "observation/windows/radiogroup.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetup.h"
#include "observation/windows/tfrmsetupsel.h"
#include "platform/database.h"
#include "programfolder.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

struct SetupValues {
    QString name = QStringLiteral("长江一号");
    int type = 0;
    QDate date = QDate(2007, 3, 5);
    int slotIndex = 8; // slot 9, "08~09"
    QString hours = QStringLiteral("24");
    QString observer = QStringLiteral("王五");
};

class Recording {
public:
    explicit Recording(const QDateTime& now = QDateTime(QDate(2007, 3, 6), QTime(10, 30)))
        : clock(now), main(folder.path()) {
        main.FormShow();
    }

    static void fill(TFrmSetup& setup, const SetupValues& v) {
        setup.cbDmmc->setEditText(v.name);
        setup.cbHldmmc->setCurrentIndex(v.type);
        setup.edtDmkd->setText(QStringLiteral("800"));
        setup.edtDmhdlc->setText(QStringLiteral("5000"));
        setup.edtLrdw->setText(QStringLiteral("某某海事局"));
        setup.edtdwfzr->setText(QStringLiteral("张三"));
        setup.edtTjfzr->setText(QStringLiteral("李四"));
        setup.edtLrr->setText(v.observer);
        setup.edtLxdh->setText(QStringLiteral("027-88888888"));
        setup.dtpDate->setDate(v.date);
        setup.cbGSddm->setCurrentIndex(v.slotIndex);
        setup.edtTotalHour->setText(v.hours);
    }

    // Runs the setup's save; `answer` drives the same-start dialog when it appears.
    bool startTask(const SetupValues& v = {}, std::function<void(TFrmSetupSel&)> answer = {}) {
        TFrmSetup setup(&main);
        setup.FormShow();
        fill(setup, v);
        if (answer)
            QTimer::singleShot(0, &setup, [&setup, answer] {
                auto* dialog = setup.findChild<TFrmSetupSel*>();
                QVERIFY(dialog);
                answer(*dialog);
            });
        setup.bbtnSaveClick();
        lastTag = setup.Tag;
        return setup.result() == QDialog::Accepted;
    }

    QString file(const QString& name) const { return folder.file(name + QStringLiteral(".mdb")); }

    // A count from the section database, read through a connection of the test.
    int count(const QString& section, const QString& sql) {
        platform::DbConnection db(QStringLiteral("check"));
        db.pointAt(file(section));
        platform::DbQuery q(db, sql);
        return q.next() ? q.integer(0) : -1;
    }

    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    testing::FixedClock clock;
    TFrmMain main;
    int lastTag = 0;
};
