#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(Resize, EachLimitsBoundaryPair) {
    struct Case {
        int32_t width;
        int32_t height;
        Geometry after;
        int32_t sx;
        int32_t sy;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {29, 61, {50, 50, 29, 61}, 20, 52, {}},
        {28, 61, {50, 50, 40, 61}, 31, 52, {"minimum size"}},
        {135, 23, {50, 50, 135, 23}, 126, 14, {}},
        {135, 22, {50, 50, 135, 27}, 126, 18, {"minimum size"}}, // 400 twips: 26.67 pixels
        {222, 61, {50, 50, 222, 61}, 213, 52, {}},
        {223, 61, {50, 50, 200, 61}, 191, 52, {"maximum size"}},
        {135, 155, {50, 50, 135, 155}, 126, 146, {}},
        {135, 156, {50, 50, 135, 133}, 126, 124, {"maximum size"}}, // 2000 twips: 133.33
        {20, 10, {50, 50, 40, 27}, 31, 18, {"minimum size", "minimum size"}},
        // The inner run's message comes first: the height's, then the width's.
        {20, 300, {50, 50, 40, 133}, 31, 124, {"maximum size", "minimum size"}},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.fake.resizeClock(c.width, c.height);
        EXPECT_EQ(rig.fake.geometry, c.after) << c.width << "x" << c.height;
        EXPECT_EQ(rig.messageTexts(), c.messages) << c.width << "x" << c.height;
        EXPECT_EQ(rig.rini("sx", "sx"), c.sx) << c.width << "x" << c.height;
        EXPECT_EQ(rig.rini("sy", "sy"), c.sy) << c.width << "x" << c.height;
        for (const MessageRecord& m : rig.fake.messages) {
            EXPECT_EQ(m.title, "warning");
            EXPECT_FALSE(m.options.onTop || m.options.toForeground);
        }
        // The hide rectangle follows the new body.
        rig.fake.pointer = {50 + c.sx + 3, 50 + c.sy + 3};
        rig.tick();
        EXPECT_FALSE(rig.fake.visible);
        rig.fake.pointer = {50 + c.sx + 4, 50 + c.sy + 3};
        rig.tick();
        EXPECT_TRUE(rig.fake.visible);
    }
}

TEST(Resize, TicksGoOnWhileTheWarningIsOpen) {
    ClockRig rig;
    rig.start();
    rig.fake.pointer = {60, 60}; // inside the hide rectangle of the corrected body
    rig.fake.onMessageBox = [&](const MessageRecord&) { rig.tick(3); };
    rig.fake.resizeClock(28, 61);
    EXPECT_EQ(rig.fake.messages.size(), 1u);
    EXPECT_FALSE(rig.fake.visible); // the ticks inside the box hid the clock
}

TEST(FrameModes, TheThreeRegionsThroughTheModeCommands) {
    ClockRig rig;
    rig.start();
    const Rect framed{4, 4, 131, 57};
    const Rect resize{0, 0, 134, 60};
    const Rect noFrame{22, 14, 112, 46};
    struct Step {
        const char* item;
        Rect region;
        int32_t savedNf; // -99999: not written yet
    };
    const Step steps[] = {
        {"Resize mode", resize, -99999}, {"Resize mode", framed, -99999},
        {"No Frame Mode", noFrame, -1},  {"Resize mode", resize, -1},
        {"No Frame Mode", resize, 0}, // flipped and saved; the resize region stays
        {"Resize mode", framed, 0},   // leaving shows what the mark gives
        {"No Frame Mode", noFrame, -1},
    };
    for (const Step& s : steps) {
        rig.choose({s.item});
        EXPECT_EQ(rig.fake.regions.back(), s.region) << s.item;
        EXPECT_EQ(rig.rini("no frame", "nf"), s.savedNf) << s.item;
    }
    rig.fake.pressTray(MouseButton::right);
    const MenuRecord& menu = rig.fake.menus.back();
    EXPECT_FALSE(menu.entries[0].checked); // Resize mode
    EXPECT_TRUE(menu.entries[1].checked);  // No Frame Mode

    // Every size change applies the region of the present state.
    rig.fake.resizeClock(29, 23); // body 20 x 14: kx = ky = 2
    EXPECT_EQ(rig.fake.regions.back(), (Rect{7, 7, 21, 15}));

    // No Frame Mode is kept, Resize mode is not.
    rig.choose({"Resize mode"});
    ClockRig again;
    again.writeFile(rig.fileText());
    again.start();
    EXPECT_EQ(again.fake.regions.back(), (Rect{7, 7, 21, 15}));
}

