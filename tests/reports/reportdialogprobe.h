// What the report dialog tests watch: the messages apart from the file dialogs and the files
// the desktop was asked to open (a test may act while one is being opened). The openers and
// hooks a test installs are reset when the probe goes.
#pragma once

#include "observation/windows/windowdispatch.h"
#include "platform/desktop.h"
#include "scriptedprompt.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace testing {

struct ReportDialogProbe {
    PromptScope prompt;
    QList<QUrl> opened;
    std::function<void()> whileOpening;

    ReportDialogProbe() {
        platform::setDesktopOpener([this](const QUrl& url) {
            opened.append(url);
            if (whileOpening)
                whileOpening();
            return true;
        });
    }
    ~ReportDialogProbe() {
        platform::setDesktopOpener({});
        observation::setModalHook({});
        observation::setOpener(observation::Window::ReportDialog, {});
    }
    ReportDialogProbe(const ReportDialogProbe&) = delete;
    ReportDialogProbe& operator=(const ReportDialogProbe&) = delete;

    QStringList shown() {
        QStringList out;
        for (const PromptMessage& m : prompt->messages)
            if (m.kind != PromptMessage::FileDialog)
                out << m.text;
        return out;
    }
    int fileDialogs() { return int(prompt->messages.size() - shown().size()); }
};

} // namespace testing
