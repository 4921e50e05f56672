#include "ClockRig.h"
#include "dialogs/Layouts.h"
#include "face/ScreenPlace.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// Font Setting previews on the clock, so each dialog opens beside it, never over it; one on
// the screen already stays where the user put it; one closed and opened again comes beside the
// clock where the clock is then.
TEST(DialogPlace, EachDialogOpensBesideTheClockAndAShownOneKeepsItsPlace) {
    struct Case {
        const char* caption;
        const char* menuEntry;
        std::string_view okButton;
    } cases[] = {
        {"Font Setting", "Font Setting ...", fontOkButton},
        {"Timer Setting", "Timer Setting ...", timerOkButton},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.choose({c.menuEntry});
        const Geometry& frame = rig.dialog(c.caption).frame;
        EXPECT_EQ(frame.left, 50 + 135 + besideGap) << c.caption;
        EXPECT_EQ(frame.top, 50) << c.caption;

        rig.fake.moveDialog(c.caption, {700, 400});
        rig.choose({c.menuEntry});
        EXPECT_EQ(rig.dialog(c.caption).frame.left, 700) << c.caption;
        EXPECT_EQ(rig.dialog(c.caption).frame.top, 400) << c.caption;

        // Closed by its close box, it is gone with its place: it opens beside the clock again.
        rig.fake.pressClose(c.caption);
        rig.choose({c.menuEntry});
        EXPECT_EQ(rig.dialog(c.caption).frame.left, 50 + 135 + besideGap) << c.caption;
        EXPECT_EQ(rig.dialog(c.caption).frame.top, 50) << c.caption;

        rig.fake.click(c.caption, c.okButton);
        rig.fake.dragNextTo({1700, 900});
        rig.fake.ctrl = true;
        rig.fake.pressClock(MouseButton::left);
        rig.fake.ctrl = false;
        rig.choose({c.menuEntry});
        const Geometry& again = rig.dialog(c.caption).frame;
        EXPECT_EQ(again.left + again.width, 1700 - besideGap) << c.caption; // left of it
        EXPECT_EQ(again.top + again.height, 1040) << c.caption; // raised onto the work area
    }
}

// The dialog opened second keeps clear of the one shown already, whichever comes first, as
// well as of the clock; once the first is gone, the next opens beside the clock again.
TEST(DialogPlace, TheSecondDialogKeepsClearOfTheFirst) {
    auto rectOf = [](const Geometry& g) {
        return Rect{g.left, g.top, g.left + g.width, g.top + g.height};
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const Rect clock{50, 50, 185, 111};
    struct Case {
        const char* first;
        const char* second;
        std::string_view firstOk;
    } cases[] = {
        {"Font Setting", "Timer Setting", fontOkButton},
        {"Timer Setting", "Font Setting", timerOkButton},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        const Rect first = rectOf(rig.open(c.first).frame);
        const Rect second = rectOf(rig.open(c.second).frame);
        EXPECT_TRUE(rig.shows(c.first) && rig.shows(c.second)) << c.second;
        EXPECT_FALSE(overlap(first, second)) << c.second;
        EXPECT_FALSE(overlap(second, clock)) << c.second;
        EXPECT_EQ(first.left, 50 + 135 + besideGap) << c.first;

        rig.fake.click(c.first, c.firstOk);
        rig.fake.click(c.second,
                       c.second == std::string_view("Font Setting") ? fontOkButton : timerOkButton);
        rig.open(c.second);
        EXPECT_EQ(rig.dialog(c.second).frame.left, 50 + 135 + besideGap) << c.second;
    }
}

} // namespace
} // namespace dorvinex
