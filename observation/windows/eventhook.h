// Per-widget event handlers as closures, so that a window can give each field its own key
// protocol without one shared eventFilter.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace observation {

class EventHook : public QObject {
public:
    EventHook(QObject* target, std::function<bool(QEvent*)> handler)
        : QObject(target), m_handler(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

private:
    std::function<bool(QEvent*)> m_handler;
};

// Installs a handler of the target's events; returning true swallows the event.
inline void onEvents(QObject* target, std::function<bool(QEvent*)> handler) {
    new EventHook(target, std::move(handler));
}

enum class KeyKind { Enter, Backspace, Character, Other };

// Typed characters are what a key filter may drop; keys without text (arrows, Delete, Tab)
// and shortcuts keep working.
inline KeyKind keyKind(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return KeyKind::Enter;
    if (key->key() == Qt::Key_Backspace)
        return KeyKind::Backspace;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyKind::Other;
    // Delete carries the text 0x7f under X11; like the arrows it edits, it types nothing.
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f ||
        key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete)
        return KeyKind::Other;
    return KeyKind::Character;
}

// The key protocol of a field: Enter moves to `next` when it is enabled (an Enter into a
// disabled field is dropped); typed characters that `accept` refuses are dropped.
inline void keyChain(QWidget* field, std::function<QWidget*()> next,
                     std::function<bool(QChar)> accept = {}) {
    onEvents(field, [next = std::move(next), accept = std::move(accept)](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        switch (keyKind(key)) {
        case KeyKind::Enter:
            if (QWidget* target = next(); target && target->isEnabled())
                target->setFocus(Qt::TabFocusReason);
            return true;
        case KeyKind::Character:
            return accept && !accept(key->text().at(0));
        default:
            return false;
        }
    });
}

} // namespace observation
