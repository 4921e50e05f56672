#include "ClockRig.h"
#include "dialogs/Layouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace dorvinex {
namespace {

constexpr int64_t minute = 60'000;
constexpr int64_t hour = 60 * minute;

// A whole day of the clock in fake time: the pointer wanders and now and then crosses the
// clock, Ctrl comes and goes, message boxes stay open for up to two minutes, and the user
// opens the dialogs and uses the menu now and then.
TEST(DayRun, EveryTickedAlarmFiresExactlyOnceAndTheFileHoldsWhatWasCommitted) {
    ClockRig rig;
    FakeBackend& fake = rig.fake;
    rig.writeFile("[timer]\ncc1=1\nct1=0\ncm1=0\ncc2=1\nct2=12\ncm2=0\n"
                  "cc3=1\nct3=7\ncm3=5\ncc4=0\nct4=23\ncm4=59\n");
    fake.setLocalTime({2001, 3, 30, 5, 5, 15, 7});
    rig.start();

    std::minstd_rand random(20010330);
    fake.onMessageBox = [&](const MessageRecord&) {
        fake.advance(static_cast<int64_t>(random() % 120'000));
    };
    const char* f2 = "Font Setting";
    const char* f3 = "Timer Setting";
    // What the user does, at hours after the start (05:15:07).
    std::map<int64_t, std::function<void()>> plan{
        {1 * hour,
         [&] { // 06:15: alarm 4 on, a minute earlier
             rig.choose({"Timer Setting ..."});
             fake.click(f3, "Check1", 3);
             fake.type(f3, "Text2", 3, "58");
             fake.click(f3, timerOkButton);
         }},
        {2 * hour,
         [&] { // a pattern tried and dropped
             rig.choose({"Font Setting ..."});
             fake.type(f2, "Text1", 0, "aaa");
             fake.click(f2, fontCancelButton);
         }},
        {3 * hour,
         [&] { // edits thrown away with the close box
             rig.choose({"Timer Setting ..."});
             fake.type(f3, "Text1", 0, "1");
             fake.click(f3, "Check1", 1);
             fake.pressClose(f3);
         }},
        {5 * hour,
         [&] {
             rig.choose({"Quick Timer", "10 min"});
         }},
        {9 * hour,
         [&] { // a larger upper line, committed
             rig.choose({"Font Setting ..."});
             fake.type(f2, "Text2", 0, "14");
             fake.click(f2, fontOkButton);
         }},
        {12 * hour,
         [&] { // dragged elsewhere with Ctrl held
             fake.ctrl = true;
             fake.dragNextTo({300, 200}, 2'000);
             fake.pressClock(MouseButton::left);
         }},
        {15 * hour,
         [&] { // resized with the frame
             rig.choose({"Resize mode"});
             fake.resizeClock(150, 65);
             fake.advance(300);
             fake.resizeClock(160, 70);
             rig.choose({"Resize mode"});
         }},
        {20 * hour, [&] { rig.choose({"No Frame Mode"}); }},
        {22 * hour,
         [&] { // opened and left open over midnight
             rig.choose({"Timer Setting ..."});
         }},
    };

    const int64_t end = 24 * hour;
    while (fake.now() < end) {
        if (!plan.empty() && fake.now() >= plan.begin()->first) {
            plan.begin()->second();
            plan.erase(plan.begin());
        }
        int place = static_cast<int>(random() % 20);
        fake.pointer = place == 0 ? Point{fake.geometry.left + 40, fake.geometry.top + 20}
                                  : Point{static_cast<int32_t>(random() % 1600),
                                          static_cast<int32_t>(random() % 1000)};
        fake.ctrl = random() % 8 == 0;
        fake.advance(std::min<int64_t>(5'000, end - fake.now()));
    }

    EXPECT_EQ(rig.messageTexts(),
              (std::vector<std::string>{"Get on 7:05 by Timer 3", "Get on 10 min.",
                                        "Get on 12:00 by Timer 2", "Get on 23:58 by Timer 4",
                                        "Get on 0:00 by Timer 1"}));
    EXPECT_TRUE(rig.shows(f3));
    EXPECT_EQ(fake.lines[1].caption, " am 5:15");

    struct Key {
        const char* section;
        const char* key;
        int32_t value;
    };
    const Key keys[] = {
        {"timer", "cc1", 1},
        {"timer", "ct1", 0},
        {"timer", "cm1", 0},
        {"timer", "cc2", 1},
        {"timer", "ct2", 12},
        {"timer", "cm2", 0},
        {"timer", "cc3", 1},
        {"timer", "ct3", 7},
        {"timer", "cm3", 5},
        {"timer", "cc4", 1},
        {"timer", "ct4", 23},
        {"timer", "cm4", 58},
        {"font size", "up", 14},
        {"font size", "down", 16},
        {"font ita", "up", 0},
        {"font ita", "down", 1},
        {"wx", "wx", 300},
        {"wy", "wy", 200},
        {"sx", "sx", 151},
        {"sy", "sy", 61},
        {"no frame", "nf", -1},
        {"Body color", "red", 79},
        {"Back color", "green", 160},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(rig.rini(k.section, k.key), k.value) << k.section << "/" << k.key;
    }
    EXPECT_EQ(rig.rinis("text", "up"), "yy/mm/dd(aaa)");
    EXPECT_EQ(rig.rinis("font", "up"), "ms pゴシック");
}

} // namespace
} // namespace dorvinex
