// The prompt service shown as real message boxes and file dialogs.
#pragma once

#include "platform/prompt.h"

class QFont;

namespace platform {

// The narrowest message box: wide enough to show its caption in the title bar.
int minimumPromptWidth(const QFont& font);

class MessageBoxPrompt : public Prompt {
public:
    void information(const QString& text) override;
    bool question(const QString& text, PromptIcon icon) override;
    void notice(const QString& text, PromptIcon icon) override;
    void error(const QString& text) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString existingDirectory(const QString& title, const QString& dir) override;
};

} // namespace platform
