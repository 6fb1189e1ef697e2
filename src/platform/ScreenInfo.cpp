/*
 * Reads the primary screen's size and dpi through QScreen, with fixed defaults when no
 * QGuiApplication exists. The twip values are derived from the same logical pixels and logical
 * dpi.
 */
#include "platform/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

QScreen *primary() {
    // A QCoreApplication-only process, or none at all, has no screens, so it gets the defaults
    // instead of calling primaryScreen.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::primaryScreen();
}

double twipsFor(double dpi) {
    // Gives 1440 / dpi. For example, 96 dpi gives 15 and 144 dpi gives 10; a dpi of zero or less
    // falls back to 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace

namespace screenInfo {

int widthPixels() {
    QScreen *s = primary();
    return s != nullptr ? s->geometry().width() : 1280;
}

int heightPixels() {
    QScreen *s = primary();
    return s != nullptr ? s->geometry().height() : 1024;
}

int widthDevicePixels() {
    QScreen *s = primary();
    // A 1280-wide logical screen at ratio 2.0 gives 2560; lround absorbs fractional ratios such as
    // 1.25.
    return s != nullptr ? int(std::lround(s->geometry().width() * s->devicePixelRatio())) : 1280;
}

int heightDevicePixels() {
    QScreen *s = primary();
    return s != nullptr ? int(std::lround(s->geometry().height() * s->devicePixelRatio())) : 1024;
}

double twipsPerPixelX() {
    QScreen *s = primary();
    return twipsFor(s != nullptr ? s->logicalDotsPerInchX() : 96.0);
}

double twipsPerPixelY() {
    QScreen *s = primary();
    return twipsFor(s != nullptr ? s->logicalDotsPerInchY() : 96.0);
}

int widthTwips() {
    // 1280 pixels at 15 twips each gives 19200.
    return static_cast<int>(std::lround(widthPixels() * twipsPerPixelX()));
}

int heightTwips() {
    return static_cast<int>(std::lround(heightPixels() * twipsPerPixelY()));
}

} // namespace screenInfo
