// Pretends a screen size for the windows made during a scope's lifetime, and returns to the
// real screen when the scope ends, also when a failing check leaves the test early.
#pragma once

#include "platform/windows/screenadaptation.h"

#include <QSize>

namespace testing {

class ScreenScope {
public:
    explicit ScreenScope(const QSize& size) { platform::setScreenSizeOverride(size); }
    ~ScreenScope() { platform::setScreenSizeOverride({}); }
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;
};

} // namespace testing
