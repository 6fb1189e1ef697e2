#pragma once

#include <QRect>
#include <QSize>

namespace snapshotGeometry {

// The snapshot keeps this width-to-height ratio inside its picture area.
inline constexpr double ratio = 1.3;

// The snapshot's place inside a picture area of the given size: as large as
// fits with a margin of 3 pixels, at the 1.3 ratio, centred along the
// longer side. Empty when the area is too small.
QRect snapshotRect(const QSize &area);

} // namespace snapshotGeometry
