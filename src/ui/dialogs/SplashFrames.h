#pragma once

#include <QImage>
#include <QList>

// The splash animation, drawn by the program itself: a disc whose rainbow
// sheen turns a little with every frame, a label across it with the
// program's name, and a sparkle that runs around the rim. Every frame is a
// square of the given side in pixels, transparent outside the disc.
inline constexpr int splashFrameCount = 15;

QList<QImage> drawSplashFrames(int side);
