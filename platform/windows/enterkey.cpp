#include "platform/windows/enterkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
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
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || event->type() != QEvent::KeyPress ||
            !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

private:
    void takeButtons() {
        for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
            if (b->window() != m_window)
                continue;
            // Qt's dialogs would otherwise make the first such button the default one, which
            // would take an Enter typed into a field of a window that has no default button.
            b->setAutoDefault(false);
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
