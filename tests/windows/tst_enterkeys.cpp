// Enter on a focused button presses that button in every window, also where the window has a
// default button and where the buttons sit on a tool bar; the Enter chain that ends on a save
// button saves. Only the focused button looks focused; a default button looks default only
// while Enter would press it.
#include "exchange/windows/tfrmreceive.h"
#include "exchange/windows/tfrmsend.h"
#include "observation/windows/tfrmabout.h"
#include "observation/windows/tfrmdata.h"
#include "observation/windows/tfrmdeletedlldm.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmsetup.h"
#include "observation/windows/tfrmsetupglcd.h"
#include "observation/windows/tfrmsetupsel.h"
#include "observation/windows/tfrmtjselect.h"
#include "programfolder.h"
#include "reports/printinfo.h"
#include "reports/windows/tfrmluru.h"
#include "reports/windows/tfrmprintinfo.h"
#include "reports/windows/tfrmtjbb.h"
#include "scriptedprompt.h"
#include "statistics/windows/tfrmtj.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The program as a test sees it: members are built in order, so the folder and section A exist and
// the scripted prompt and fixed clock are installed before the main window is made; they are
// destroyed in reverse, so the main window goes first while prompt and clock are still in place.
struct Program {
    testing::ProgramFolder folder;
    testing::PromptScope prompt;
    testing::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};
    std::unique_ptr<TFrmMain> main;

    Program() {
        folder.addSection(QStringLiteral("A"));
        main = std::make_unique<TFrmMain>(folder.path());
        main->FormShow();
        main->ADOConn.pointAt(folder.file(QStringLiteral("A.mdb")));
    }
    // Tag 1 reads through the main window's AdoConnDatadll connection; any other tag opens its own
    // connection on the folder's zhtj.mdb. The test expects no value where no header was saved.
    std::optional<reports::PrintInfo> header(int tag) {
        if (tag == 1)
            return reports::readPrintInfo(main->AdoConnDatadll);
        platform::DbConnection zhtj(QStringLiteral("test zhtj"));
        zhtj.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
        return reports::readPrintInfo(zhtj);
    }
};

// The window of a row, made as its opener makes it.
QWidget* make(const QString& name, Program& p) {
    // Each window is handed the main window except the same-start one; an unknown name gives
    // nullptr, which the test's QVERIFY catches.
    TFrmMain* main = p.main.get();
    if (name == "statistics")
        return new TFrmTj(main);
    if (name.startsWith("header editor")) {
        auto* e = new TFrmPrintINFO(main);
        // Tag 1 for "header editor 1", 2 for any other header editor name; the test reads the
        // stored header back through Program::header with the same number.
        e->Tag = name.endsWith('1') ? 1 : 2;
        return e;
    }
    if (name == "report dialog") {
        auto* d = new TFrmTjbb(main);
        d->Tag = 2;
        return d;
    }
    if (name == "survey entry") {
        auto* w = new TFrmLuru(p.folder.path(), main);
        w->Tag = 1;
        return w;
    }
    if (name == "setup")
        return new TFrmSetup(main);
    // TFrmSetupSel is handed a fresh TFrmSetup, which is never shown, instead of the main window.
    if (name == "same start")
        return new TFrmSetupSel(new TFrmSetup(main));
    if (name == "length-class editor") {
        auto* e = new TFrmSetupGLCD(main);
        e->Tag = 1;
        return e;
    }
    if (name == "section picker")
        return new TFrmTjSelect(main);
    if (name == "data browser")
        return new TFrmData(main);
    if (name == "section management")
        return new TFrmDeleteDllDM(main);
    if (name == "export")
        return new TFrmSend(main);
    if (name == "import")
        return new TFrmReceive(main);
    if (name == "about")
        return new TFrmAbout(main);
    return nullptr;
}

// Brings the focus to the button as the user does: Tab, or the Enter chain of the header
// editor with its fields filled; the focus is set directly where neither is the point.
void reach(QWidget* window, QAbstractButton* button, const QString& how) {
    if (how == "tab") {
        // At most 40 presses, each sent to whatever has the focus now; a button Tab never reaches
        // ends the loop, and the caller's focus check then fails.
        for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (how == "enter chain") {
        // The order must match the window's Enter chain: the focus must already be on each field
        // before it is filled, and after the last Return it is expected on the save button.
        const char* const fields[] = {"edtLrdw", "edtdwfzr", "edtTjfzr", "edtLrr", "edtLxdh"};
        const QString values[] = {"某省航道局", "钱局长", "孙统计", "周填表", "0571-87654321"};
        for (int i = 0; i < 5; ++i) {
            auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(fields[i]));
            // A failed check here returns from reach only; the test function goes on to its own
            // focus check.
            QCOMPARE(QApplication::focusWidget(), field);
            field->setText(values[i]);
            QTest::keyClick(field, Qt::Key_Return);
        }
    } else {
        button->setFocus(Qt::TabFocusReason);
    }
}

} // namespace

