#include "ClockRig.h"
#include "clock/TickPace.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// The default clock at (50, 50), body 126 x 52: the hide rectangle is 50 < x < 180,
// 50 < y < 106. The fake's day starts at 15:07:00.000.
constexpr Point over{100, 80};
constexpr Point away{-1000, -1000};
constexpr Point elsewhere{900, 600};

// A clock on a host that watches the pointer's motion, past the render that follows
// start-up, with the pointer resting away from it.
struct RestingRig : ClockRig {
    explicit RestingRig(bool watched = true, const std::string& settingsFile = "") {
        fake.motionWatched = watched;
        if (!settingsFile.empty()) {
            writeFile(settingsFile);
        }
        start();
        tick(5);
    }
    // How many times the host fired a timer over the next ms.
    int firesOver(int64_t ms) {
        int before = fake.timerFires;
        fake.advance(ms);
        return fake.timerFires - before;
    }
};

TEST(TickRest, NoTickWhileNothingCanChangeAndOneAtTheMinutesTurn) {
    RestingRig rig;
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:07");
    EXPECT_EQ(rig.firesOver(59'000 - rig.fake.now()), 0);
    // The minute turns at 60 s: one wake, on the dot.
    EXPECT_EQ(rig.firesOver(999), 0);
    EXPECT_EQ(rig.firesOver(1), 1);
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:08");
    EXPECT_EQ(rig.firesOver(59'999), 0);
    EXPECT_EQ(rig.firesOver(1), 1);
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:09");
}

// Where the pointer or Ctrl can change unreported, or the host does not watch the motion, the
// tick polls every 100 ms as ever.
TEST(TickRest, PollsWhereAChangeWouldGoUnreported) {
    using Sight = PointerReading::Sight;
    struct Case {
        const char* what;
        bool watched;
        Point pointer;
        Sight sight;
        bool polls;
    } cases[] = {
        {"pointer away, motion watched", true, elsewhere, Sight::seen, false},
        {"pointer over the clock", true, over, Sight::seen, true},
        {"pointer lost", true, elsewhere, Sight::lost, true},
        {"pointer known outside", true, elsewhere, Sight::outside, false},
        {"motion not watched", false, elsewhere, Sight::seen, true},
    };
    for (const Case& c : cases) {
        RestingRig rig(c.watched);
        rig.fake.pointerSight = c.sight;
        rig.fake.movePointer(c.pointer);
        rig.tick(3);
        EXPECT_EQ(rig.firesOver(10'000), c.polls ? 100 : 0) << c.what;
    }
}

// After a long rest the pointer's first move onto the clock hides it within a tick, Ctrl held
// there brings it back and its release hides it again, and a move off brings it back: each
// within 100 ms, as on a host that is polled.
TEST(TickRest, EveryChangeIsSeenWithinATick) {
    RestingRig rig;
    rig.fake.advance(20'000);
    rig.fake.movePointer(over);
    rig.tick();
    EXPECT_FALSE(rig.fake.visible);
    rig.tick(20);
    rig.fake.ctrl = true;
    rig.tick();
    EXPECT_TRUE(rig.fake.visible);
    rig.fake.ctrl = false;
    rig.tick();
    EXPECT_FALSE(rig.fake.visible);
    rig.fake.movePointer(away);
    rig.tick();
    EXPECT_TRUE(rig.fake.visible);
    rig.tick(2);
    EXPECT_EQ(rig.firesOver(10'000), 0);
}

// A host may leave out a motion within 100 ms of its last report: the tick runs on for one
// period after a report, so a move onto the clock right after one is still seen in time.
TEST(TickRest, AMotionLeftOutAfterAReportIsSeenByTheNextTick) {
    for (int64_t gap : {0, 40, 99, 100}) {
        RestingRig rig;
        rig.fake.movePointer(elsewhere);
        rig.fake.advance(gap);
        rig.fake.movePointer(over); // left out by the host
        rig.fake.advance(100);
        EXPECT_FALSE(rig.fake.visible) << gap;
    }
}

// What the user does to the clock may put it under the resting pointer: the next tick, within
// 100 ms, hides it.
TEST(TickRest, AUserEventThatPutsTheClockUnderThePointerHidesItAtTheNextTick) {
    struct Case {
        const char* what;
        Point pointer;
        std::function<void(FakeBackend&)> act;
    } cases[] = {
        {"moved by the system",
         {450, 330},
         [](FakeBackend& f) {
             f.moveBySystem({400, 300, 135, 61});
         }},
        {"dragged with Ctrl",
         {450, 330},
         [](FakeBackend& f) {
             f.ctrl = true;
             f.dragNextTo({400, 300});
             f.pressClock(MouseButton::left);
             f.ctrl = false;
         }},
        // The hide rectangle then reaches x = 235.
        {"sized by its frame", {200, 80}, [](FakeBackend& f) { f.resizeClock(190, 61); }},
    };
    for (const Case& c : cases) {
        RestingRig rig;
        rig.fake.movePointer(c.pointer);
        rig.tick(3);
        ASSERT_TRUE(rig.fake.visible) << c.what;
        c.act(rig.fake);
        rig.tick();
        EXPECT_FALSE(rig.fake.visible) << c.what;
    }
}

// A size the user gives is rendered once it has stayed for two ticks, and then the tick rests.
TEST(TickRest, ASizeSettlesAndThenTheTickRests) {
    RestingRig rig;
    int shows = rig.fake.bodyShows;
    rig.fake.resizeClock(190, 100);
    rig.tick(2);
    EXPECT_EQ(rig.fake.bodyShows, shows + 1);
    EXPECT_EQ(rig.fake.body.width, 182);
    rig.tick(2);
    EXPECT_EQ(rig.firesOver(10'000), 0);
}

// The system's clock set, or its zone changed: the lines show the new time within a tick, and
// the next minute's turn is that of the new time.
TEST(TickRest, ASetTimeIsSeenAtOnceAndItsMinutesTurnWakesTheTick) {
    RestingRig rig;
    rig.fake.setSystemTime({2001, 3, 30, 5, 19, 41, 30, 250});
    rig.tick();
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 7:41");
    EXPECT_EQ(rig.firesOver(29'749 - 100), 0);
    EXPECT_EQ(rig.firesOver(1), 1);
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 7:42");
}

// Alarms come at their minute's turn from a resting tick, also while an earlier alarm's box
// is open and nothing moves.
TEST(TickRest, AlarmsComeAtTheirMinuteWhileABoxIsOpen) {
    RestingRig rig(true, "[timer]\ncc1=1\nct1=15\ncm1=8\ncc2=1\nct2=15\ncm2=10\n");
    std::vector<int64_t> at;
    rig.fake.onMessageBox = [&](const MessageRecord& m) {
        at.push_back(m.atMs);
        if (at.size() == 1) {
            rig.fake.advance(150'000); // left open past 15:10
        }
    };
    rig.fake.advance(200'000);
    EXPECT_EQ(rig.messageTexts(),
              (std::vector<std::string>{"Get on 15:08 by Timer 1", "Get on 15:10 by Timer 2"}));
    EXPECT_EQ(at, (std::vector<int64_t>{60'000, 180'000}));
}

TEST(TickPace, TheTimeUntilTheNextMinute) {
    struct Case {
        int second, millisecond;
        int32_t ms;
    } cases[] = {{0, 0, 60'000}, {0, 1, 59'999}, {30, 250, 29'750}, {59, 999, 1}};
    for (const Case& c : cases) {
        Moment m;
        m.second = c.second;
        m.millisecond = c.millisecond;
        EXPECT_EQ(TickPace::untilNextMinute(m), c.ms) << c.second << "." << c.millisecond;
    }
}

// Which ticks poll after a change: one reported while a tick ran, inside one of its message
// boxes, may have come after the tick read what it changed, so one more tick follows; after a
// motion, the tick that sees it and the next one poll, for a motion that the host leaves out.
TEST(TickPace, WhichTicksPollAfterAChange) {
    const TickPace::Found resting{false, false, true, {}};
    struct Case {
        const char* what;
        std::function<void(TickPace&)> report;
        bool duringTheFirstTick;
        std::vector<bool> polls; // of the ticks from the first on
    } cases[] = {
        {"nothing", [](TickPace&) {}, false, {false, false}},
        {"a change", [](TickPace& p) { p.changed(); }, false, {false, false}},
        {"a change during a tick", [](TickPace& p) { p.changed(); }, true, {true, false}},
        {"a motion", [](TickPace& p) { p.pointerMoved(); }, false, {true, true, false}},
        {"a motion during a tick",
         [](TickPace& p) { p.pointerMoved(); },
         true,
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        TickPace pace;
        if (!c.duringTheFirstTick) {
            c.report(pace);
        }
        std::vector<bool> polls;
        for (size_t n = 0; n < c.polls.size(); ++n) {
            pace.tickStarts();
            if (n == 0 && c.duringTheFirstTick) {
                c.report(pace);
            }
            polls.push_back(pace.tickEnded(resting).poll);
        }
        EXPECT_EQ(polls, c.polls) << c.what;
    }
}

} // namespace
} // namespace dorvinex
