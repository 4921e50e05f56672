/*
 * Drives the whole clock through a fake host with presses on the clock and its tray icon, menu
 * choices and ways of ending the program, then checks window, settings file and messages. Each
 * test starts its own rig, because the fake's records and the file build up over a run. Fake
 * answers such as a menu choice, a drag target or a held modal must be queued before the press
 * that uses them. State the clock works out on its timer, such as hiding under the pointer, shows
 * only after a tick.
 */
#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(Press, EveryPressReadsThePlaceBackAndSavesIt) {
    // The drag target is queued for left presses only. The saved place is checked in the file,
    // through the hide rectangle, and as the window's corner on the next start.
    struct Case {
        MouseButton button;
        bool ctrl;
        Point dragTo;
        Point saved;
        int drags;
        size_t menus;
    };
    const Case cases[] = {
        {MouseButton::left, true, {300, 200}, {300, 200}, 1, 0},
        {MouseButton::left, true, {-20, -5}, {-20, -5}, 1, 0}, // partly off the screen
        // Without Ctrl the clock is never dragged, wherever the host let a press reach it.
        {MouseButton::left, false, {300, 200}, {50, 50}, 0, 0},
        {MouseButton::right, true, {}, {50, 50}, 0, 1}, // menu closed without a choice
        {MouseButton::right, false, {}, {50, 50}, 0, 1},
        {MouseButton::middle, true, {}, {50, 50}, 0, 0},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        if (c.button == MouseButton::left) {
            rig.fake.dragNextTo(c.dragTo);
        }
        rig.fake.ctrl = c.ctrl;
        rig.fake.pressClock(c.button);
        // Ctrl held keeps the clock from hiding, so it is let go before the hide rectangle is
        // probed.
        rig.fake.ctrl = false;
        EXPECT_EQ(rig.fake.drags, c.drags);
        EXPECT_EQ(rig.fake.menus.size(), c.menus);
        EXPECT_EQ(rig.rini("wx", "wx"), c.saved.x);
        EXPECT_EQ(rig.rini("wy", "wy"), c.saved.y);

        // The hide rectangle moved with the window: wx2 - wx = sx + 4.
        rig.fake.pointer = {c.saved.x + 129, c.saved.y + 55};
        // With the default sx of 126 the rectangle ends 130 pixels right of the saved place. After
        // the drag to 300, x = 429 is still inside and hides the clock, while x = 430 is outside
        // and shows it.
        rig.tick();
        EXPECT_FALSE(rig.fake.visible);
        rig.fake.pointer = {c.saved.x + 130, c.saved.y + 55};
        rig.tick();
        EXPECT_TRUE(rig.fake.visible);

        // The next start places the window there again.
        ClockRig next;
        // The file must be in place before the start that reads it. Even -20, -5 comes back
        // unchanged, since part of the body is still on the screen there.
        next.writeFile(rig.fileText());
        next.start();
        EXPECT_EQ(next.fake.geometry.left, c.saved.x);
        EXPECT_EQ(next.fake.geometry.top, c.saved.y);
    }
}

TEST(Press, TheMenuOnTheClockTakesTheRightButtonAndTheIconsDoesNot) {
    ClockRig rig;
    rig.start();
    rig.fake.chooseNext({"Velmo"}, MouseButton::right);
    rig.fake.pressClock(MouseButton::right);
    EXPECT_TRUE(rig.fake.menus.back().rightButtonToo);
    EXPECT_FALSE(rig.fake.visible);

    // The clock is hidden at this point, and a second Velmo would show it again. Staying hidden
    // therefore proves that the icon's menu ignored the right button.
    rig.fake.chooseNext({"Velmo"}, MouseButton::right);
    rig.fake.pressTray(MouseButton::right);
    EXPECT_FALSE(rig.fake.menus.back().rightButtonToo);
    EXPECT_FALSE(rig.fake.visible); // not chosen
    EXPECT_EQ(rig.fake.menus[0].entries.size(), rig.fake.menus[1].entries.size());
}

TEST(Press, TheMenuHoldsEveryCommandInOrder) {
    ClockRig rig;
    rig.start();
    rig.fake.pressClock(MouseButton::right);
    std::vector<std::string> captions;
    for (const MenuEntry& e : rig.fake.menus.back().entries) {
        captions.push_back(e.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Resize mode", "No Frame Mode", "Font Setting ...", "Timer Setting ...",
                            "Quick Timer", "-", "Time Stamp", "Velmo", "-", "-", "exit"}));
    std::vector<std::string> presets;
    // Index 4 is Quick Timer in the order checked above, so a new entry before it moves this index
    // too.
    for (const MenuEntry& e : rig.fake.menus.back().entries[4].submenu) {
        presets.push_back(e.caption);
    }
    EXPECT_EQ(presets,
              (std::vector<std::string>{"10 sec", "30 sec", "1 min", "3 min", "5 min", "10 min",
                                        "15 min", "30 min", "45 min", "1 hour"}));
}

