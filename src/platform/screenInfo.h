#pragma once

// Size and resolution of the screen the program shows its windows on.
// Without a screen (no graphical application) a 1280 x 1024 screen at 96 dpi
// is assumed so that the logic still has sensible defaults.
namespace screenInfo {

int widthPixels();
int heightPixels();

// Twips per pixel: 1440 / logical dpi (15 at 96 dpi).
double twipsPerPixelX();
double twipsPerPixelY();

// Screen size in twips.
int widthTwips();
int heightTwips();

} // namespace screenInfo
