/*
 * Implements the scripted prompt: each call first appends a PromptMessage to messages, questions
 * take their answer from answers and file dialogs from fileAnswers, and PromptScope installs one
 * as the program's prompt for its lifetime, putting back the one it replaced.
 */
#include "scriptedprompt.h"

#include <QTest>

namespace testing {

void ScriptedPrompt::information(const QString& text) {
    messages.append({PromptMessage::Information, text, platform::kMessageIcon});
}

bool ScriptedPrompt::question(const QString& text, platform::PromptIcon icon) {
    messages.append({PromptMessage::Question, text, icon});
    if (answers.isEmpty()) {
        // qFail records the failure and returns; answering No lets the code under test carry on.
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__,
                     __LINE__);
        return false;
    }
    return answers.dequeue();
}

void ScriptedPrompt::notice(const QString& text, platform::PromptIcon icon) {
    messages.append({PromptMessage::Notice, text, icon});
}

void ScriptedPrompt::error(const QString& text) {
    messages.append({PromptMessage::Error, text, platform::kMessageIcon});
}

QString ScriptedPrompt::openFileName(const QString& title, const QString&, const QString&) {
    // File dialogs keep the default icon; the directory and filter arguments are ignored.
    messages.append({PromptMessage::FileDialog, title});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedPrompt::saveFileName(const QString& title, const QString&, const QString&) {
    messages.append({PromptMessage::FileDialog, title});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedPrompt::existingDirectory(const QString& title, const QString&) {
    messages.append({PromptMessage::FileDialog, title});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QStringList ScriptedPrompt::texts() const {
    QStringList out;
    for (const PromptMessage& m : messages)
        out.append(m.text);
    return out;
}

PromptScope::PromptScope() : m_prompt(std::make_shared<ScriptedPrompt>()) {
    // The replaced prompt is kept so the destructor can put it back; nested scopes must end in
    // reverse order.
    m_previous = platform::setPrompt(m_prompt);
}

PromptScope::~PromptScope() {
    platform::setPrompt(m_previous);
}

} // namespace testing
