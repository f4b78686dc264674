#include "platform/windows/screenadaptation.h"

#include <QFont>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
} // namespace

ScreenFit fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight) {
    ScreenFit fit{1.0, designWidth, designHeight, false};
    if (screenWidth == kDesignWidth || screenWidth <= 0)
        return fit;
    fit.scale = double(screenWidth) / kDesignWidth;
    fit.width = int(double(screenWidth) * designWidth / kDesignWidth);
    fit.height = int(double(screenHeight) * designHeight / kDesignHeight);
    fit.changed = true;
    return fit;
}

int scaledWidth(int designWidth, int screenWidth) {
    return int((qint64(designWidth) * screenWidth) / kDesignWidth);
}

void adaptToScreen(QWidget* window, bool maximise) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QSize size = screen->size();
    const ScreenFit fit =
        fitToScreen(size.width(), size.height(), window->width(), window->height());
    if (!fit.changed)
        return;
    window->resize(fit.width, fit.height);
    if (maximise)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace platform
