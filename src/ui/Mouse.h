#pragma once

#include <functional>

class QWidget;

// Forwards mouse-wheel turns over a window to a handler, the window itself
// still scrolling as it would.
namespace mouse {

// The mouse keys as bits (1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle), the
// rotation in multiples of 120 (positive when the wheel turns away from the
// user), and the pointer's position on the screen.
using WheelHandler = std::function<void(int keys, int rotation, int x, int y)>;

void installWheelHook(QWidget *form, WheelHandler handler);
void removeWheelHook(QWidget *form);

} // namespace mouse
