/*
 * Holds the one installed prompt service and builds failure messages on top of it. `prompt()`
 * throws when no service is installed, so one must be set before the first message.
 */
#include "platform/prompt.h"

#include <stdexcept>

namespace platform {

namespace {
std::shared_ptr<Prompt>& installed() {
    static std::shared_ptr<Prompt> service;
    return service;
}
} // namespace

Prompt& prompt() {
    if (!installed())
        throw std::logic_error("no prompt service installed");
    return *installed();
}

QString failureText(const QString& whatFailed, const QString& cause) {
    return cause.isEmpty() ? whatFailed : whatFailed + QStringLiteral("：\n") + cause;
}

void reportFailure(const QString& whatFailed, const QString& cause) {
    prompt().error(failureText(whatFailed, cause));
}

std::shared_ptr<Prompt> setPrompt(std::shared_ptr<Prompt> service) {
    // The swap installs the new service and hands back the previous one, which may be empty.
    std::swap(installed(), service);
    return service;
}

} // namespace platform