TEST(Press, TicksDuringADragUseTheOldHideRectangle) {
    ClockRig rig;
    rig.start();
    rig.fake.pointer = {100, 80}; // over the old place, Ctrl released during the drag
    rig.fake.dragNextTo({400, 300}, 500);
    rig.fake.ctrl = true;
    // Ctrl has to be down for the press to start a drag, but would also keep the clock visible.
    // Letting it go inside the modal lets the ticks during the drag hide the clock.
    rig.fake.holdNextModal([&] {
        rig.fake.ctrl = false;
        return true;
    });
    rig.fake.pressClock(MouseButton::left);
    EXPECT_FALSE(rig.fake.visible);
    rig.tick();
    EXPECT_TRUE(rig.fake.visible); // the rectangle has moved with the window
}

TEST(Tray, LeftPressTogglesRightPressOpensTheMenuWithoutSavingThePlace) {
    ClockRig rig;
    rig.start();
    rig.fake.pressTray(MouseButton::left);
    EXPECT_FALSE(rig.fake.visible);
    rig.fake.pressTray(MouseButton::right);
    EXPECT_EQ(rig.fake.menus.size(), 1u);
    // -99999 means that the key was never written, unlike after a press on the clock itself.
    EXPECT_EQ(rig.rini("wx", "wx"), -99999);
}

// A tray host that draws the icon's menu itself has the clock's own menu, check marks kept up
// to date, and a choice there runs the same command.
TEST(Tray, AHostsOwnMenuIsTheClocksAndItsChoiceRunsTheCommand) {
    ClockRig rig;
    rig.start();
    // The menu is opened and dismissed only to record its entries for the comparison with the
    // icon's menu.
    rig.fake.dismissNextMenu();
    rig.fake.pressClock(MouseButton::right);
    EXPECT_EQ(rig.fake.trayMenu, rig.fake.menus.back().entries);
    ASSERT_FALSE(rig.fake.trayMenu[1].checked);

    rig.fake.chooseInTrayMenu({"No Frame Mode"});
    EXPECT_EQ(rig.rini("no frame", "nf"), -1);
    EXPECT_TRUE(rig.fake.trayMenu[1].checked) << "the check mark follows";

    rig.fake.chooseInTrayMenu({"Quick Timer"}); // opens its submenu only
    rig.fake.chooseInTrayMenu({"Velmo"});
    EXPECT_FALSE(rig.fake.visible);
    rig.fake.chooseInTrayMenu({"Velmo"});
    EXPECT_TRUE(rig.fake.visible);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(rig.fake.violations.empty()) << rig.fake.violations.front();
}

TEST(Exit, RemovesTheIconStopsEverythingAndWritesNothing) {
    ClockRig rig;
    rig.start();
    rig.choose({"Quick Timer", "10 sec"});
    rig.choose({"Font Setting ..."});
    rig.fake.type("Font Setting", "Text2", 0, "20"); // not confirmed
    std::string before = rig.fileText();

    // Chosen through a press on the clock, because that path would otherwise save the place once
    // the menu closes.
    rig.fake.chooseNext({"exit"});
    rig.fake.pressClock(MouseButton::right);
    EXPECT_TRUE(rig.fake.ended);
    EXPECT_FALSE(rig.fake.trayIcon);
    EXPECT_EQ(rig.fake.trayDeletes, 1);
    EXPECT_EQ(rig.fileText(), before); // not even the place after the press

    // The time jumps from 15:07 to 15:30, so a tick that still ran would change the caption to
    // 3:30.
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 30, 0});
    rig.tick(200);
    EXPECT_TRUE(rig.fake.messages.empty());
    EXPECT_EQ(rig.fake.lines[1].caption, " pm 3:07");
}

TEST(Exit, ChosenWhileAnAlarmIsOpenNothingMoreRuns) {
    ClockRig rig;
    // Both alarms are set for 15:07, the rig's starting time, so they fall due in the same tick.
    // The exit chosen inside the first box must keep the second from opening.
    rig.writeFile("[timer]\ncc1=1\nct1=15\ncm1=7\ncc2=1\nct2=15\ncm2=7\n");
    rig.start();
    rig.fake.onMessageBox = [&](const MessageRecord&) { rig.choose({"exit"}); };
    rig.tick();
    EXPECT_TRUE(rig.fake.ended);
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{"Get on 15:07 by Timer 1"});
}

// The colour dialog's handler stops where the end was asked: no render, no repaint after it.
TEST(Exit, ChosenWhileTheColourDialogIsOpenNothingMoreRuns) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    const int bodyShows = rig.fake.bodyShows;
    rig.fake.answerColourNext([&](CustomColours&) -> std::optional<int32_t> {
        rig.choose({"exit"});
        // A colour is still returned after the exit, so the unchanged count cannot come from a
        // dialog that gave no colour.
        return 0x102030;
    });
    rig.fake.click("Font Setting", "C1", 0);
    EXPECT_TRUE(rig.fake.ended);
    EXPECT_EQ(rig.fake.bodyShows, bodyShows);
}

TEST(Exit, TheHostClosingTheWindowEndsTheProgramTheSameWay) {
    ClockRig rig;
    rig.start();
    rig.fake.closeClock();
    EXPECT_TRUE(rig.fake.ended);
    EXPECT_FALSE(rig.fake.trayIcon);
}

} // namespace
} // namespace dorvinex
