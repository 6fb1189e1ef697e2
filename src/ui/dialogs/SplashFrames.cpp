/*
 * Paints the splash animation frames in memory: drawSplashFrames returns splashFrameCount square
 * images of the given side, one drawFrame call per index. Every frame draws the same disc, hub,
 * hole, name label and sparkle. Only the angle, 360·index/splashFrameCount degrees, differs: it
 * turns the rainbow sheen, the two streaks at twice that rate, and the sparkle around the rim. All
 * sizes scale from a 260-pixel design, so any side gives the same picture.
 */
#include "ui/dialogs/SplashFrames.h"

#include <QConicalGradient>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// A four-pointed sparkle centred on a point.
void drawSparkle(QPainter &painter, QPointF centre, double radius, double strength) {
    QPainterPath star;
    // The waist points sit at 0.22 of the radius on the diagonals, pulling the outline in between
    // the tips to give four thin points.
    const double waist = radius * 0.22;
    star.moveTo(centre.x(), centre.y() - radius);
    star.lineTo(centre.x() + waist, centre.y() - waist);
    star.lineTo(centre.x() + radius, centre.y());
    star.lineTo(centre.x() + waist, centre.y() + waist);
    star.lineTo(centre.x(), centre.y() + radius);
    star.lineTo(centre.x() - waist, centre.y() + waist);
    star.lineTo(centre.x() - radius, centre.y());
    star.lineTo(centre.x() - waist, centre.y() - waist);
    star.closeSubpath();
    painter.setPen(Qt::NoPen);
    // Strength 0–1 becomes the alpha value; 0.95 gives 242.
    painter.setBrush(QColor(255, 255, 255, int(255 * strength)));
    painter.drawPath(star);
}

QImage drawFrame(int side, int index) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A transparent fill keeps the corners outside the disc, and later the hole, see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Example: side 130 gives a unit of 0.5, so the 34-unit hub radius is 17 pixels.
    const double unit = side / 260.0;
    const QPointF centre(side / 2.0, side / 2.0);
    // The 2-unit inset leaves room for the 2-unit rim pen, half of which falls outside the
    // ellipse.
    const double outer = side / 2.0 - 2 * unit;
    // Example: index 3 of 12 frames gives a turn of 90 degrees.
    const double turn = 360.0 * index / splashFrameCount;

    // The disc: silver, with a rainbow sheen that turns with the frames.
    QRadialGradient silver(centre, outer);
    silver.setColorAt(0.0, QColor(236, 238, 242));
    silver.setColorAt(0.7, QColor(198, 203, 212));
    silver.setColorAt(1.0, QColor(150, 156, 168));
    painter.setPen(QPen(QColor(90, 96, 110), 2 * unit));
    painter.setBrush(silver);
    painter.drawEllipse(centre, outer, outer);

    QConicalGradient sheen(centre, turn);
    const QColor hues[] = {QColor(255, 90, 90, 120),   QColor(255, 210, 80, 110),
                           QColor(110, 230, 120, 110), QColor(80, 200, 255, 120),
                           QColor(170, 110, 255, 110), QColor(255, 90, 90, 120)};
    // i/5.0 spreads the six stops over 0–1; the first and last colours match, so the conical sweep
    // shows no seam where it wraps.
    for (int i = 0; i < 6; ++i)
        sheen.setColorAt(i / 5.0, hues[i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawEllipse(centre, outer - 3 * unit, outer - 3 * unit);

    // Two bright streaks opposite each other, as light on a turning disc.
    QConicalGradient streak(centre, turn * 2);
    streak.setColorAt(0.00, QColor(255, 255, 255, 150));
    streak.setColorAt(0.06, QColor(255, 255, 255, 0));
    streak.setColorAt(0.44, QColor(255, 255, 255, 0));
    streak.setColorAt(0.50, QColor(255, 255, 255, 150));
    streak.setColorAt(0.56, QColor(255, 255, 255, 0));
    streak.setColorAt(0.94, QColor(255, 255, 255, 0));
    streak.setColorAt(1.00, QColor(255, 255, 255, 150));
    painter.setBrush(streak);
    painter.drawEllipse(centre, outer - 3 * unit, outer - 3 * unit);

    // Hub and hole.
    painter.setBrush(QColor(225, 228, 234));
    painter.setPen(QPen(QColor(120, 126, 140), 1.5 * unit));
    painter.drawEllipse(centre, 34 * unit, 34 * unit);
    // Clear mode wipes every pixel under the small disc to transparent, cutting the hole through
    // all layers; SourceOver is restored afterwards so that the hole's outline draws normally.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre, 13 * unit, 13 * unit);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(120, 126, 140), 1.5 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 13 * unit, 13 * unit);

    // The label across the lower half, with the name.
    const QRectF band(centre.x() - 92 * unit, centre.y() + 42 * unit, 184 * unit, 46 * unit);
    painter.setPen(QPen(QColor(20, 30, 60), 1.5 * unit));
    painter.setBrush(QColor(32, 48, 96, 235));
    painter.drawRoundedRect(band, 10 * unit, 10 * unit);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The pixel size is rounded to the nearest whole pixel at the current scale.
    font.setPixelSize(int(std::lround(28 * unit)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5 * unit);
    painter.setFont(font);
    painter.setPen(QColor(255, 214, 90));
    painter.drawText(band, Qt::AlignCenter, QStringLiteral("Pelmaro"));

    // A sparkle running around the rim, one step ahead of the sheen.
    const double angle = (turn + 60.0) * std::numbers::pi / 180.0;
    const double rim = outer - 16 * unit;
    // y is subtracted because screen y grows downward; a growing angle then moves the sparkle
    // counter-clockwise, the same way that QConicalGradient angles run.
    const QPointF spot(centre.x() + rim * std::cos(angle), centre.y() - rim * std::sin(angle));
    drawSparkle(painter, spot, 13 * unit, 0.95);
    return image;
}

} // namespace

// The frames are returned in index order, each drawn at the same side.
QList<QImage> drawSplashFrames(int side) {
    QList<QImage> frames;
    for (int i = 0; i < splashFrameCount; ++i)
        frames.append(drawFrame(side, i));
    return frames;
}
