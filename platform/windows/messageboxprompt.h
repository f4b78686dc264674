// The prompt service shown as real message boxes and file dialogs.
#pragma once

#include "platform/prompt.h"

class QFont;
class QScreen;

namespace platform {

// The narrowest message box: wide enough to show its caption in the title bar.
int minimumPromptWidth(const QFont& font);

// The width of the widest line of a text of several lines; 0 for a text of one line, which
// the box may wrap as it likes.
int widestTextLine(const QString& text, const QFont& font);
// The widest text a message box can show on the screen beside its icon.
int promptTextRoom(const QScreen* screen);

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
