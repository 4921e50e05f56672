#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// The default clock at (50, 50), body 126 x 52: the hide rectangle is 50 < x < 180,
// 50 < y < 106.
constexpr Point over{100, 80};
constexpr Point away{-1000, -1000};

TEST(Tick, HideRectangleBoundaryPixelsCountAsOutside) {
    struct Case {
        Point pointer;
        bool hides;
    };
    const Case cases[] = {
        {{50, 80}, false},  {{51, 80}, true},   {{179, 80}, true},  {{180, 80}, false},
        {{100, 50}, false}, {{100, 51}, true},  {{100, 105}, true}, {{100, 106}, false},
        {{51, 51}, true},   {{179, 105}, true},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.fake.pointer = c.pointer;
        rig.tick();
        EXPECT_EQ(rig.fake.visible, !c.hides) << c.pointer.x << "," << c.pointer.y;
    }
}

// The tick asks the host about the hide rectangle, edges excluded, and judges the clock by it.
TEST(Tick, TheHostIsAskedAboutTheHideRectangle) {
    ClockRig rig;
    rig.start();
    rig.tick();
    EXPECT_EQ(rig.fake.pointerWatched, (Rect{51, 51, 180, 106}));
}

// A pointer the host has lost counts where it was seen last; one the host knows to be outside
// the hide rectangle is off the clock, wherever it was seen last.
TEST(Tick, APointerTheHostCannotSee) {
    using Sight = PointerReading::Sight;
    struct Case {
        Point seen;  // where the host saw the pointer at the first tick
        Sight then;  // what it tells at the next ticks
        bool hidden; // after them
    };
    const Case cases[] = {
        {over, Sight::lost, true},
        {away, Sight::lost, false},
        {over, Sight::outside, false},
        {away, Sight::outside, false},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.fake.pointer = c.seen;
        rig.tick();
        // The place the host had is not the one it saw: a lost pointer is not read from it.
        rig.fake.pointer = c.seen == over ? away : over;
        rig.fake.pointerSight = c.then;
        rig.tick(3);
        EXPECT_EQ(rig.fake.visible, !c.hidden) << c.seen.x << " " << static_cast<int>(c.then);
    }
    // Known outside, then lost: still off the clock.
    ClockRig rig;
    rig.start();
    rig.fake.pointer = over;
    rig.tick();
    rig.fake.pointerSight = Sight::outside;
    rig.tick();
    rig.fake.pointerSight = Sight::lost;
    rig.tick();
    EXPECT_TRUE(rig.fake.visible);
}

TEST(Tick, FourVisibilityStatesAndEveryTransition) {
    enum State { shown, hiddenByTick, hiddenByToggle, shownByToggle };
    // Reaches a state from start-up through the pointer and the icon's left press.
    auto reach = [](ClockRig& rig, State state) {
        if (state == hiddenByTick || state == shownByToggle) {
            rig.fake.pointer = over;
            rig.tick();
            rig.fake.pointer = away;
        }
        if (state == hiddenByToggle || state == shownByToggle) {
            rig.fake.pressTray(MouseButton::left);
        }
    };
    struct Case {
        State from;
        bool inside;
        bool visible;   // after the tick
        int raised;     // SetWindowPos calls on that tick
        bool shownFlag; // the tick's memory afterwards
    };
    const Case cases[] = {
        {shown, true, false, 0, false},          {shown, false, true, 0, true},
        {hiddenByTick, true, false, 0, false},   {hiddenByTick, false, true, 1, true},
        {hiddenByToggle, true, false, 0, false}, {hiddenByToggle, false, false, 0, true},
        {shownByToggle, true, false, 0, false},  {shownByToggle, false, true, 1, true},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        reach(rig, c.from);
        rig.fake.pointer = c.inside ? over : away;
        int before = rig.fake.topmostCalls;
        rig.tick();
        EXPECT_EQ(rig.fake.visible, c.visible) << c.from << " " << c.inside;
        EXPECT_EQ(rig.fake.topmostCalls - before, c.raised) << c.from << " " << c.inside;
        // With the pointer away, only a clock the tick counts as hidden is raised again.
        rig.fake.pointer = away;
        before = rig.fake.topmostCalls;
        rig.tick();
        EXPECT_EQ(rig.fake.topmostCalls - before, c.shownFlag ? 0 : 1) << c.from << " " << c.inside;
    }
}

TEST(Tick, TheToggleNeitherRaisesNorTouchesTheTicksMemory) {
    ClockRig rig;
    rig.start();
    rig.fake.pressTray(MouseButton::left);
    EXPECT_FALSE(rig.fake.visible);
    rig.fake.pressTray(MouseButton::left);
    EXPECT_TRUE(rig.fake.visible);
    EXPECT_EQ(rig.fake.topmostCalls, 1);
}

