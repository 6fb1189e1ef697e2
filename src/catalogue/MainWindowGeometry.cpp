/*
 * Derives the main window's first-start and minimum geometry in twips from the screen's size in
 * pixels and its twips-per-pixel factors, and clamps stored values as they are set back. The
 * defaults are read from the screen on every call, so they follow whatever screen is current then.
 * reset copies them into the one shared object and puts the window state back to 0.
 */
#include "catalogue/MainWindowGeometry.h"

#include "platform/ScreenInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// std::lround rounds halves away from zero, so 12.5 twips becomes 13.
int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// Where a share of the screen is smaller, the first start takes this size if
// the screen has room for it beside a margin.
constexpr int comfortableFormWidthPixels = 1000;
constexpr int comfortableFormHeightPixels = 640;
constexpr int defaultFormMarginPixels = 48;

// A side of the first start's window, in Qt's pixels: a share of the
// screen's side, at least the comfortable size where the screen has room.
int defaultSidePixels(int screenPixels, int minimum, int comfortable, int largest) {
    // For a 1920-pixel side: share 1440, roomy min(1000, 1872) = 1000, so 1440, which the largest
    // of 1440 allows. For a 1280 side: share 960 but roomy 1000, so 1000. For an 800 side: share
    // 600, roomy 752, and the minimum 756 wins even though it passes the margin.
    const int share = screenPixels * MainWindowGeometry::defaultFormQuarters / 4;
    const int roomy = std::min(comfortable, screenPixels - defaultFormMarginPixels);
    return std::max(minimum, std::min(largest, std::max(share, roomy)));
}

} // namespace

MainWindowGeometry &mainWindowGeometry() {
    // Built on the first call; its constructor's reset reads the screen at that moment.
    static MainWindowGeometry geometry;
    return geometry;
}

void MainWindowGeometry::reset() {
    m_left = defaultFormLeft();
    m_top = defaultFormTop();
    m_width = defaultFormWidth();
    m_height = defaultFormHeight();
    m_windowState = 0;
}

int MainWindowGeometry::defaultFormWidth() {
    return rounded(defaultSidePixels(screenInfo::widthPixels(), minimumFormWidthPixels,
                                     comfortableFormWidthPixels, largestDefaultFormWidthPixels) *
                   screenInfo::twipsPerPixelX());
}

int MainWindowGeometry::defaultFormHeight() {
    return rounded(defaultSidePixels(screenInfo::heightPixels(), minimumFormHeightPixels,
                                     comfortableFormHeightPixels, largestDefaultFormHeightPixels) *
                   screenInfo::twipsPerPixelY());
}

int MainWindowGeometry::defaultFormLeft() {
    // Half the leftover width; a default wider than the screen would give a negative left, which
    // becomes 0.
    return std::max(0, rounded((screenInfo::widthTwips() - defaultFormWidth()) / 2.0));
}

int MainWindowGeometry::defaultFormTop() {
    return std::max(0, rounded((screenInfo::heightTwips() - defaultFormHeight()) / 2.0));
}

int MainWindowGeometry::minimumFormWidth() {
    return rounded(minimumFormWidthPixels * screenInfo::twipsPerPixelX());
}

int MainWindowGeometry::minimumFormHeight() {
    return rounded(minimumFormHeightPixels * screenInfo::twipsPerPixelY());
}

void MainWindowGeometry::setPelmaroFormLeft(int value) {
    // A value equal to the screen's width is kept; only values beyond it or below zero become the
    // centred default.
    if (value > screenInfo::widthTwips() || value < 0)
        value = defaultFormLeft();
    m_left = value;
}

void MainWindowGeometry::setPelmaroFormTop(int value) {
    if (value > screenInfo::heightTwips() || value < 0)
        value = defaultFormTop();
    m_top = value;
}

void MainWindowGeometry::setPelmaroFormWidth(int value) {
    // There is no upper bound, so a width larger than the screen is kept.
    if (value < minimumFormWidth())
        value = minimumFormWidth();
    m_width = value;
}

void MainWindowGeometry::setPelmaroFormHeight(int value) {
    if (value < minimumFormHeight())
        value = minimumFormHeight();
    m_height = value;
}
