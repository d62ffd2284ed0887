/*
 * Checks where a window of a given size lands inside a screen area. Both functions take the area,
 * the size and the share of free height that goes above the window; the second also keeps the
 * window from starting left of or above the area.
 */
#include "core/look/window_placement.h"

#include <gtest/gtest.h>

namespace {

using mirunea::ScreenArea;
using mirunea::ScreenPoint;
using mirunea::VerticalShare;

struct PlacementCase {
    const char* name;
    ScreenArea area;
    int width;
    int height;
    VerticalShare share;
    ScreenPoint expected;
};

// The free room is area minus window, halved across, and halved or cut to a third down, then added
// to the area's origin. For the display left of and above the primary, x is -1024 + 524 / 2 = -762
// and y is -768 + 367 / 3 = -646. With a larger window the room is negative: -5 / 2 and -7 / 3
// both give -2, where rounding down would give -3.
const PlacementCase cases[] = {
    {"centred on the primary display", {0, 0, 1280, 1024}, 402, 330, VerticalShare::Even, {439, 347}},
    {"a third of the free height above", {0, 0, 1280, 1024}, 563, 418, VerticalShare::ThirdAbove, {358, 202}},
    {"odd room rounds down", {0, 0, 1001, 1000}, 100, 100, VerticalShare::ThirdAbove, {450, 300}},
    {"a work area below a top panel", {0, 28, 1280, 996}, 300, 120, VerticalShare::Even, {490, 466}},
    {"a display right of the primary", {1280, 0, 1920, 1080}, 400, 300, VerticalShare::Even, {2040, 390}},
    {"a display left of and above the primary",
     {-1024, -768, 1024, 768},
     500,
     401,
     VerticalShare::ThirdAbove,
     {-762, -646}},
    {"a window as large as the area", {10, 20, 300, 200}, 300, 200, VerticalShare::Even, {10, 20}},
    {"a larger window overhangs evenly, truncated toward zero",
     {0, 0, 640, 480},
     645,
     487,
     VerticalShare::ThirdAbove,
     {-2, -2}},
};

TEST(WindowPlacement, CentresAcrossTheAreaWithTheShareOfFreeHeightAbove) {
    for (const PlacementCase& c : cases) {
        const ScreenPoint place = mirunea::placeWithin(c.area, c.width, c.height, c.share);
        EXPECT_EQ(place.x, c.expected.x) << c.name;
        EXPECT_EQ(place.y, c.expected.y) << c.name;
    }
}

TEST(WindowPlacement, AWindowLargerThanTheAreaCanBeKeptFromOverhangingItsTopAndLeft) {
    const struct {
        const char* name;
        ScreenArea area;
        int width;
        int height;
        ScreenPoint expected;
    } keptCases[] = {
        {"a window that fits is centred as before", {0, 0, 1280, 1024}, 402, 330, {439, 347}},
        {"wider and taller than the primary display", {0, 0, 640, 480}, 700, 500, {0, 0}},
        {"taller only, on a display left of the primary", {-1024, 0, 1024, 768}, 400, 900, {-712, 0}},
        {"wider only, on a display above the primary", {0, -768, 1024, 768}, 1100, 300, {0, -534}},
    };
    // The limit is the area's own origin, not zero, and each axis is limited separately: the
    // window that is only too tall keeps x = -1024 + 624 / 2 = -712, while its y stays at 0
    // instead of -66.
    for (const auto& c : keptCases) {
        const ScreenPoint place =
            mirunea::placeWithinNotAboveOrLeft(c.area, c.width, c.height, VerticalShare::Even);
        EXPECT_EQ(place.x, c.expected.x) << c.name;
        EXPECT_EQ(place.y, c.expected.y) << c.name;
    }
}

}  // namespace
