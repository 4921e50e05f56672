#include "forms/MenuPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvinex {
namespace {

bool within(Rect inner, Rect outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string shown(Rect r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The icon, and so the press, at each corner and edge of the area and in its middle; the
// area is a whole screen, or one with a panel along its top.
std::vector<Point> pressesIn(Rect a) {
    int32_t midX = (a.left + a.right) / 2;
    int32_t midY = (a.top + a.bottom) / 2;
    return {{a.left, a.top},        {a.right - 1, a.top},
            {a.left, a.bottom - 1}, {a.right - 1, a.bottom - 1},
            {midX, a.top},          {midX, a.bottom - 1},
            {a.left, midY},         {a.right - 1, midY},
            {midX, midY},           {a.right - 11, a.bottom - 12}};
}

const Rect areas[] = {{0, 0, 1024, 768}, {0, 30, 1920, 1080}, {-1280, 0, 0, 1024}};

// Wine's menu of the clock, as it measured for the lower right corner.
constexpr int32_t menuWidth = 115;
constexpr int32_t menuHeight = 161;

TEST(MenuPlace, ThePointerIsNeverOnTheMenuAndTheMenuIsOnTheScreen) {
    for (Rect area : areas) {
        for (Point press : pressesIn(area)) {
            Point at = menuPlace(press, menuWidth, menuHeight, area);
            Rect menu{at.x, at.y, at.x + menuWidth, at.y + menuHeight};
            std::string where = shown(menu) + " for a press at " + std::to_string(press.x) + "," +
                                std::to_string(press.y);
            EXPECT_FALSE(contains(menu, press)) << where;
            EXPECT_TRUE(within(menu, area)) << where;
            // Below the press wherever there is room, as the system's own menus open.
            bool roomBelow = press.y + 1 + menuHeight <= area.bottom;
            EXPECT_EQ(menu.top > press.y, roomBelow) << where;
        }
    }
}

TEST(MenuPlace, AMenuTooTallForEitherSideGoesBesideThePress) {
    Rect area{0, 0, 1024, 768};
    for (Point press : pressesIn(area)) {
        Point at = menuPlace(press, menuWidth, 700, area);
        Rect menu{at.x, at.y, at.x + menuWidth, at.y + 700};
        EXPECT_FALSE(contains(menu, press)) << shown(menu);
        EXPECT_TRUE(within(menu, area)) << shown(menu);
    }
    // Larger than the area: its top-left corner stays on the screen.
    EXPECT_EQ(menuPlace({500, 400}, 2000, 1000, area), (Point{0, 0}));
}

// A host that aligns the menu to the press, then pushes it back onto the screen, as Windows
// and Wine do with a menu that does not fit.
TEST(MenuAlignment, ThePointerIsNeverOnTheMenuAndTheMenuIsOnTheScreen) {
    for (Rect area : areas) {
        for (Point press : pressesIn(area)) {
            MenuAlignment way = menuAlignment(press, area);
            int32_t left = way.leftward ? press.x - menuWidth : press.x;
            int32_t top = way.above ? press.y - menuHeight : press.y + 1;
            Rect menu{left, top, left + menuWidth, top + menuHeight};
            std::string where = shown(menu) + " for a press at " + std::to_string(press.x) + "," +
                                std::to_string(press.y);
            EXPECT_FALSE(contains(menu, press)) << where;
            EXPECT_TRUE(within(menu, area)) << where;
        }
    }
}

} // namespace
} // namespace dorvinex
