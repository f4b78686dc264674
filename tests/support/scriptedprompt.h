// A prompt service for tests: records every message and answers questions from a script.
#pragma once

#include "platform/prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <memory>

namespace testing {

struct PromptMessage {
    enum Kind { Information, Question, Notice, Error, FileDialog } kind;
    QString text;
    platform::PromptIcon icon = platform::PromptIcon::Information;
};

class ScriptedPrompt : public platform::Prompt {
public:
    // Answers of the coming questions, in order; an unscripted question fails the test.
    QQueue<bool> answers;
    // Results of the coming file dialogs, in order; an unscripted dialog returns "".
    QQueue<QString> fileAnswers;
    QList<PromptMessage> messages;

    void information(const QString& text) override;
    bool question(const QString& text, platform::PromptIcon icon) override;
    void notice(const QString& text, platform::PromptIcon icon) override;
    void error(const QString& text) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString existingDirectory(const QString& title, const QString& dir) override;

    QStringList texts() const;
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
};

// Installs a scripted prompt for the lifetime of the object.
class PromptScope {
public:
    PromptScope();
    ~PromptScope();
    ScriptedPrompt& operator*() { return *m_prompt; }
    ScriptedPrompt* operator->() { return m_prompt.get(); }

private:
    std::shared_ptr<ScriptedPrompt> m_prompt;
    std::shared_ptr<platform::Prompt> m_previous;
};

} // namespace testing
