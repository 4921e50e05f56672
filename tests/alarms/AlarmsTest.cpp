/*
 * Runs the whole clock on the fake backend and checks which message boxes its alarms and
 * quick-timer countdowns bring up, and when. A test usually writes the settings file, sets the
 * fake local time, starts the clock and then moves fake time on by ticks of 100 ms or by
 * milliseconds; no real time is waited for. Boxes are recorded in fake.messages in the order
 * shown. An onMessageBox handler stands for a box left open: time it advances passes inside the
 * call that showed the box, so ticks nest.
 */
#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// The fake finds a dialog by this caption; the menu entry that opens it has " ..." after it.
constexpr const char* f3 = "Timer Setting";

// Friday 30 March 2001 at the hour and minute given, 59.9 seconds into the minute before.
Moment justBefore(int hour, int minute) {
    // Adding 1439 and taking the remainder by 1440 steps back one minute without going negative:
    // 7:05 gives 424, which is 7:04, and 0:00 gives 1439, which is 23:59. The date stays 30 March,
    // so a midnight alarm falls on the 31st.
    int total = (hour * 60 + minute + 1439) % 1440;
    return {2001, 3, 30, 5, total / 60, total % 60, 59};
}

// In the entries, ccN=1 ticks alarm N, ctN is its hour and cmN its minute: cc2=1, ct2=7, cm2=5 is
// alarm 2 at 7:05.
std::string alarmsFile(const std::string& entries) {
    return "[timer]\n" + entries;
}

TEST(Alarms, EachTickedAlarmFiresInItsMinute) {
    struct Case {
        const char* entries;
        int hour;
        int minute;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"cc2=1\nct2=7\ncm2=5\n", 7, 5, {"Get on 7:05 by Timer 2"}},
        {"cc1=1\nct1=0\ncm1=0\n", 0, 0, {"Get on 0:00 by Timer 1"}},    // midnight
        {"cc3=1\nct3=12\ncm3=0\n", 12, 0, {"Get on 12:00 by Timer 3"}}, // noon
        {"cc3=1\nct3=12\ncm3=0\n", 0, 0, {}},                           // not at midnight
        {"cc1=0\nct1=7\ncm1=5\n", 7, 5, {}},                            // not ticked
        {"cc1=2\nct1=7\ncm1=5\n", 7, 5, {}},                            // grey
        {"cc4=1\nct4=24\ncm4=0\n", 0, 0, {}},                           // never fires
        {"cc1=1\nct1=7\ncm1=5\ncc3=1\nct3=7\ncm3=5\n",
         7,
         5,
         {"Get on 7:05 by Timer 1", "Get on 7:05 by Timer 3"}}, // lower number first
    };
    for (const Case& c : cases) {
        // A new rig for each case gives it its own folder, fake and clock, so no message or
        // setting carries over.
        ClockRig rig;
        rig.writeFile(alarmsFile(c.entries));
        rig.fake.setLocalTime(justBefore(c.hour, c.minute));
        rig.start();
        rig.tick(9); // 59.9 seconds: still the minute before
        EXPECT_TRUE(rig.fake.messages.empty()) << c.entries;
        // The tenth tick completes the second that was left, and the alarm's minute begins.
        rig.tick();
        EXPECT_EQ(rig.messageTexts(), c.messages) << c.entries;
        for (const MessageRecord& m : rig.fake.messages) {
            EXPECT_EQ(m.title, "velmo torrik Timer");
            EXPECT_TRUE(m.options.onTop && m.options.toForeground);
        }
        rig.tick(600); // the rest of the minute and the next: no repeat
        EXPECT_EQ(rig.messageTexts(), c.messages) << c.entries;
    }
}

TEST(Alarms, TheSecondOfTwoComesOnlyWhileTheirMinuteLasts) {
    ClockRig rig;
    rig.writeFile(alarmsFile("cc1=1\nct1=7\ncm1=5\ncc2=1\nct2=7\ncm2=5\n"));
    rig.fake.setLocalTime(justBefore(7, 5));
    rig.start();
    // The box of alarm 1 opens at 7:05:00 and closes at 7:06:01. Alarm 2 was due in the same
    // minute, which is over by then, so its box is dropped rather than shown late.
    rig.fake.onMessageBox = [&](const MessageRecord&) { rig.tick(610); }; // 61 seconds open
    rig.tick(10);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 7:05 by Timer 1"});
}

TEST(Alarms, ABoxThatIsEmptyOrNotANumberNeverFires) {
    const char* texts[] = {"", " ", "abc", "0x", "99999999999"};
    for (const char* text : texts) {
        ClockRig rig;
        // Both alarms are set to midnight because a bad text read as 0 would then match and show a
        // box; at another hour such a mistake would go unseen.
        rig.writeFile(alarmsFile("cc1=1\nct1=0\ncm1=0\ncc2=1\nct2=0\ncm2=0\n"));
        rig.fake.setLocalTime(justBefore(0, 0));
        rig.start();
        rig.choose({"Timer Setting ..."});
        rig.fake.type(f3, "Text1", 0, text); // the hour of alarm 1
        rig.fake.type(f3, "Text2", 1, text); // the minute of alarm 2
        rig.tick(10);
        EXPECT_TRUE(rig.fake.messages.empty()) << '"' << text << '"';
    }
}

