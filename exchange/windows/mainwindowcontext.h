// What both exchange windows take from the main window: its connections, the program folder,
// the operator name, with the working folder and the archive password of this installation.
// Also the old layout's outer window sizes, which include the frame.
#pragma once

#include "exchange/exchangecontext.h"

class QWidget;

namespace exchange {

// The frame of a window takes about this much of its outer size.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 34;

ExchangeContext mainWindowContext();

// Gives the window the client size of an outer size of the old layout.
void setOuterSize(QWidget* window, int width, int height);

} // namespace exchange
