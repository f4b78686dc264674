// The clock service: "now" for every part of the program, replaceable by tests.
#pragma once

#include <QDateTime>
#include <functional>

namespace platform {

QDateTime now();
// Installs a clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

// 'yyyy-MM-dd HH:mm:ss', the timestamp text of the databases.
QString timestampText(const QDateTime& t);

} // namespace platform
