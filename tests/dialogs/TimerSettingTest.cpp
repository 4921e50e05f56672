#include "ClockRig.h"
#include "dialogs/Layouts.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

constexpr const char* f3 = "Timer Setting";

TEST(TimerSetting, HasTheDesignedLayout) {
    ClockRig rig;
    rig.start();
    const DialogLayout& layout = rig.open(f3).layout;
    EXPECT_EQ(layout.clientWidth, 3270);
    EXPECT_EQ(layout.clientHeight, 5070);
    EXPECT_TRUE(layout.keepOutOfTaskbar);
    const ControlLayout& header = layout.controls[0];
    EXPECT_EQ(header.caption, "hour         minute");
    for (int n = 0; n < 4; ++n) {
        const ControlLayout& frame = layout.controls[static_cast<size_t>(layout.find("Frame1", n))];
        EXPECT_EQ(frame.caption, "Timer " + std::to_string(n + 1));
        EXPECT_EQ(frame.top, 360 + 960 * n);
        const ControlLayout& hour = layout.controls[static_cast<size_t>(layout.find("Text1", n))];
        EXPECT_EQ(hour.container, layout.find("Frame1", n));
        EXPECT_EQ(hour.left, 1200);
    }
    for (const ControlLayout& c : layout.controls) {
        EXPECT_FALSE(c.has(ControlOption::escPresses)) << c.name; // neither button is bound to Esc
    }
}

TEST(TimerSetting, OkSavesTheBoxesAsTyped) {
    ClockRig rig;
    rig.start();
    rig.choose({"Timer Setting ..."});
    ASSERT_TRUE(rig.shows(f3));
    rig.fake.click(f3, "Check1", 1);
    rig.fake.type(f3, "Text1", 1, "06");
    rig.fake.type(f3, "Text2", 1, "05");
    rig.fake.type(f3, "Text1", 3, "24");
    rig.fake.click(f3, timerOkButton);
    EXPECT_FALSE(rig.shows(f3));

    const char* on[] = {"0", "1", "0", "0"};
    const char* hours[] = {"0", "06", "12", "24"}; // as typed, an hour of 24 included
    const char* minutes[] = {"0", "05", "0", "0"};
    for (int n = 0; n < 4; ++n) {
        std::string i = std::to_string(n + 1);
        EXPECT_EQ(rig.settings().rinis("timer", "cc" + i, "-"), on[n]);
        EXPECT_EQ(rig.settings().rinis("timer", "ct" + i, "-"), hours[n]);
        EXPECT_EQ(rig.settings().rinis("timer", "cm" + i, "-"), minutes[n]);
    }

    // After a restart the hour shows as the number it reads as.
    ClockRig next;
    next.writeFile(rig.fileText());
    next.start();
    EXPECT_EQ(next.open(f3).text("Text1", 1), "6");
}

TEST(TimerSetting, CancelPutsBackTheBoxesOfTheLastOpening) {
    ClockRig rig;
    rig.writeFile("[timer]\nct2=07\n");
    rig.start();
    rig.choose({"Timer Setting ..."});
    rig.fake.type(f3, "Text1", 1, "07");
    rig.fake.click(f3, timerOkButton);
    std::string saved = rig.fileText();

    rig.choose({"Timer Setting ..."});
    rig.fake.click(f3, "Check1", 0);
    rig.fake.type(f3, "Text2", 0, "45");
    rig.choose({"Timer Setting ..."}); // again while shown: a new snapshot
    rig.fake.type(f3, "Text2", 0, "50");
    for (int n = 0; n < 4; ++n) {
        rig.fake.click(f3, "Check1", n);
    }
    rig.fake.click(f3, timerCancelButton);
    EXPECT_FALSE(rig.shows(f3));
    const FakeDialog& d = rig.dialog(f3);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(d.check("Check1", n), n == 0 ? 1 : 0) << "Check1(" << n << ")";
    }
    EXPECT_EQ(d.text("Text2", 0), "45");
    EXPECT_EQ(d.text("Text1", 1), "7"); // the snapshot holds whole numbers
    EXPECT_EQ(rig.fileText(), saved);
}

TEST(TimerSetting, CancelGivesABoxWithoutAWholeNumberBackItsText) {
    const char* texts[] = {"", "abc", "7.5x", "99999999999", "-0"};
    for (const char* text : texts) {
        ClockRig rig;
        rig.start();
        rig.choose({"Timer Setting ..."});
        rig.fake.type(f3, "Text1", 2, text);
        rig.fake.type(f3, "Text2", 2, text);
        rig.fake.click(f3, timerOkButton);
        rig.choose({"Timer Setting ..."});
        rig.fake.type(f3, "Text1", 2, "8");
        rig.fake.type(f3, "Text2", 2, "8");
        rig.fake.click(f3, timerCancelButton);
        std::string expected = std::string(text) == "-0" ? "0" : text;
        EXPECT_EQ(rig.dialog(f3).text("Text1", 2), expected) << '"' << text << '"';
        EXPECT_EQ(rig.dialog(f3).text("Text2", 2), expected) << '"' << text << '"';
    }
}

TEST(TimerSetting, TheCloseBoxDropsTheEditsAndTheNextReadReloadsTheFile) {
    ClockRig rig;
    rig.writeFile("[timer]\ncc1=1\nct1=15\ncm1=9\n");
    rig.start();
    rig.choose({"Timer Setting ..."});
    rig.fake.type(f3, "Text2", 0, "8");
    rig.fake.pressClose(f3);
    EXPECT_EQ(rig.fake.dialog(f3), nullptr);

    // The minute change's alarm check brings the dialog back with the saved values.
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 8, 0});
    rig.tick();
    EXPECT_TRUE(rig.fake.messages.empty());
    EXPECT_EQ(rig.fake.dialog(f3), nullptr); // loaded again; no window before it is opened
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 9, 0});
    rig.tick();
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 15:09 by Timer 1"});
    EXPECT_EQ(rig.open(f3).text("Text2", 0), "9");
}

} // namespace
} // namespace dorvinex
