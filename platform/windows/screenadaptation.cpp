#include "platform/windows/screenadaptation.h"

#include <QFont>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;

QSize& screenOverride() {
    static QSize size;
    return size;
}

QSize designSize(QWidget* window) {
    if (window->testAttribute(Qt::WA_Resized))
        return window->size();
    if (QLayout* layout = window->layout())
        layout->activate();
    return window->sizeHint()
        .expandedTo(window->minimumSize())
        .expandedTo(window->minimumSizeHint());
}
} // namespace

ScreenFit fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight) {
    ScreenFit fit{1.0, designWidth, designHeight, false, 1.0};
    if (screenWidth == kDesignWidth || screenWidth <= 0 || screenHeight <= 0)
        return fit;
    fit.scale = double(screenWidth) / kDesignWidth;
    fit.width = int(qint64(screenWidth) * designWidth / kDesignWidth);
    fit.height = int(qint64(screenHeight) * designHeight / kDesignHeight);
    fit.fontScale = std::min(fit.scale, double(screenHeight) / kDesignHeight);
    fit.changed = true;
    return fit;
}

int scaledWidth(int designWidth, int screenWidth) {
    return int((qint64(designWidth) * screenWidth) / kDesignWidth);
}

QSize screenSizeOf(const QWidget* window) {
    if (!screenOverride().isEmpty())
        return screenOverride();
    const QScreen* screen = window->screen();
    return screen ? screen->size() : QSize(kDesignWidth, kDesignHeight);
}

void setScreenSizeOverride(const QSize& size) {
    screenOverride() = size;
}

void adaptToScreen(QWidget* window, bool maximise) {
    adaptToScreen(window, maximise, screenSizeOf(window));
}

void adaptToScreen(QWidget* window, bool maximise, const QSize& screen) {
    const QSize design = designSize(window);
    const ScreenFit fit =
        fitToScreen(screen.width(), screen.height(), design.width(), design.height());
    if (!fit.changed)
        return;
    QFont font = window->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * fit.fontScale);
    else
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * fit.fontScale)));
    window->setFont(font);
    // A minimum set at the design font (a field width, say) would keep the window from the size
    // of a smaller screen.
    window->setMinimumSize(window->minimumSize().boundedTo(QSize(fit.width, fit.height)));
    window->resize(fit.width, fit.height);
    if (maximise)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace platform
