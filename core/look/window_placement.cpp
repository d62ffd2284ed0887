/*
 * Finds a window's corner by dividing the free space, then optionally holds it inside the area's
 * edges.
 */
#include "core/look/window_placement.h"

#include <algorithm>

namespace mirunea {

ScreenPoint placeWithin(const ScreenArea& area, int width, int height, VerticalShare share) {
    const int shares = share == VerticalShare::Even ? 2 : 3;
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / shares};
}

ScreenPoint placeWithinNotAboveOrLeft(const ScreenArea& area, int width, int height, VerticalShare share) {
    const ScreenPoint centred = placeWithin(area, width, height, share);
    // A 1200-wide window in a 1000-wide area at 0 gets -100, raised here to 0.
    return {std::max(centred.x, area.left), std::max(centred.y, area.top)};
}

}  // namespace mirunea
