#pragma once

// Size and resolution of the screen the program shows its windows on.
// Without a screen (no graphical application) a 1280 x 1024 screen at 96 dpi
// is assumed so that the logic still has sensible defaults.
namespace screenInfo {

// In Qt's logical pixels, which a scale factor (QT_SCALE_FACTOR, a desktop
// at 200 %) makes fewer than the screen has.
int widthPixels();
int heightPixels();

// The screen's own pixels: the logical size times the device pixel ratio.
int widthDevicePixels();
int heightDevicePixels();

// Twips per pixel: 1440 / logical dpi (15 at 96 dpi).
double twipsPerPixelX();
double twipsPerPixelY();

// Screen size in twips.
int widthTwips();
int heightTwips();

} // namespace screenInfo