TEST(Alarms, StartingInTheMinuteOfAnAlarmFiresItAtTheFirstTick) {
    ClockRig rig;
    rig.writeFile(alarmsFile("cc4=1\nct4=15\ncm4=7\n"));
    // No local time is set here: the test relies on the fake's own starting time lying within
    // 15:07.
    rig.start();
    rig.fake.pointer = {100, 80}; // the clock is hidden: the box comes all the same
    rig.tick();
    EXPECT_FALSE(rig.fake.visible);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 15:07 by Timer 4"});
}

TEST(Alarms, AnEditInTheOpenDialogCountsBeforeOk) {
    ClockRig rig;
    rig.start();
    rig.choose({"Timer Setting ..."});
    rig.fake.click(f3, "Check1", 0);
    rig.fake.type(f3, "Text1", 0, "15");
    rig.fake.type(f3, "Text2", 0, "8");
    // The message repeats the hour as typed, "015", while the minute "8.0" counts as 8 and is
    // shown as "08".
    rig.fake.type(f3, "Text1", 1, "015");
    rig.fake.type(f3, "Text2", 1, "8.0");
    rig.fake.click(f3, "Check1", 1);
    rig.fake.setLocalTime(justBefore(15, 8));
    rig.tick(10);
    EXPECT_EQ(rig.messageTexts(),
              (std::vector<std::string>{"Get on 15:08 by Timer 1", "Get on 015:08 by Timer 2"}));
    // The default comes back, so the edits that fired the alarms have not been written to the
    // file.
    EXPECT_EQ(rig.rini("timer", "cc1"), -99999);
}

TEST(Alarms, NoMinuteIsCheckedTwiceHoweverTicksNest) {
    ClockRig rig;
    rig.writeFile(alarmsFile("cc1=1\nct1=7\ncm1=5\ncc2=1\nct2=7\ncm2=6\ncc3=1\nct3=7\ncm3=6\n"));
    rig.fake.setLocalTime(justBefore(7, 5));
    rig.start();
    int depth = 0;
    rig.fake.onMessageBox = [&](const MessageRecord&) {
        // The first box stays open into the next minute, whose own check runs inside it; the
        // boxes of that check go at once.
        if (depth++ == 0) {
            // Time goes from 7:05:00 to 7:06:01 inside the first box. The boxes of alarms 2 and 3
            // find depth above 0 and return without advancing time, so both fit into 7:06.
            rig.tick(610);
        }
        --depth;
    };
    rig.tick(10);
    // Two more minutes, to 7:08:01, would reveal a second check of 7:06 by the outer tick once its
    // box has closed.
    rig.tick(1200);
    EXPECT_EQ(rig.messageTexts(),
              (std::vector<std::string>{"Get on 7:05 by Timer 1", "Get on 7:06 by Timer 2",
                                        "Get on 7:06 by Timer 3"}));
}

TEST(Alarms, AMessageBoxLeftOpenDoesNotStopTheClock) {
    ClockRig rig;
    rig.writeFile(alarmsFile("cc1=1\nct1=7\ncm1=5\ncc2=1\nct2=7\ncm2=7\n"));
    rig.fake.setLocalTime(justBefore(7, 5));
    rig.start();
    std::vector<bool> visibleInside;
    rig.fake.onMessageBox = [&](const MessageRecord& m) {
        // Without this return the 7:07 box, which comes up during the three minutes below, would
        // run the same steps again and add to visibleInside.
        if (m.text != "Get on 7:05 by Timer 1") {
            return;
        }
        rig.fake.pointer = {100, 80};
        rig.tick(5);
        visibleInside.push_back(rig.fake.visible);
        rig.fake.pointer = {-1000, -1000};
        rig.tick(5);
        visibleInside.push_back(rig.fake.visible);
        // With the ten ticks above, the box closes at 7:08:01, past alarm 2 at 7:07.
        rig.tick(1800); // three minutes
    };
    rig.tick(10);
    EXPECT_EQ(visibleInside, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.messageTexts(),
              (std::vector<std::string>{"Get on 7:05 by Timer 1", "Get on 7:07 by Timer 2"}));
    EXPECT_EQ(rig.fake.lines[1].caption, " am 7:08"); // refreshed while the box was open
}

