#include "platform/windows/screenadaptation.h"

#include <QFont>
#include <QFormLayout>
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

QFont scaledFont(QFont font, double scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    return font;
}

// A form's rows grow with the font alone while its window's height follows the screen height:
// the height left over goes into the gaps between the rows, not into a band under the last.
// Only for a window that its form fills at design size; one given a size of its own keeps the
// rows as they stand in it.
void spreadFormRows(QWidget* window, int height) {
    auto* form = qobject_cast<QFormLayout*>(window->layout());
    if (!form || form->rowCount() < 2 || window->testAttribute(Qt::WA_Resized))
        return;
    // Before the window is shown a grown font does not reach the sizes its layouts keep.
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
    form->invalidate();
    const int leftover = height - form->sizeHint().height();
    if (leftover <= 0)
        return;
    const int gaps = form->rowCount() - 1;
    form->setVerticalSpacing(form->verticalSpacing() + leftover / gaps);
    // What the gaps cannot share evenly goes half above the first row, half under the last.
    const int rest = leftover % gaps;
    QMargins margins = form->contentsMargins();
    margins.setTop(margins.top() + rest / 2);
    margins.setBottom(margins.bottom() + rest - rest / 2);
    form->setContentsMargins(margins);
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

int availableScreenHeightOf(const QWidget* window) {
    if (!screenOverride().isEmpty())
        return screenOverride().height();
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().height() : kDesignHeight;
}

void setScreenSizeOverride(const QSize& size) {
    screenOverride() = size;
}

ScreenFit adaptToScreen(QWidget* window, bool maximise) {
    return adaptToScreen(window, maximise, screenSizeOf(window));
}

ScreenFit adaptToScreen(QWidget* window, bool maximise, const QSize& screen) {
    const QSize design = designSize(window);
    const ScreenFit fit =
        fitToScreen(screen.width(), screen.height(), design.width(), design.height());
    if (!fit.changed)
        return fit;
    // Widgets whose class has a font of its own (a grid's header, say) do not follow the
    // window's font; those left unchanged are scaled one by one.
    QList<std::pair<QWidget*, QFont>> before;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->testAttribute(Qt::WA_SetFont))
            before.append({child, child->font()});
    // Widgets placed by hand (no layout in their parent) move and grow with the window, as
    // laid-out ones do through their layouts: across with the screen width, down with the
    // screen height, which the window's height follows. Grown down with the width, the lower
    // ones would leave a window of a wide screen.
    const double down = double(screen.height()) / kDesignHeight;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QWidget* parent = child->parentWidget();
        if (child->isWindow() || !parent || parent->layout())
            continue;
        const QRect r = child->geometry();
        child->setGeometry(qRound(r.x() * fit.scale), qRound(r.y() * down),
                           qRound(r.width() * fit.scale), qRound(r.height() * down));
    }
    window->setFont(scaledFont(window->font(), fit.fontScale));
    for (const auto& [child, font] : before)
        if (child->font() == font)
            child->setFont(scaledFont(font, fit.fontScale));
    // A minimum set at the design font (a field width, say) would keep the window from the size
    // of a smaller screen.
    window->setMinimumSize(window->minimumSize().boundedTo(QSize(fit.width, fit.height)));
    spreadFormRows(window, fit.height);
    window->resize(fit.width, fit.height);
    if (maximise)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return fit;
}

} // namespace platform
