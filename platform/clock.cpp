/*
 * Keeps one process-wide replaceable clock: now() calls the installed function when there is one,
 * otherwise the system clock, and timestampText formats to whole seconds.
 */
#include "platform/clock.h"

namespace platform {

namespace {
std::function<QDateTime()>& installed() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now() {
    return installed() ? installed()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) {
    installed() = std::move(clock);
}

QString timestampText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace platform