class TstEnterKeys : public QObject {
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void onlyTheFocusedButtonLooksFocused_data();
    void onlyTheFocusedButtonLooksFocused();
};

void TstEnterKeys::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how");
    // "closes": the window closes without a message; "saves": it stores the header and closes;
    // else the message the button's handler shows.
    QTest::addColumn<QString>("effect");
    // bbtnCancel is reached by Tab while bbtnTJ is the window's default, so Enter must press the
    // focused button, not the default.
    QTest::newRow("statistics: 关闭, not the default 开始统计") << "statistics"
                                                                << "bbtnCancel"
                                                                << "tab"
                                                                << "closes";
    // The expected text is the one and only message the prompt must record.
    QTest::newRow("statistics: 开始统计") << "statistics"
                                          << "bbtnTJ"
                                          << "focus"
                                          << "请填写要统计的年份";
    // Both header editors are reached by the Enter chain, which ends on bbtnSave with every field
    // filled.
    QTest::newRow("header editor 1: 保存 at the end of the chain") << "header editor 1"
                                                                   << "bbtnSave"
                                                                   << "enter chain"
                                                                   << "saves";
    QTest::newRow("header editor 2: 保存 at the end of the chain") << "header editor 2"
                                                                   << "bbtnSave"
                                                                   << "enter chain"
                                                                   << "saves";
    // bbtnCancel with nothing filled: the window closes and no header may be stored.
    QTest::newRow("header editor: 关闭") << "header editor 1"
                                         << "bbtnCancel"
                                         << "focus"
                                         << "closes";
    // The test puts "abc" into cbReportYear before this window is shown; the handler's reply to
    // that is the expected text.
    QTest::newRow("report dialog: 生成统计报表") << "report dialog"
                                                 << "bbtnReport"
                                                 << "focus"
                                                 << "您填写的年份不对";
    QTest::newRow("report dialog: 关闭") << "report dialog"
                                         << "bbtnCancel"
                                         << "focus"
                                         << "closes";
    QTest::newRow("survey entry: 关闭") << "survey entry"
                                        << "bbtnclose"
                                        << "focus"
                                        << "closes";
    QTest::newRow("setup: 关闭, not the default 保存") << "setup"
                                                       << "bbtnCancel"
                                                       << "focus"
                                                       << "closes";
    QTest::newRow("section picker: 关闭, not the default 确认") << "section picker"
                                                                << "bbtnCancel"
                                                                << "focus"
                                                                << "closes";
    QTest::newRow("data browser: 关闭") << "data browser"
                                        << "bbtnCancel"
                                        << "focus"
                                        << "closes";
    QTest::newRow("section management: 关闭") << "section management"
                                              << "BitBtn2"
                                              << "focus"
                                              << "closes";
    QTest::newRow("export: 关闭") << "export"
                                  << "bbtnCancel"
                                  << "focus"
                                  << "closes";
    QTest::newRow("import: 关闭") << "import"
                                  << "bbtnCancel"
                                  << "focus"
                                  << "closes";
    QTest::newRow("about: 确定") << "about"
                                 << "BitBtn1"
                                 << "focus"
                                 << "closes";
    QTest::newRow("same start: 返回重新填写观测时段") << "same start"
                                                      << "Button3"
                                                      << "focus"
                                                      << "closes";
    // The length-class editor's buttons sit on a tool bar; tbtnClose is reached by Tab.
    QTest::newRow("length-class editor: 关闭") << "length-class editor"
                                               << "tbtnClose"
                                               << "tab"
                                               << "closes";
    // tbtnDelete asks a question, which the queued No answers; the question text is the only
    // message and the window stays open.
    QTest::newRow("length-class editor: 删除") << "length-class editor"
                                               << "tbtnDelete"
                                               << "focus"
                                               << "是否确定要删除";
}

