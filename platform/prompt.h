// The prompt service: every message box and file dialog of the program goes through it, so
// that tests can answer them. Messages carry the caption "信息提示". The service alone decides
// the icon: errors, refusals and notices show the information icon; only a message that names
// another icon (the charts' printer message) shows it.
#pragma once

#include <QString>
#include <memory>

namespace platform {

inline const QString kPromptCaption = QStringLiteral("信息提示");

enum class PromptIcon { Information, Question, Error };

// The icon of every error, refusal and notice.
inline constexpr PromptIcon kMessageIcon = PromptIcon::Information;

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual void information(const QString& text) = 0;
    // A yes/no question; the icon is the question mark unless given.
    virtual bool question(const QString& text, PromptIcon icon = PromptIcon::Question) = 0;
    // A notice with an icon of its own (the question icon of the over-long observer name, the
    // error icon of the charts' printer message).
    virtual void notice(const QString& text, PromptIcon icon) = 0;
    // A failure: shown like any notice, with kMessageIcon.
    virtual void error(const QString& text) = 0;
    // File dialogs: an empty result means cancelled.
    virtual QString openFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    virtual QString existingDirectory(const QString& title, const QString& dir) = 0;
};

// A failure told to the user: a Chinese sentence saying what failed, then the cause as the
// database or the system reported it, on a line of its own.
QString failureText(const QString& whatFailed, const QString& cause);
void reportFailure(const QString& whatFailed, const QString& cause);

// The installed service; message boxes by default once the window library installs them.
Prompt& prompt();
// Installs a service and returns the previous one (tests restore it).
std::shared_ptr<Prompt> setPrompt(std::shared_ptr<Prompt> service);

} // namespace platform
