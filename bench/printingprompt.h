// The prompt of the benchmarks that drive windows: every message is printed and counted; a
// question is answered No. A benchmark answers nothing and must not be asked anything.
#pragma once

#include "platform/prompt.h"

#include <cstdio>

namespace bench {

class PrintingPrompt : public platform::Prompt {
public:
    void information(const QString& text) override { say(text); }
    bool question(const QString& text, platform::PromptIcon) override {
        say(text);
        return false;
    }
    void notice(const QString& text, platform::PromptIcon) override { say(text); }
    void error(const QString& text) override { say(text); }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingDirectory(const QString&, const QString&) override { return {}; }

    int said = 0;

private:
    void say(const QString& text) {
        ++said;
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    }
};

} // namespace bench
