#include "core/look/window_placement.h"

namespace mirunea {

ScreenPoint placeWithin(const ScreenArea& area, int width, int height, VerticalShare share) {
    const int shares = share == VerticalShare::Even ? 2 : 3;
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / shares};
}

}  // namespace mirunea
