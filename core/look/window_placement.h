#pragma once

namespace mirunea {

// A rectangle on the screen in pixels, as a display's or a window's.
struct ScreenArea {
    int left;
    int top;
    int width;
    int height;
};

struct ScreenPoint {
    int x;
    int y;

    bool operator==(const ScreenPoint&) const = default;
};

// How the height a window leaves free in its area is shared above and below it.
enum class VerticalShare {
    Even,       // centred: half above, half below
    ThirdAbove  // a third above, two thirds below
};

// Where the top-left corner of a window of `width` x `height` goes to sit centred across `area`, with
// the given share of the free height above it. The quotients are truncated toward zero, so a window
// larger than the area overhangs it on both sides.
ScreenPoint placeWithin(const ScreenArea& area, int width, int height, VerticalShare share);

// The same, except that a window larger than the area starts at the area's left or top edge instead of
// overhanging it there, so that its caption and left side stay reachable.
ScreenPoint placeWithinNotAboveOrLeft(const ScreenArea& area, int width, int height, VerticalShare share);

}  // namespace mirunea
