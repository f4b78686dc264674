#include "platform/windows/enterkey.h"

#include "platform/windows/defaultbuttonstyle.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace platform {

namespace {

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Push buttons and tool-bar buttons; check boxes and radio buttons leave Enter to the key
// chains of their windows.
QAbstractButton* pressable(QObject* object) {
    if (auto* push = qobject_cast<QPushButton*>(object))
        return push;
    return qobject_cast<QToolButton*>(object);
}

// Watches the window (to catch buttons made after the call, once it is shown, and an Enter
// that no field took) and each of its buttons (which receive the key while they have the
// focus).
class EnterKey : public QObject {
public:
    explicit EnterKey(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        takeButtons();
        connect(qApp, &QApplication::focusChanged, this, &EnterKey::followFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::Show)
                takeButtons();
            // An Enter that no field took goes to the default button: a dialog would do so
            // itself, a plain window would not.
            if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)) &&
                m_default && m_default->isDefault() && m_default->isVisible()) {
                if (m_default->isEnabled())
                    m_default->click();
                return true;
            }
            return false;
        }
        QAbstractButton* button = pressable(watched);
        if (!button)
            return false;
        if (event->type() == QEvent::FocusIn) {
            // The style draws the focus frame only once the window was told that the keyboard
            // moved the focus, which Qt does for Tab alone; an Enter chain or the program
            // moves it too, and the button Enter will press must show it.
            button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

private:
    void takeButtons() {
        for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>()) {
            if (b->window() != m_window || !pressable(b))
                continue;
            // Qt's dialogs would otherwise make the first such button the default one, which
            // would take an Enter typed into a field of a window that has no default button.
            if (auto* push = qobject_cast<QPushButton*>(b)) {
                push->setAutoDefault(false);
                if (!m_default && push->isDefault()) {
                    m_default = push;
                    push->setStyle(defaultButtonStyle());
                }
            }
            b->installEventFilter(this);
        }
        followFocus();
    }

    // The default button is default, in its look and for Enter, only while no other button of
    // the window has the focus: a focused button takes Enter and alone shows the focus frame.
    void followFocus() {
        if (!m_default)
            return;
        QWidget* focus = m_window->focusWidget();
        m_default->setDefault(focus == m_default || !focus || focus->window() != m_window ||
                              !pressable(focus));
    }

    QWidget* m_window;
    QPointer<QPushButton> m_default;
};

} // namespace

void enterPressesFocusedButton(QWidget* window) {
    new EnterKey(window);
}

} // namespace platform
