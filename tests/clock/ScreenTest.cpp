#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

const std::vector<Rect> oneScreen{{0, 0, 1920, 1040}};
const std::vector<Rect> twoScreens{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};

// The stored place is left alone, so that the clock comes back there with its screen; the
// user's next press saves where it is then.
TEST(Screens, AClockNoScreenShowsMovesWhollyOntoTheNearestWorkAreaAndKeepsItsStoredPlace) {
    const std::vector<Rect>& one = oneScreen;
    const std::vector<Rect>& two = twoScreens;
    // The visible body of the default clock starts 4 pixels into the window and is 127 x 53.
    struct Case {
        const char* what;
        std::vector<Rect> screens;
        Point saved;
        Point placed;
    } cases[] = {
        {"on the screen", one, {50, 50}, {50, 50}},
        {"partly on the screen", one, {1900, 1000}, {1900, 1000}},
        {"one pixel on the screen", one, {-126, -52}, {-126, -52}},
        {"right of the only screen", one, {3000, 50}, {1789, 50}},
        {"above and left of it", one, {-500, -300}, {-4, -4}},
        {"below it", one, {100, 2000}, {100, 983}},
        {"right of the second screen", two, {5000, 900}, {3069, 900}},
        {"where the second screen was", one, {2500, 100}, {1789, 100}},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.fake.screens = c.screens;
        rig.writeFile("[wx]\nwx=" + std::to_string(c.saved.x) +
                      "\n[wy]\nwy=" + std::to_string(c.saved.y) + "\n");
        rig.start();
        EXPECT_EQ(rig.fake.geometry.left, c.placed.x) << c.what;
        EXPECT_EQ(rig.fake.geometry.top, c.placed.y) << c.what;
        EXPECT_EQ(rig.rini("wx", "wx"), c.saved.x) << c.what;
        EXPECT_EQ(rig.rini("wy", "wy"), c.saved.y) << c.what;

        // The hide rectangle follows the new place.
        rig.fake.pointer = {c.placed.x + 60, c.placed.y + 25};
        rig.tick();
        EXPECT_FALSE(rig.fake.visible) << c.what;

        // A press saves the place the clock has now.
        rig.fake.pointer = {-1000, -1000};
        rig.tick();
        rig.fake.pressClock(MouseButton::left);
        EXPECT_EQ(rig.rini("wx", "wx"), c.placed.x) << c.what;
        EXPECT_EQ(rig.rini("wy", "wy"), c.placed.y) << c.what;
    }
}

// A monitor removed while the clock runs: the system's move report brings the clock onto the
// nearest work area that is left, and writes no place.
TEST(Screens, AScreenRemovedWhileRunningBringsTheClockBack) {
    ClockRig rig;
    rig.fake.screens = twoScreens;
    rig.writeFile("[wx]\nwx=2500\n[wy]\nwy=100\n");
    rig.start();
    ASSERT_EQ(rig.fake.geometry.left, 2500);

    rig.fake.screens = oneScreen;
    rig.fake.moveBySystem({2500, 100, 135, 61}); // the host reports the change, place kept
    EXPECT_EQ(rig.fake.geometry.left, 1789);
    EXPECT_EQ(rig.fake.geometry.top, 100);
    EXPECT_EQ(rig.rini("wx", "wx"), 2500);
    rig.fake.pointer = {1789 + 60, 100 + 25};
    rig.tick();
    EXPECT_FALSE(rig.fake.visible); // the hide rectangle came along
}

TEST(Screens, ASystemMoveKeepsPlaceHideRectangleAndShapeTrueAndWritesNoPlace) {
    ClockRig rig;
    rig.start();
    rig.tick(3);
    const std::string before = rig.fileText();
    const size_t regions = rig.fake.regions.size();

    rig.fake.moveBySystem({700, 300, 135, 61});
    EXPECT_EQ(rig.fileText(), before);
    EXPECT_EQ(rig.fake.regions.size(), regions); // same size: no resize handling
    rig.fake.pointer = {760, 330};
    rig.tick();
    EXPECT_FALSE(rig.fake.visible);
    rig.fake.pointer = {60, 60}; // where it was
    rig.tick();
    EXPECT_TRUE(rig.fake.visible);

    // A new size runs the resize handling: the shape, the saved size, a render once settled.
    rig.fake.moveBySystem({700, 300, 209, 100});
    EXPECT_EQ(rig.fake.regions.back(), (Rect{4, 4, 205, 96}));
    EXPECT_EQ(rig.rini("sx", "sx"), 200);
    EXPECT_EQ(rig.rini("sy", "sy"), 91);
    EXPECT_EQ(rig.rini("wx", "wx"), -99999); // never written
    rig.tick(2);
    EXPECT_EQ(rig.fake.body.width, 201);
    EXPECT_EQ(rig.fake.body.height, 92);
}

TEST(Screens, TheBodyIsRenderedAtTheDeviceScaleAndAgainWhenTheScaleChanges) {
    ClockRig rig;
    rig.fake.scale = 1.5;
    rig.start();
    // 127 x 53 logical pixels are 190.5 x 79.5 device pixels, rounded up from the halves.
    EXPECT_EQ(rig.fake.body.width, 191);
    EXPECT_EQ(rig.fake.body.height, 80);
    EXPECT_EQ(rig.fake.body.scale, 1.5);

    const int shows = rig.fake.bodyShows;
    rig.fake.scale = 2;
    rig.fake.moveBySystem({1950, 50, 135, 61}); // onto a monitor of twice the density
    EXPECT_EQ(rig.fake.bodyShows, shows + 1);
    EXPECT_EQ(rig.fake.body.width, 254);
    EXPECT_EQ(rig.fake.body.height, 106);
}

} // namespace
} // namespace dorvinex
