#pragma once

class QWidget;

// Holds a window at a minimum size while the user drags its border, and at
// most at the size of its screen (maximising still fills the screen).
namespace hookResizeModule {

inline constexpr int minimumWidth = 756;
inline constexpr int minimumHeight = 408;

void installMinimumSizeHook(QWidget *form);
// Gives the window back the limits it had before.
void removeMinimumSizeHook(QWidget *form);

} // namespace hookResizeModule