void TstEnterKeys::enterPressesTheFocusedButton() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, how);
    QFETCH(QString, effect);
    // A fresh Program per row: its own folder, databases, prompt and clock.
    Program p;
    // QPointer turns null once the window is deleted, which WA_DeleteOnClose makes closing do.
    QPointer<QWidget> w = make(window, p);
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // cbReportYear gets text that is no year before the window shows, for the bbtnReport row.
    if (window == "report dialog")
        w->findChild<QComboBox*>("cbReportYear")->setEditText("abc");
    w->show();
    w->activateWindow();
    // Key clicks and QApplication::focusWidget() only refer to this window once it is active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* target = w->findChild<QAbstractButton*>(button);
    QVERIFY(target);
    reach(w, target, how);
    QCOMPARE(QApplication::focusWidget(), target);
    // A question the button asks is answered No.
    p.prompt->answers.enqueue(false);

    // The No queued above is read only by a button that asks; every other row leaves it in the
    // queue unread.
    QTest::keyClick(target, Qt::Key_Return);
    if (effect == "closes" || effect == "saves") {
        // Either the window is already deleted or merely hidden; a closed WA_DeleteOnClose window
        // is deleted later from the event loop, which QTRY_VERIFY keeps running while it polls.
        QTRY_VERIFY(!w || !w->isVisible());
        // Closing and saving must show no message at all.
        QCOMPARE(p.prompt->texts(), QStringList());
    } else {
        QCOMPARE(p.prompt->texts(), QStringList{effect});
        QVERIFY(w && w->isVisible());
    }
    if (window.startsWith("header editor")) {
        // Rows ending in "1" read tag 1, other header rows tag 2, as make set Tag; a header must
        // exist exactly on the rows that save.
        const std::optional<reports::PrintInfo> stored = p.header(window.endsWith('1') ? 1 : 2);
        QCOMPARE(stored.has_value(), effect == "saves");
        // lxdh holds the value typed into the last field of the Enter chain.
        if (stored)
            QCOMPARE(stored->lxdh, QStringLiteral("0571-87654321"));
    }
    // Deletes the window if it is still alive (deleting a null pointer does nothing), before p and
    // its main window go.
    delete w.data();
}

void TstEnterKeys::onlyTheFocusedButtonLooksFocused_data() {
    // Windows with a default button, one other button and a field where the focus starts.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("other");
    QTest::newRow("section picker") << "section picker"
                                    << "cbDmmc"
                                    << "bbtnconfirm"
                                    << "bbtnCancel";
    QTest::newRow("statistics") << "statistics"
                                << "edtYear"
                                << "bbtnTJ"
                                << "bbtnCancel";
}

// The focus goes from a field to the default button and on to the other one by Tab; the
// pictures of the two buttons are compared across the three states, and with a plain twin of
// the default button (its text and size, never default, never focused).
void TstEnterKeys::onlyTheFocusedButtonLooksFocused() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, defaultButton);
    QFETCH(QString, other);
    Program p;
    // Declared after p, so the window is destroyed before the program; no WA_DeleteOnClose here,
    // the unique_ptr owns it.
    std::unique_ptr<QWidget> w(make(window, p));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* def = w->findChild<QPushButton*>(defaultButton);
    auto* next = w->findChild<QPushButton*>(other);
    // Every comparison below assumes def starts as the default button.
    QVERIFY(def && next && def->isDefault());
    // The twin shares def's parent and is declared after w, so it is destroyed first and leaves
    // the parent; in the other order the parent would delete a stack object.
    QPushButton twin(def->text(), def->parentWidget());
    twin.setFont(def->font());
    twin.resize(def->size());
    const auto picture = [](QWidget* b) { return b->grab().toImage(); };

    // The focus is set directly in the field; from there Enter would go to the default button.
    w->findChild<QWidget*>(field)->setFocus(Qt::MouseFocusReason);
    const QImage defaultAtField = picture(def);
    const QImage otherAtField = picture(next);
    // Tab must lead from the field to def and later to next; reach gives up after 40 presses.
    reach(w.get(), def, "tab");
    QCOMPARE(QApplication::focusWidget(), def);
    const QImage defaultFocused = picture(def);
    const QImage otherAtDefault = picture(next);
    reach(w.get(), next, "tab");
    QCOMPARE(QApplication::focusWidget(), next);
    const QImage defaultAtOther = picture(def);
    const QImage otherFocused = picture(next);

    // The twin never takes the focus, so one picture serves every comparison with it.
    const QImage plain = picture(&twin);
    // Faults are collected so that every check runs and one comparison names all that failed.
    QStringList faults;
    if (defaultAtField == plain)
        faults << "the default button looks plain while it takes Enter from the field";
    if (defaultAtField == defaultFocused)
        faults << "the default button looks the same focused and with the focus in the field";
    if (defaultAtOther != plain)
        faults << "the default button is not plain while the other button has the focus";
    if (otherFocused == otherAtField)
        faults << "the other button shows no focus";
    if (otherAtDefault != otherAtField)
        faults << "the other button changes while the default button has the focus";
    QCOMPARE(faults.join("; "), QString());
}

// QTEST_MAIN makes the application object; the moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_MAIN(TstEnterKeys)
#include "tst_enterkeys.moc"
