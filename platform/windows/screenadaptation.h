// Windows are laid out for a 1024 x 768 screen and stretched to any other width.
#pragma once

class QWidget;

namespace platform {

struct ScreenFit {
    double scale = 1.0; // screen width / 1024
    int width = 0;
    int height = 0;
    bool changed = false;
};

// The size a window of the design size takes on a screen; unchanged at 1024 pixels wide.
ScreenFit fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight);
// A design width scaled to the screen, the quotient rounded toward zero.
int scaledWidth(int designWidth, int screenWidth);

// Applies the fit to a window on its screen; maximises it when asked and the size changed.
void adaptToScreen(QWidget* window, bool maximise);

} // namespace platform
