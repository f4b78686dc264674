/*
 * Keeps the openers in a function-local static hash, created on first use, so any library's
 * start-up code can register before or after the others. open looks a window up and runs a copy of
 * its opener. showModal waits in one of three ways: through the test hook, through QDialog::exec,
 * or in a local event loop that HideWatcher ends. In each case it then deletes the window if it
 * still exists.
 */
#include "observation/windows/windowdispatch.h"

#include "platform/prompt.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>

namespace observation {

namespace {
QHash<Window, Opener>& openers() {
    static QHash<Window, Opener> table;
    return table;
}

std::function<void(QWidget*)>& modalHook() {
    static std::function<void(QWidget*)> hook;
    return hook;
}

// Ends a local loop when a plain window is hidden or closed.
class HideWatcher : public QObject {
public:
    // The filter only watches; every event still reaches the window.
    HideWatcher(QWidget* window, QEventLoop* loop) : m_loop(loop) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_loop;
};
} // namespace

void setOpener(Window window, Opener opener) {
    if (opener)
        openers().insert(window, std::move(opener));
    else
        openers().remove(window);
}

bool hasOpener(Window window) {
    return openers().contains(window);
}

void open(Window window, const OpenRequest& request) {
    const auto found = openers().constFind(window);
    if (found == openers().constEnd()) {
        platform::prompt().information(kNotYetProvided);
        return;
    }
    // A copy, so that an opener that replaces itself keeps running.
    const Opener opener = found.value();
    opener(request);
}

// The QPointer becomes null if the window is deleted while it is shown, so the result is read, and
// the delete at the end acts, only on a window that still exists.
int showModal(QWidget* window) {
    QPointer<QWidget> guard(window);
    auto* dialog = qobject_cast<QDialog*>(window);
    int result = 0;
    if (modalHook()) {
        // The hook is copied before use, so a hook that replaces itself keeps running.
        const auto hook = modalHook();
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        hook(window);
        if (dialog && guard)
            result = dialog->result();
    } else if (dialog) {
        result = dialog->exec();
    } else {
        // A plain window has no exec of its own, so a local loop blocks until the window hides.
        window->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        HideWatcher watcher(window, &loop);
        window->show();
        loop.exec(QEventLoop::DialogExec);
    }
    // A window that released itself on close is gone already.
    delete guard.data();
    return result;
}

void setModalHook(std::function<void(QWidget*)> hook) {
    modalHook() = std::move(hook);
}

} // namespace observation