// One drag of the sizing frame past a limit, at hand speed: the warning ends the drag, so the
// gesture gives one box for each limit it crosses, and the size is the limit's fallback.
TEST(Shape, ADragPastALimitGivesOneWarningAndEndsTheDrag) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> sizes;
        Geometry after;
        std::vector<std::string> messages;
    } cases[] = {
        {"wider and wider",
         {{195, 61}, {215, 61}, {225, 61}, {235, 61}, {245, 61}},
         {50, 50, 200, 61},
         {"maximum size"}},
        {"narrower and narrower",
         {{60, 61}, {40, 61}, {30, 61}, {20, 61}, {10, 61}},
         {50, 50, 40, 61},
         {"minimum size"}},
        {"past both at once",
         {{140, 70}, {300, 200}, {320, 220}},
         {50, 50, 200, 133},
         {"maximum size", "maximum size"}},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.fake.dragFrame(c.sizes, 150);
        EXPECT_EQ(rig.fake.geometry, c.after) << c.what;
        EXPECT_EQ(rig.messageTexts(), c.messages) << c.what;
        EXPECT_FALSE(rig.fake.sizingNow()) << c.what;
    }
}

// A drag of the left or the upper edge moves the window's corner with its size: the place, the
// hide rectangle and the saved place follow it; a drag of the right or the lower edge leaves
// them. The clock starts at 50, 50 with a 135 x 61 window.
TEST(Shape, SizingByTheLeftOrUpperEdgeMovesThePlace) {
    struct Case {
        const char* what;
        std::vector<Geometry> frames;
        Point place;     // wx, wy afterwards, in the window and in the file
        int32_t savedWx; // -99999: not written
    } cases[] = {
        {"left edge out", {{40, 50, 145, 61}, {-32, 50, 217, 61}}, {-32, 50}, -32},
        {"left edge in", {{70, 50, 115, 61}, {132, 50, 53, 61}}, {132, 50}, 132},
        {"upper edge", {{50, 40, 135, 71}}, {50, 40}, 50},
        {"top-left corner", {{30, 20, 155, 91}}, {30, 20}, 30},
        {"right edge", {{50, 50, 180, 61}}, {50, 50}, -99999},
        {"lower edge", {{50, 50, 135, 90}}, {50, 50}, -99999},
        // The width falls back to 40 pixels at the corner the drag gave.
        {"left edge past the minimum", {{170, 50, 15, 61}}, {170, 50}, 170},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.fake.dragFrame(c.frames, 150);
        const Geometry& g = rig.fake.geometry;
        EXPECT_EQ(g.left, c.place.x) << c.what;
        EXPECT_EQ(g.top, c.place.y) << c.what;
        EXPECT_EQ(rig.rini("wx", "wx"), c.savedWx) << c.what;
        EXPECT_EQ(rig.rini("wy", "wy"), c.savedWx == -99999 ? -99999 : c.place.y) << c.what;
        // The pointer just inside the new left and top edges hides the clock, just outside
        // them it does not.
        const Point inside{g.left + 1, g.top + 1};
        const Point outside{g.left, g.top + 1};
        rig.fake.pointer = outside;
        rig.tick();
        EXPECT_TRUE(rig.fake.visible) << c.what;
        rig.fake.pointer = inside;
        rig.tick();
        EXPECT_FALSE(rig.fake.visible) << c.what;
        rig.fake.pointer = {g.left + g.width - 4, g.top + 1}; // right of the hide rectangle
        rig.tick(2);
        EXPECT_TRUE(rig.fake.visible) << c.what;
    }
}

// Exit chosen from the tray's menu while the size warning of such a drag is open ends the
// program, and the place the drag gave is not written.
TEST(Shape, ExitInsideTheWarningOfALeftEdgeDragWritesNoPlace) {
    ClockRig rig;
    rig.start();
    rig.fake.onMessageBox = [&](const MessageRecord&) { rig.choose({"exit"}); };
    rig.fake.dragFrame(std::vector<Geometry>{{170, 50, 15, 61}}, 150);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"minimum size"});
    EXPECT_EQ(rig.rini("wx", "wx"), -99999);
    EXPECT_EQ(rig.rini("wy", "wy"), -99999);
}

} // namespace
} // namespace dorvinex
