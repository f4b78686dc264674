#include "platform/windows/enterkey.h"

#include <QEvent>
#include <QKeyEvent>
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

// Watches the window (to catch buttons made after the call, once it is shown) and each of its
// buttons (which receive the key while they have the focus).
class EnterKey : public QObject {
public:
    explicit EnterKey(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        takeButtons();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            if (event->type() == QEvent::Show)
                takeButtons();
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
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setAutoDefault(false);
            b->installEventFilter(this);
        }
    }

    QWidget* m_window;
};

} // namespace

void enterPressesFocusedButton(QWidget* window) {
    new EnterKey(window);
}

} // namespace platform