TEST(Countdown, EachPresetGivesItsMessageOnceAfterItsTime) {
    struct Case {
        const char* caption;
        int64_t ms;
        const char* message;
    };
    const Case cases[] = {
        {"10 sec", 10'000, "Get on 10 sec."},    {"30 sec", 30'000, "Get on 30 sec."},
        {"1 min", 60'000, "Get on 1 min."},      {"3 min", 180'000, "Get on 3 min."},
        {"5 min", 300'000, "Get on 5 min."},     {"10 min", 600'000, "Get on 10 min."},
        {"15 min", 900'000, "Get on 15 min."},   {"30 min", 1'800'000, "Get on 30 min."},
        {"45 min", 2'700'000, "Get on 45 min."}, {"1 hour", 3'600'000, "Get on 1 hour"},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        // Starting off the tick grid shows that the time counts from the click, to the
        // millisecond, and not from the clock's next tick.
        rig.fake.advance(50); // between two ticks of the clock
        rig.choose({"Quick Timer", c.caption});
        rig.fake.advance(c.ms - 1);
        EXPECT_TRUE(rig.fake.messages.empty()) << c.caption;
        rig.fake.advance(1);
        // A fatal check, since messages[0] is read next and must exist.
        ASSERT_EQ(rig.messageTexts(), std::vector<std::string>{c.message}) << c.caption;
        EXPECT_EQ(rig.fake.messages[0].title, "velmo torrik Timer");
        EXPECT_TRUE(rig.fake.messages[0].options.onTop &&
                    rig.fake.messages[0].options.toForeground);
        // Twice the preset's time would let a repeating timer fire again.
        rig.fake.advance(2 * c.ms);
        EXPECT_EQ(rig.fake.messages.size(), 1u) << c.caption;
    }
}

// A host that gathers wake-ups lets a coarse timer run long; the box still comes on time.
TEST(Countdown, ItsBoxComesOnTimeWhereTheHostsCoarseTimersRunLong) {
    struct Case {
        const char* caption;
        int64_t ms;
    };
    const Case cases[] = {{"10 sec", 10'000}, {"1 min", 60'000}, {"1 hour", 3'600'000}};
    for (const Case& c : cases) {
        ClockRig rig;
        rig.fake.coarseTimerLatePercent = 5;
        rig.start();
        int64_t clicked = rig.fake.now();
        rig.choose({"Quick Timer", c.caption});
        // At 5 percent late, a single coarse timer would end an hour's countdown 180 seconds over.
        // The extra tenth leaves room for such a late box to appear, so that the check on its time
        // reports the delay.
        rig.fake.advance(c.ms + c.ms / 10);
        ASSERT_EQ(rig.fake.messages.size(), 1u) << c.caption;
        EXPECT_EQ(rig.fake.messages[0].atMs - clicked, c.ms) << c.caption;
    }
}

TEST(Countdown, ANewPresetReplacesTheRunningOneCountedFromItsClick) {
    ClockRig rig;
    rig.start();
    rig.choose({"Quick Timer", "5 min"});
    rig.fake.advance(120'000);
    rig.choose({"Quick Timer", "1 min"});
    rig.fake.advance(59'999);
    EXPECT_TRUE(rig.fake.messages.empty());
    rig.fake.advance(1);
    // This passes the moment the replaced 5-minute countdown would have ended, 180 seconds after
    // the new one was chosen.
    rig.fake.advance(600'000);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 1 min."});

    // The same preset again restarts its full time.
    rig.choose({"Quick Timer", "10 sec"});
    rig.fake.advance(9'000);
    rig.choose({"Quick Timer", "10 sec"});
    // The first click's 10 seconds ran out 1 second into this wait; a count still at 1 shows that
    // the second click cancelled them.
    rig.fake.advance(9'999);
    EXPECT_EQ(rig.fake.messages.size(), 1u);
    rig.fake.advance(1);
    EXPECT_EQ(rig.fake.messages.size(), 2u);
}

TEST(Countdown, ItsBoxLeftOpenShowsOnceAndACountdownStartedMeanwhileRuns) {
    ClockRig rig;
    rig.start();
    rig.fake.onMessageBox = [&](const MessageRecord& m) {
        if (m.text == "Get on 10 sec.") {
            // The box stays open for six times its preset, enough for a timer still running to
            // show it again.
            rig.fake.advance(60'000);
            rig.choose({"Quick Timer", "30 sec"});
            rig.fake.advance(1'000);
        }
    };
    rig.choose({"Quick Timer", "10 sec"});
    rig.fake.advance(10'000);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 10 sec."});
    // One of the 30 seconds passed while the first box was open, so 29 remain.
    rig.fake.advance(29'000);
    EXPECT_EQ(rig.messageTexts(), (std::vector<std::string>{"Get on 10 sec.", "Get on 30 sec."}));
}

TEST(Countdown, RunsWhileTheClockIsHiddenAndADialogIsOpen) {
    ClockRig rig;
    rig.start();
    rig.choose({"Quick Timer", "30 sec"});
    rig.choose({"Font Setting ..."});
    // This puts the pointer where the clock hides from it, with the font dialog still open.
    rig.fake.pointer = {100, 80};
    rig.fake.advance(30'000);
    EXPECT_FALSE(rig.fake.visible);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 30 sec."});
}

} // namespace
} // namespace dorvinex