TEST(Tick, AnotherStartBringsTheClockIntoViewFromEveryState) {
    enum State { shown, hiddenByTick, hiddenByToggle };
    struct Case {
        State from;
        bool shownFlag; // the tick's memory, which another start leaves as it was
    };
    const Case cases[] = {{shown, true}, {hiddenByTick, false}, {hiddenByToggle, true}};
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        if (c.from == hiddenByTick) {
            rig.fake.pointer = over;
            rig.tick();
            rig.fake.pointer = away;
        } else if (c.from == hiddenByToggle) {
            rig.fake.pressTray(MouseButton::left);
        }
        int before = rig.fake.topmostCalls;
        rig.fake.startAgain();
        EXPECT_TRUE(rig.fake.visible) << c.from;
        EXPECT_EQ(rig.fake.topmostCalls - before, 1) << c.from;
        before = rig.fake.topmostCalls;
        rig.tick();
        EXPECT_EQ(rig.fake.topmostCalls - before, c.shownFlag ? 0 : 1) << c.from;
    }
}

TEST(Tick, CtrlLetsThePointerReachTheClock) {
    ClockRig rig;
    rig.start();
    rig.fake.pointer = over;
    rig.fake.ctrl = true;
    rig.tick(5);
    EXPECT_TRUE(rig.fake.visible);

    rig.fake.ctrl = false; // released over the clock: hidden at the next tick
    rig.tick();
    EXPECT_FALSE(rig.fake.visible);
    rig.tick(10); // made invisible on every tick, raised only once when it comes back
    rig.fake.ctrl = true;
    rig.tick();
    EXPECT_TRUE(rig.fake.visible);
    EXPECT_EQ(rig.fake.topmostCalls, 2);
}

TEST(Tick, RendersOnceTheSizeHasSettled) {
    ClockRig rig;
    rig.start();
    EXPECT_EQ(rig.fake.bodyShows, 1);
    // Start-up leaves a render pending: the second tick sees the size of the first.
    rig.tick();
    EXPECT_EQ(rig.fake.bodyShows, 1);
    rig.tick();
    EXPECT_EQ(rig.fake.bodyShows, 2);
    rig.tick(10);
    EXPECT_EQ(rig.fake.bodyShows, 2);

    // While the user keeps dragging the frame, nothing is rendered: a drag of the width alone
    // and one of the height alone, each settled by both sides of the size.
    struct Drag {
        const char* what;
        int32_t dw, dh;
    };
    int shows = rig.fake.bodyShows;
    for (Drag d : {Drag{"width", 1, 0}, Drag{"height", 0, 1}}) {
        Geometry start = rig.fake.geometry;
        for (int step = 1; step <= 10; ++step) {
            rig.fake.resizeClock(start.width + d.dw * step, start.height + d.dh * step);
            rig.tick();
        }
        EXPECT_EQ(rig.fake.bodyShows, shows) << d.what;
        rig.tick();
        EXPECT_EQ(rig.fake.bodyShows, shows + 1) << d.what;
        EXPECT_EQ(rig.fake.body.width, start.width + 10 * d.dw - 8) << d.what;
        EXPECT_EQ(rig.fake.body.height, start.height + 10 * d.dh - 8) << d.what;
        shows = rig.fake.bodyShows;
    }
}

TEST(Tick, TheLinesRefreshWhenTheMinuteChanges) {
    ClockRig rig;
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 7, 50});
    rig.start();
    rig.tick(99); // 15:07:59.9
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:07");
    rig.tick();
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:08");
}

// At a minute change the lines are placed by the captions they still hold, then take the new
// ones: a caption that grows is centred by its old width until the next placement.
TEST(Tick, TheLinesArePlacedBeforeTheirCaptionsChange) {
    ClockRig rig;
    rig.start();
    rig.tick(3);
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:07");
    EXPECT_EQ(rig.fake.lines[1].left, 19); // (126 - 8 * 11) / 2
    rig.fake.setLocalTime({2001, 3, 30, 5, 22, 10, 0});
    rig.tick();
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 10:10");
    EXPECT_EQ(rig.fake.lines[1].left, 19);
    rig.fake.setLocalTime({2001, 3, 30, 5, 22, 11, 0});
    rig.tick();
    EXPECT_EQ(rig.fake.lines[1].left, 14); // (126 - 9 * 11) / 2 = 13.5, to the even neighbour
}

// A resume from sleep or a time-zone change moves the clock by whole hours or days: the same
// minute of the hour is still a new minute, refreshed and checked for alarms once.
TEST(Tick, AJumpByWholeHoursOrDaysIsANewMinute) {
    // Start-up sees 2001-03-30 15:07; an alarm is set for the hour given at minute 7.
    struct Case {
        Moment to;
        const char* alarmHour;
        const char* upper;
        const char* lower;
        size_t alarms; // start-up's own minute included
    } cases[] = {
        {{2001, 3, 30, 5, 16, 7, 0}, "16", "01/03/30(金)", " pm 4:07", 1},
        {{2001, 3, 31, 6, 15, 7, 0}, "15", "01/03/31(土)", " pm 3:07", 2},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.writeFile(std::string("[timer]\ncc2=1\nct2=") + c.alarmHour + "\ncm2=7\n");
        rig.start();
        rig.tick(3); // past the render that follows start-up
        rig.fake.setLocalTime(c.to);
        rig.tick(5);
        EXPECT_EQ(rig.fake.lines[0].caption, c.upper);
        EXPECT_EQ(rig.fake.lines[1].caption, c.lower);
        EXPECT_EQ(rig.messageTexts().size(), c.alarms) << c.upper;
    }
}

} // namespace
} // namespace dorvinex
