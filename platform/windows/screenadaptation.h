// Windows are laid out for a 1024 x 768 screen and adapt to any other width: the font grows or
// shrinks with the screen, the width follows the screen width and the height the screen height.
// At exactly 1024 pixels wide a window keeps its design size and font.
#pragma once

#include <QSize>

class QWidget;

namespace platform {

struct ScreenFit {
    double scale = 1.0; // screen width / 1024
    int width = 0;
    int height = 0;
    bool changed = false;
    // The factor of the font: the smaller of the width and height factors, so that the grown
    // contents fit both the new width and the new height.
    double fontScale = 1.0;
};

// The size a window of the design size takes on a screen; unchanged at 1024 pixels wide.
ScreenFit fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight);
// A design width scaled to the screen, the quotient rounded toward zero.
int scaledWidth(int designWidth, int screenWidth);

// The one screen adaptation every window runs at the end of its construction, once its
// layout is built. The design size is the size the window was given, or else the size its
// layout asks for at the design font. Maximises the window when asked and the screen is not
// the design screen. Children placed by hand move and grow across by the width factor and
// down by the height factor, as the window does. Returns the fit it applied, so that a window
// can size what it draws itself (chart texts) by the same factors.
ScreenFit adaptToScreen(QWidget* window, bool maximise);
// The same against a given screen size (the window's own screen above).
ScreenFit adaptToScreen(QWidget* window, bool maximise, const QSize& screen);

// The screen size the adaptation works against: the window's screen unless tests set a size
// (an empty size returns to the real screen).
QSize screenSizeOf(const QWidget* window);
// The height a window may take on that screen, the desktop's panels left out (the whole height
// of a size that tests set).
int availableScreenHeightOf(const QWidget* window);
void setScreenSizeOverride(const QSize& size);

} // namespace platform
