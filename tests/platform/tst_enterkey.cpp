// Enter on a focused button presses it; the default button takes Enter only when no other
// button has the focus; without a default button Enter in a field presses nothing. The same
// in dialogs and in plain windows, for buttons made before and after the rule was applied and
// for tool-bar buttons. A focused button shows its focus frame whoever moved the focus, and it
// alone: the default button looks default only while it would take Enter.
#include "platform/windows/enterkey.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

struct Window {
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QPushButton* twin = nullptr; // first's text and size, never default nor focused
    QPushButton* late = nullptr;
    QToolButton* tool = nullptr;
    QStringList pressed;

    Window(bool dialog, bool withDefault) {
        window.reset(dialog ? new QDialog : new QWidget);
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        first = button("first", layout);
        second = button("second", layout);
        twin = button("twin", layout);
        twin->setText(first->text());
        twin->setFocusPolicy(Qt::NoFocus);
        if (withDefault)
            first->setDefault(true);
        tool = new QToolButton(window.get());
        tool->setObjectName(QStringLiteral("tool"));
        tool->setText(QStringLiteral("tool"));
        QObject::connect(tool, &QToolButton::clicked,
                         [this] { pressed << QStringLiteral("tool"); });
        layout->addWidget(tool);
        platform::enterPressesFocusedButton(window.get());
        late = button("late", layout);
        window->show();
        window->activateWindow();
    }
    QPushButton* button(const char* name, QVBoxLayout* layout) {
        auto* b = new QPushButton(QString::fromLatin1(name), window.get());
        b->setObjectName(QString::fromLatin1(name));
        QObject::connect(b, &QPushButton::clicked, [this, b] { pressed << b->objectName(); });
        layout->addWidget(b);
        return b;
    }
};

} // namespace

class TstEnterKey : public QObject {
    Q_OBJECT

private slots:
    void enterGoesToTheFocusedButtonElseTheDefault_data();
    void enterGoesToTheFocusedButtonElseTheDefault();
    void focusedButtonShowsItsFocus_data();
    void focusedButtonShowsItsFocus();
    void onlyTheFocusedButtonLooksFocused_data();
    void onlyTheFocusedButtonLooksFocused();
};

void TstEnterKey::enterGoesToTheFocusedButtonElseTheDefault_data() {
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("pressed");
    for (const bool dialog : {true, false}) {
        const QString kind = dialog ? "dialog: " : "window: ";
        QTest::newRow(qPrintable(kind + "other button, default set"))
            << dialog << true << "second" << int(Qt::Key_Return) << QStringList{"second"};
        QTest::newRow(qPrintable(kind + "default button"))
            << dialog << true << "first" << int(Qt::Key_Return) << QStringList{"first"};
        QTest::newRow(qPrintable(kind + "button made after the rule, keypad Enter"))
            << dialog << true << "late" << int(Qt::Key_Enter) << QStringList{"late"};
        QTest::newRow(qPrintable(kind + "other button, no default"))
            << dialog << false << "second" << int(Qt::Key_Return) << QStringList{"second"};
        QTest::newRow(qPrintable(kind + "field, no default"))
            << dialog << false << "field" << int(Qt::Key_Return) << QStringList{};
        QTest::newRow(qPrintable(kind + "tool button, default set"))
            << dialog << true << "tool" << int(Qt::Key_Return) << QStringList{"tool"};
        QTest::newRow(qPrintable(kind + "field takes the default"))
            << dialog << true << "field" << int(Qt::Key_Return) << QStringList{"first"};
    }
}

void TstEnterKey::enterGoesToTheFocusedButtonElseTheDefault() {
    QFETCH(bool, dialog);
    QFETCH(bool, withDefault);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QStringList, pressed);
    Window w(dialog, withDefault);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QWidget* target = focus == "field" ? static_cast<QWidget*>(w.field)
                                       : w.window->findChild<QAbstractButton*>(focus);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(w.pressed, pressed);
}

void TstEnterKey::focusedButtonShowsItsFocus_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("reason");
    QTest::newRow("set by the program") << "second" << int(Qt::OtherFocusReason);
    QTest::newRow("moved by a key chain") << "second" << int(Qt::TabFocusReason);
    QTest::newRow("clicked") << "second" << int(Qt::MouseFocusReason);
    QTest::newRow("made after the rule") << "late" << int(Qt::OtherFocusReason);
}

// No Tab key was typed: the focus frame still tells where Enter will act.
void TstEnterKey::focusedButtonShowsItsFocus() {
    QFETCH(QString, button);
    QFETCH(int, reason);
    Window w(true, false);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    auto* target = w.window->findChild<QPushButton*>(button);
    w.field->setFocus(Qt::MouseFocusReason);
    const QImage unfocused = target->grab().toImage();
    target->setFocus(Qt::FocusReason(reason));
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(target->grab().toImage() != unfocused);
}

void TstEnterKey::onlyTheFocusedButtonLooksFocused_data() {
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("focus");
    // How the default button "first" looks then: "default" (it takes Enter from the field),
    // "focused" or "plain".
    QTest::addColumn<QString>("looks");
    for (const bool dialog : {true, false}) {
        const QString kind = dialog ? "dialog: " : "window: ";
        QTest::newRow(qPrintable(kind + "field")) << dialog << "field"
                                                  << "default";
        QTest::newRow(qPrintable(kind + "default button")) << dialog << "first"
                                                           << "focused";
        QTest::newRow(qPrintable(kind + "other button")) << dialog << "second"
                                                         << "plain";
        QTest::newRow(qPrintable(kind + "tool button")) << dialog << "tool"
                                                        << "plain";
        QTest::newRow(qPrintable(kind + "button made after the rule")) << dialog << "late"
                                                                       << "plain";
    }
}

// The three looks of the default button differ, and the one it shows says where Enter goes:
// to it when it looks default or focused, to the focused button when it looks plain.
void TstEnterKey::onlyTheFocusedButtonLooksFocused() {
    QFETCH(bool, dialog);
    QFETCH(QString, focus);
    QFETCH(QString, looks);
    Window w(dialog, true);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QMap<QString, QImage> look;
    w.field->setFocus(Qt::MouseFocusReason);
    look["default"] = w.first->grab().toImage();
    w.first->setFocus(Qt::TabFocusReason);
    look["focused"] = w.first->grab().toImage();
    look["plain"] = w.twin->grab().toImage();

    QWidget* target = focus == "field" ? static_cast<QWidget*>(w.field)
                                       : w.window->findChild<QAbstractButton*>(focus);
    target->setFocus(Qt::TabFocusReason);
    const QImage now = w.first->grab().toImage();
    QStringList shown; // the looks the picture matches
    for (auto i = look.cbegin(); i != look.cend(); ++i)
        if (now == i.value())
            shown << i.key();
    QCOMPARE(shown.join(", "), looks);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.pressed, QStringList{looks == "plain" ? focus : QStringLiteral("first")});
}

QTEST_MAIN(TstEnterKey)
#include "tst_enterkey.moc"
