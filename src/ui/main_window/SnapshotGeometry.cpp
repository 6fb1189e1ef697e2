/*
 * Places the snapshot as the largest 1.3 : 1 rectangle that fits once 6 pixels of width and 5 of
 * height are set aside, centred in the area.
 */
#include "ui/main_window/SnapshotGeometry.h"

#include <cmath>

namespace snapshotGeometry {

// Example: an area of 206 x 105 leaves 200 x 100. Since 200 is not below 130, the result is height
// 100 and width 130, at ((206 - 130) / 2, (105 - 100) / 2) = (38, 2).
QRect snapshotRect(const QSize &area) {
    const int availableWidth = area.width() - 6;
    const int availableHeight = area.height() - 5;
    if (availableWidth <= 0 || availableHeight <= 0)
        return {};
    int width = 0;
    int height = 0;
    if (availableWidth < ratio * availableHeight) {
        width = availableWidth;
        height = int(std::lround(availableWidth / ratio));
    } else {
        height = availableHeight;
        width = int(std::lround(availableHeight * ratio));
    }
    if (width <= 0 || height <= 0)
        return {};
    return QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

} // namespace snapshotGeometry
