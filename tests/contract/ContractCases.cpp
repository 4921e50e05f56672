// The contracts of the backend interface, written once and run on every backend: the fake,
// Qt on a virtual X display, and Win32 under Wine.
//
// To add a row: write a function `void name(ContractHost& host)` below that acts through
// host.backend() and the host's user actions, and checks with EXPECT_* what the contract
// promises; skip it, with its reason, where the host cannot show the seam
// (SKIP_WITHOUT(host, Seam::...)); then add one line to the table `cases` at the end.

#include "ContractHost.h"
#include "SampleDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace dorvinex {
namespace {

#define SKIP_WITHOUT(host, seam)                                                                   \
    if (std::optional<std::string> why = (host).cannotShow(seam)) {                                \
        GTEST_SKIP() << *why;                                                                      \
    }

// The log without the line-break forms a backend may report text with.
std::vector<std::string> inLfForm(std::vector<std::string> log) {
    for (std::string& entry : log) {
        std::string lf;
        for (size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '\r') {
                if (i + 1 < entry.size() && entry[i + 1] == '\n') {
                    continue;
                }
                lf += '\n';
            } else {
                lf += entry[i];
            }
        }
        entry = lf;
    }
    return log;
}

using enum sample::Control;

// --- the clock window

// The place and size asked for are the place and size the window has, down to a 1-pixel one.
void clockTakesThePlaceAndSizeAskedFor(ContractHost& host) {
    Backend& b = host.backend();
    struct Row {
        Geometry asked;
    };
    for (Row row : {Row{{50, 50, 135, 61}}, Row{{200, 120, 29, 23}}, Row{{40, 30, 9, 9}},
                    Row{{10, 10, 1, 1}}, Row{{300, 200, 400, 300}}}) {
        b.setClockSize(row.asked.width, row.asked.height);
        b.setClockPlace(row.asked.left, row.asked.top);
        b.setClockVisible(true);
        host.runUntil([&] { return b.clockGeometry() == row.asked; }, 2000);
        Geometry g = b.clockGeometry();
        EXPECT_EQ(g, row.asked) << "asked " << row.asked.left << "," << row.asked.top << " "
                                << row.asked.width << "x" << row.asked.height << ", got " << g.left
                                << "," << g.top << " " << g.width << "x" << g.height;
    }
}

// Showing, raising and painting the clock never activate it: the keyboard stays with the
// user's program.
void showingTheClockLeavesTheKeyboardWhereItWas(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    host.focusAnotherProgram();
    ASSERT_TRUE(host.anotherProgramFocused());
    BodyImage body;
    body.width = deviceExtent(127, b.deviceScale());
    body.height = deviceExtent(53, b.deviceScale());
    body.scale = b.deviceScale();
    body.pixels.assign(static_cast<size_t>(body.width) * static_cast<size_t>(body.height),
                       Colour::rgb(247, 160, 2));
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"shown", [&] { b.setClockVisible(true); }},
        {"its surface shown", [&] { b.setSurfaceVisible(true); }},
        {"its body shown", [&] { b.showBody(body); }},
        {"raised", [&] { b.raiseClockTopmost(); }},
        {"hidden and shown again",
         [&] {
             b.setClockVisible(false);
             b.setClockVisible(true);
         }},
        {"hidden and raised",
         [&] {
             b.setClockVisible(false);
             b.raiseClockTopmost();
         }},
    };
    for (const Step& step : steps) {
        step.act();
        host.runUntil([] { return false; }, 200);
        EXPECT_TRUE(host.anotherProgramFocused()) << "the clock " << step.what;
    }
}

// The window shows, and takes input, only inside the region: its bounds are the rectangle.
void clockShowsOnlyItsRegion(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    for (Rect region : {Rect{4, 4, 131, 57}, Rect{0, 0, 134, 60}, Rect{7, 7, 128, 54}}) {
        b.setClockRegion(region);
        host.runUntil([&] { return host.clockShape() == region; }, 2000);
        Rect shown = host.clockShape();
        EXPECT_EQ(shown, region) << "asked " << region.left << "," << region.top << " to "
                                 << region.right << "," << region.bottom << ", shows " << shown.left
                                 << "," << shown.top << " to " << shown.right << ","
                                 << shown.bottom;
    }
}

// The clipboard takes plain text, line breaks and Japanese characters included.
void theClipboardTakesPlainText(ContractHost& host) {
    Backend& b = host.backend();
    for (const char* text : {"01/03/30(金)", "01/03/30(金)\n pm 3:07"}) {
        b.setClipboardText(text);
        host.runUntil([] { return false; }, 50);
        std::vector<std::string> read{host.clipboardText()};
        EXPECT_EQ(inLfForm(read), std::vector<std::string>{text});
    }
}

// A caption of n line breaks is n + 1 lines high, its widest line wide; an empty caption is one
// line high. A host measuring in fractions of a pixel may add the leading between lines: within
// a pixel a line.
void linesMeasureAsAnAutoSizingLabel(ContractHost& host) {
    Backend& b = host.backend();
    LineFont font{"Arial", 12, false, false};
    LabelSize one = b.measureLine(font, "12:34");
    LabelSize empty = b.measureLine(font, "");
    LabelSize two = b.measureLine(font, "12:34\n5");
    LabelSize three = b.measureLine(font, "1\n\n12:34");
    LabelSize longer = b.measureLine(font, "12:34:56");
    LabelSize bigger = b.measureLine({"Arial", 24, false, false}, "12:34");
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, one.height);
    EXPECT_NEAR(two.height, 2 * one.height, 1);
    EXPECT_NEAR(three.height, 3 * one.height, 2);
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(three.width, one.width);
    EXPECT_GT(longer.width, one.width);
    EXPECT_GT(bigger.height, one.height);
}

// --- timers and modal calls

// Starting a running timer starts its period afresh: the next fire comes a whole period later.
void startingARunningTimerStartsItsPeriodAfresh(ContractHost& host) {
    Backend& b = host.backend();
    constexpr int period = 300;
    int64_t firedAt = -1;
    host.events.onTimer = [&](TimerId) {
        if (firedAt < 0) {
            firedAt = host.nowMs();
        }
    };
    b.startTimer(1, period, TimerPrecision::coarse);
    host.runUntil([] { return false; }, period / 2);
    ASSERT_LT(firedAt, 0);
    int64_t restarted = host.nowMs();
    b.startTimer(1, period, TimerPrecision::coarse);
    EXPECT_TRUE(host.runUntil([&] { return firedAt >= 0; }, 5000));
    b.stopTimer(1);
    // A host's timer may come early by a few percent (Qt's coarse timers by up to 5).
    EXPECT_GE(firedAt - restarted, period * 9 / 10);
}

// A message box disables no window of the program: under it the clock and a dialog still take
// the user's presses, the alarm's box, on top of every window, included.
void aMessageBoxLeavesEveryWindowWorking(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    b.setSurfaceVisible(true);
    DialogId id = host.createDialog(sample::dialog());
    b.placeDialog(id, 300, 200);
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id) && b.clockVisible(); }));
    for (MessageBoxOptions options : {MessageBoxOptions{}, MessageBoxOptions{true, true}}) {
        host.events.log.clear();
        bool acted = false;
        host.closeNextModalWhen([&] {
            if (!acted) {
                acted = true;
                host.pressClock(MouseButton::right);
                host.click(id, okButton);
            }
            return host.events.log.size() >= 2;
        });
        b.messageBox("text", "title", options);
        EXPECT_EQ(host.events.log, (std::vector<std::string>{"press right", "button 5"}))
            << (options.onTop ? "the alarm's box" : "a plain box");
    }
    b.destroyDialog(id);
}

// A popup menu gives back the id of the entry the user chose; the right button chooses only
// when the call asks for it.
void aMenuGivesBackTheChosenEntry(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    const std::vector<MenuEntry> menu{{7, "Resize mode", false, true, true, {}},
                                      {0, "-", true, false, true, {}},
                                      {9, "exit", false, false, true, {}}};
    struct Row {
        const char* entry;
        MouseButton button;
        bool rightButtonToo;
        std::optional<int> chosen;
    } rows[] = {
        {"exit", MouseButton::left, false, 9},
        {"Resize mode", MouseButton::left, true, 7},
        {"exit", MouseButton::right, true, 9},
        {"exit", MouseButton::right, false, std::nullopt},
    };
    for (const Row& row : rows) {
        host.clickInNextMenu(row.entry, row.button);
        EXPECT_EQ(b.popupMenu(menu, row.rightButtonToo), row.chosen)
            << row.entry << (row.button == MouseButton::right ? ", right button" : "")
            << (row.rightButtonToo ? ", right button asked for" : "");
    }
}

enum class Modal { messageBox, menu, colourDialog };

// A modal call opened by a timer's own handler: that timer keeps firing while it is open.
void timerFiresInside(ContractHost& host, Modal kind) {
    Backend& b = host.backend();
    DialogId owner = 0;
    if (kind == Modal::colourDialog) {
        owner = host.createDialog(sample::dialog());
        b.showDialog(owner);
        ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(owner); }));
    }
    int firesInside = 0;
    bool open = false;
    bool done = false;
    host.events.onTimer = [&](TimerId) {
        if (open) {
            ++firesInside;
            return;
        }
        if (done) {
            return;
        }
        open = true;
        host.closeNextModalWhen([&] { return firesInside >= 5; });
        CustomColours custom{};
        switch (kind) {
        case Modal::messageBox:
            b.messageBox("text", "title", {});
            break;
        case Modal::menu:
            b.popupMenu({{1, "exit", false, false, true, {}}}, true);
            break;
        case Modal::colourDialog:
            b.chooseColour(owner, Colour::rgb(1, 2, 3), custom);
            break;
        }
        open = false;
        done = true;
    };
    b.startTimer(1, 20, TimerPrecision::coarse);
    EXPECT_TRUE(host.runUntil([&] { return done; }, 10000));
    b.stopTimer(1);
    EXPECT_GE(firesInside, 5);
    if (owner != 0) {
        b.destroyDialog(owner);
    }
}

void timerKeepsFiringInsideABoxItsOwnHandlerOpened(ContractHost& host) {
    timerFiresInside(host, Modal::messageBox);
}

void timerKeepsFiringInsideAMenuItsOwnHandlerOpened(ContractHost& host) {
    timerFiresInside(host, Modal::menu);
}

void timerKeepsFiringInsideAColourDialogItsOwnHandlerOpened(ContractHost& host) {
    timerFiresInside(host, Modal::colourDialog);
}

// --- the user's drags on the clock

// The clock at 100,100 in its design size with the sizing frame shown, as in Resize mode.
Backend& showInResizeMode(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(100, 100);
    b.setClockRegion({0, 0, 134, 60});
    b.setClockVisible(true);
    b.setSurfaceVisible(true);
    host.runUntil([&] { return b.clockGeometry() == Geometry{100, 100, 135, 61}; }, 2000);
    return b;
}

// The middle of the clock window's right frame edge, and a place on its body.
constexpr Point rightEdge{133, 30};
constexpr Point onTheBody{60, 30};

std::vector<Point> steps(int count, Point step) {
    return std::vector<Point>(static_cast<size_t>(count), step);
}

// Waits for the window to take that geometry, as a window manager may answer late; whether it
// did.
bool comesTo(ContractHost& host, Geometry expected) {
    return host.runUntil([&] { return host.backend().clockGeometry() == expected; }, 2000);
}

std::string text(Geometry g) {
    return std::to_string(g.left) + "," + std::to_string(g.top) + " " + std::to_string(g.width) +
           "x" + std::to_string(g.height);
}

// The window ends where the pointer let go, also when the button goes up right after the last
// move; a press on the body is reported as a press, one on the sizing frame is not.
void dragEndsWhereThePointerLetGo(ContractHost& host, Rect region, Point grab, Geometry expected,
                                  const std::vector<std::string>& presses) {
    Backend& b = showInResizeMode(host);
    b.setClockRegion(region);
    host.events.onPress = [&](MouseButton button) {
        if (button == MouseButton::left) {
            b.moveClockWithPointer();
        }
    };
    host.events.log.clear();
    host.dragOnClock(grab, steps(3, {10, 5}), 60);
    EXPECT_TRUE(comesTo(host, expected)) << text(b.clockGeometry()) << ", not " << text(expected);
    std::vector<std::string> reported;
    std::copy_if(host.events.log.begin(), host.events.log.end(), std::back_inserter(reported),
                 [](const std::string& entry) { return entry.starts_with("press"); });
    EXPECT_EQ(reported, presses);
}

void theMoveEndsWhereThePointerLetGo(ContractHost& host) {
    SKIP_WITHOUT(host, Seam::programMoveLoop);
    dragEndsWhereThePointerLetGo(host, {4, 4, 131, 57}, onTheBody, {130, 115, 135, 61},
                                 {"press left"});
}

void theSizingEndsWhereThePointerLetGo(ContractHost& host) {
    dragEndsWhereThePointerLetGo(host, {0, 0, 134, 60}, rightEdge, {100, 100, 165, 61}, {});
}

// The move loop, opened by a press's handler, keeps the timers firing while the user drags.
void timerKeepsFiringInsideTheMoveLoop(ContractHost& host) {
    SKIP_WITHOUT(host, Seam::movedByHand);
    Backend& b = showInResizeMode(host);
    b.setClockRegion({4, 4, 131, 57});
    bool moving = false;
    int firesInside = 0;
    host.events.onTimer = [&](TimerId) { firesInside += moving ? 1 : 0; };
    host.events.onPress = [&](MouseButton button) {
        if (button == MouseButton::left) {
            moving = true;
            b.moveClockWithPointer();
            moving = false;
        }
    };
    b.startTimer(1, 20, TimerPrecision::coarse);
    host.dragOnClock(onTheBody, steps(5, {10, 5}), 100);
    b.stopTimer(1);
    EXPECT_GE(firesInside, 5);
}

// The user's drag of the clock, while another program has the keyboard, leaves the keyboard
// with that program: the move loop never activates the clock, at its start or its end.
void theMoveLeavesTheKeyboardWhereItWas(ContractHost& host) {
    SKIP_WITHOUT(host, Seam::movedByHand);
    Backend& b = showInResizeMode(host);
    b.setClockRegion({4, 4, 131, 57});
    bool focusedInMove = false;
    host.events.onPress = [&](MouseButton button) {
        if (button == MouseButton::left) {
            b.moveClockWithPointer();
            focusedInMove = host.anotherProgramFocused();
        }
    };
    host.focusAnotherProgram();
    ASSERT_TRUE(host.anotherProgramFocused());
    host.dragOnClock(onTheBody, steps(3, {10, 5}), 60);
    EXPECT_TRUE(focusedInMove) << "as the move loop returns";
    host.runUntil([] { return false; }, 300);
    EXPECT_TRUE(host.anotherProgramFocused()) << "a moment after the move";
}

// The pointer's place is told in the clock's own terms: resting on a pixel of the clock, the
// pointer is at the clock's place plus that pixel.
void thePointerIsToldWhereTheClockIs(ContractHost& host) {
    Backend& b = showInResizeMode(host);
    for (Point at : {Point{0, 0}, onTheBody, Point{134, 60}}) {
        host.hoverOverClock(at);
        Point expected{100 + at.x, 100 + at.y};
        const Rect watched{101, 101, 235, 161};
        bool there = host.runUntil(
            [&] { return b.readPointer(watched) == PointerReading::at(expected); }, 2000);
        PointerReading told = b.readPointer(watched);
        EXPECT_TRUE(there) << "over the clock's pixel " << at.x << "," << at.y << ", told "
                           << static_cast<int>(told.sight) << " at " << told.place.x << ","
                           << told.place.y;
    }
}

// A host that watches the pointer's motion tells of a move without being asked, far from the
// clock as over it, once a moment has passed since its last report.
void aWatchedPointerTellsOfItsMoves(ContractHost& host) {
    Backend& b = showInResizeMode(host);
    if (!b.pointerMotionWatched()) {
        return; // the caller polls such a host
    }
    for (Point at : {Point{400, 300}, onTheBody, Point{-60, 200}}) {
        host.runUntil([] { return false; }, 200);
        int before = host.events.moves;
        host.hoverOverClock(at);
        EXPECT_TRUE(host.runUntil([&] { return host.events.moves > before; }, 1000))
            << "a move to the clock's pixel " << at.x << "," << at.y;
    }
}

// A size warning that comes up during the user's sizing drag ends the drag first: the box takes
// the user's click, and the sizes the pointer still passes are not taken, so that one gesture
// past a limit gives one box.
void aSizeWarningEndsTheUsersSizingDrag(ContractHost& host) {
    Backend& b = showInResizeMode(host);
    int boxes = 0;
    host.events.onUserResize = [&] {
        if (b.clockGeometry().width > 165) {
            b.setClockSize(160, 61);
            ++boxes;
            host.clickNextBoxWhen([] { return true; });
            b.messageBox("maximum size", "warning", {});
        }
    };
    host.dragOnClock(rightEdge, steps(7, {10, 0}), 150);
    host.runUntil([] { return false; }, 200);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(host.boxTookTheClick());
    EXPECT_TRUE(comesTo(host, {100, 100, 160, 61})) << text(b.clockGeometry());
}

// A hide asked for while the user drags the sizing frame, as the tick asks when the frame's
// edge lags the pointer into the hide rectangle, is dropped: the clock stays, the drag goes on
// to the release, and once it is over the hide works again.
void theClockStaysShownWhileTheUserSizesIt(ContractHost& host) {
    Backend& b = showInResizeMode(host);
    std::vector<bool> shownInDrag;
    host.events.onUserResize = [&] {
        b.setClockVisible(false);
        shownInDrag.push_back(b.clockVisible());
    };
    host.dragOnClock(rightEdge, steps(3, {-10, 0}), 150);
    EXPECT_FALSE(shownInDrag.empty());
    EXPECT_EQ(shownInDrag, std::vector<bool>(shownInDrag.size(), true));
    host.events.onUserResize = nullptr;
    EXPECT_TRUE(comesTo(host, {100, 100, 105, 61})) << text(b.clockGeometry());
    b.setClockVisible(false);
    EXPECT_TRUE(host.runUntil([&] { return !b.clockVisible(); }, 2000));
}

// Esc while the user drags the sizing frame, whichever window has the keyboard, gives the
// window back its size at the press and ends the drag: the pointer's moves after it size
// nothing.
void escEndsTheUsersSizingDrag(ContractHost& host) {
    Backend& b = showInResizeMode(host);
    int widest = 0;
    host.events.onUserResize = [&] { widest = std::max(widest, b.clockGeometry().width); };
    host.dragOnClockPressingEscape(rightEdge, steps(3, {10, 0}), steps(2, {10, 0}), 150);
    EXPECT_GE(widest, 155) << "the drag sized the window before Esc";
    EXPECT_TRUE(comesTo(host, {100, 100, 135, 61})) << text(b.clockGeometry());
    host.runUntil([] { return false; }, 300);
    EXPECT_EQ(text(b.clockGeometry()), text({100, 100, 135, 61})) << "a moment after the drag";
}

// The keyboard goes back to the program that had it when a dialog closes, by its OK button,
// by Esc or by its close box, and when a menu closes, chosen or not: the clock never keeps it.
void theKeyboardGoesBackAfterADialogOrAMenu(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    DialogId id = host.createDialog(sample::dialog());
    b.placeDialog(id, 300, 200);
    struct DialogRow {
        const char* closedBy;
        std::function<void()> act;
    };
    const DialogRow dialogRows[] = {
        {"its OK button", [&] { host.click(id, okButton); }},
        {"Esc", [&] { host.pressKey(id, size, Key::escape); }},
        {"its close box", [&] { host.pressCloseBox(id); }},
    };
    for (const DialogRow& row : dialogRows) {
        host.focusAnotherProgram();
        ASSERT_TRUE(host.anotherProgramFocused());
        b.showDialog(id);
        ASSERT_TRUE(host.runUntil([&] {
            return host.dialogShown(id) && !host.anotherProgramFocused();
        })) << "the dialog takes the keyboard";
        host.events.log.clear();
        row.act();
        ASSERT_TRUE(host.runUntil([&] { return !host.events.log.empty(); }, 2000)) << row.closedBy;
        b.hideDialog(id);
        EXPECT_TRUE(host.runUntil([&] { return host.anotherProgramFocused(); }, 2000))
            << "after the dialog closed by " << row.closedBy;
    }

    // A second dialog opened from the first: once both have closed, the keyboard is the other
    // program's again, not left with the first dialog's window or the clock.
    DialogId second = host.createDialog(sample::dialog());
    b.placeDialog(second, 700, 200);
    host.focusAnotherProgram();
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] {
        return host.dialogShown(id) && !host.anotherProgramFocused();
    })) << "the first dialog takes the keyboard";
    b.showDialog(second);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(second); }));
    for (DialogId closing : {second, id}) {
        host.events.log.clear();
        host.click(closing, okButton);
        ASSERT_TRUE(host.runUntil([&] { return !host.events.log.empty(); }, 2000));
        b.hideDialog(closing);
    }
    EXPECT_TRUE(host.runUntil([&] { return host.anotherProgramFocused(); }, 2000))
        << "after a second dialog and the first closed";
    b.destroyDialog(second);
    b.destroyDialog(id);

    const std::vector<MenuEntry> menu{{9, "exit", false, false, true, {}}};
    for (bool chosen : {true, false}) {
        host.focusAnotherProgram();
        ASSERT_TRUE(host.anotherProgramFocused());
        if (chosen) {
            host.clickInNextMenu("exit", MouseButton::left);
        } else {
            host.closeNextModalWhen([] { return true; });
        }
        EXPECT_EQ(b.popupMenu(menu, false).has_value(), chosen);
        EXPECT_TRUE(host.runUntil([&] { return host.anotherProgramFocused(); }, 2000))
            << (chosen ? "after a menu's choice" : "after a menu cancelled");
    }
}

// A message box closed by a click on its OK gives the keyboard back to the program that had it:
// the clock, the program's next window as the box goes, never keeps it. A plain box, a size
// warning's as one, and the alarm's, brought to the foreground.
void theKeyboardGoesBackAfterAMessageBox(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    b.setSurfaceVisible(true);
    for (MessageBoxOptions options : {MessageBoxOptions{}, MessageBoxOptions{true, true}}) {
        const char* box = options.toForeground ? "the alarm's box" : "a plain box";
        host.focusAnotherProgram();
        ASSERT_TRUE(host.anotherProgramFocused());
        host.clickNextBoxWhen([] { return true; });
        b.messageBox("text", "title", options);
        host.runUntil([] { return false; }, 300);
        EXPECT_TRUE(host.boxTookTheClick()) << box;
        EXPECT_TRUE(host.anotherProgramFocused()) << "after " << box;
    }
}

// --- dialogs

// Entries stay in the order and at the place they were inserted, the sorted option or not; a
// user's click reports its entry; clearing leaves no entry selected.
void listKeepsItsInsertionOrder(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    b.insertListItem(id, fonts, 0, "b");
    b.insertListItem(id, fonts, 1, "c");
    b.insertListItem(id, fonts, 0, "a");
    b.insertListItem(id, fonts, 3, "Zapf");
    b.insertListItem(id, fonts, 1, "Arial");
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id); }));
    EXPECT_EQ(host.listEntries(id, fonts),
              (std::vector<std::string>{"a", "Arial", "b", "c", "Zapf"}));

    host.events.log.clear();
    host.pick(id, fonts, 2);
    host.runUntil([&] { return !host.events.log.empty(); }, 2000);
    EXPECT_EQ(host.events.log, std::vector<std::string>{"pick 4 2"});
    EXPECT_EQ(host.listSelection(id, fonts), 2);
    b.clearListSelection(id, fonts);
    EXPECT_EQ(host.listSelection(id, fonts), -1);
    b.destroyDialog(id);
}

// The keyboard focus arriving at a list with no selected entry picks nothing; the user's
// click does.
void listReportsOnlyTheUsersPick(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    for (const char* item : {"c", "b", "a"}) {
        b.insertListItem(id, fonts, 0, item);
    }
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id); }));
    host.events.log.clear();
    host.focusControl(id, fonts);
    host.runUntil([&] { return !host.events.log.empty(); }, 300);
    EXPECT_TRUE(host.events.log.empty());
    EXPECT_EQ(host.listSelection(id, fonts), -1);
    host.pick(id, fonts, 1);
    host.runUntil([&] { return !host.events.log.empty(); }, 2000);
    EXPECT_EQ(host.events.log, std::vector<std::string>{"pick 4 1"});
    b.destroyDialog(id);
}

// Enter in a multi-line box is a line break and presses no button; Esc in any control is the
// dialog's; typing is reported as the box's text.
void enterBreaksTheLineAndEscIsTheDialogs(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id); }));
    b.setControlText(id, pattern, "ab");
    host.runUntil([] { return false; }, 50);
    host.events.log.clear();

    host.pressKey(id, pattern, Key::enter);
    host.typeText(id, pattern, "c");
    host.pressKey(id, pattern, Key::escape);
    host.pressKey(id, size, Key::escape);
    host.runUntil([&] { return host.events.log.size() >= 4; }, 2000);
    EXPECT_EQ(inLfForm(host.events.log),
              (std::vector<std::string>{"text 1 ab\n", "text 1 ab\nc", "escape", "escape"}));
    std::vector<std::string> text{host.controlText(id, pattern)};
    EXPECT_EQ(inLfForm(text), std::vector<std::string>{"ab\nc"});
    b.destroyDialog(id);
}

// A check box shows what is written; a user's click changes it and reports what it then shows.
// A box written grey leaves the grey state at the first click and only ticks and clears then.
void checkBoxReportsWhatItShows(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id); }));
    struct Row {
        int16_t written;
        std::vector<int16_t> afterClicks;
    };
    for (const Row& row : {Row{1, {0}}, Row{0, {1}}, Row{2, {1, 0, 1}}}) {
        b.setControlCheck(id, italic, row.written);
        EXPECT_EQ(host.checkShown(id, italic), row.written);
        host.runUntil([] { return false; }, 50);
        host.events.log.clear();
        std::vector<std::string> reported;
        std::vector<int16_t> shown;
        for (int16_t value : row.afterClicks) {
            reported.push_back("check 3 " + std::to_string(value));
            host.click(id, italic);
            host.runUntil([&] { return host.events.log.size() >= reported.size(); }, 2000);
            shown.push_back(host.checkShown(id, italic));
        }
        EXPECT_EQ(host.events.log, reported) << "written " << row.written;
        EXPECT_EQ(shown, row.afterClicks) << "written " << row.written;
    }
    b.destroyDialog(id);
}

// The close box only asks: the dialog stays until the forms layer destroys it.
void closeBoxAsksAndTheDialogStays(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    b.showDialog(id);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(id); }));
    host.events.log.clear();
    host.pressCloseBox(id);
    host.runUntil([&] { return !host.events.log.empty(); }, 2000);
    EXPECT_EQ(host.events.log, std::vector<std::string>{"close"});
    EXPECT_TRUE(host.dialogShown(id));
    b.destroyDialog(id);
    EXPECT_TRUE(host.runUntil([&] { return !host.dialogShown(id); }));
}

// The colour dialog is modal to its owner dialog only: while it is open, that dialog's controls
// and close box cannot be reached, and every other window works; once it is closed, the owner
// works again.
void colourDialogBlocksItsOwnerOnly(ContractHost& host) {
    Backend& b = host.backend();
    DialogLayout second = sample::dialog();
    second.caption = "Timer Setting";
    DialogId owner = host.createDialog(sample::dialog());
    DialogId other = host.createDialog(second);
    b.showDialog(owner);
    b.showDialog(other);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(owner) && host.dialogShown(other); }));
    host.events.log.clear();
    bool acted = false;
    host.closeNextModalWhen([&] {
        if (!acted) {
            acted = true;
            host.click(owner, okButton);
            host.pressCloseBox(owner);
            host.click(other, okButton);
        }
        return !host.events.log.empty();
    });
    CustomColours custom{};
    EXPECT_EQ(b.chooseColour(owner, Colour::rgb(1, 2, 3), custom), std::nullopt);
    host.runUntil([] { return false; }, 100);
    EXPECT_EQ(host.events.log, std::vector<std::string>{"button 5"});

    host.events.log.clear();
    host.click(owner, okButton);
    host.runUntil([&] { return !host.events.log.empty(); }, 2000);
    EXPECT_EQ(host.events.log, std::vector<std::string>{"button 5"});
    b.destroyDialog(owner);
    b.destroyDialog(other);
}

// A dialog goes where the forms layer places it, its frame's corner there, before its first
// show and while it is shown; the frame it reports holds the client area the layout asks for.
void dialogGoesWhereItIsPlaced(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sample::dialog());
    Geometry unshown = b.dialogFrame(id);
    EXPECT_GE(unshown.width, twipsToPixels(3000));
    EXPECT_GE(unshown.height, twipsToPixels(2400));

    struct Row {
        int32_t left, top;
    };
    for (Row row : {Row{300, 200}, Row{420, 260}}) {
        b.placeDialog(id, row.left, row.top);
        b.showDialog(id);
        bool there = host.runUntil([&] {
            Geometry g = b.dialogFrame(id);
            return host.dialogShown(id) && g.left == row.left && g.top == row.top;
        });
        Geometry g = b.dialogFrame(id);
        EXPECT_TRUE(there) << "asked " << row.left << "," << row.top << ", frame at " << g.left
                           << "," << g.top;
        EXPECT_GE(g.width, twipsToPixels(3000));
        EXPECT_GE(g.height, twipsToPixels(2400));
    }
    b.destroyDialog(id);
}

// --- the keyboard alone

const char* nameOf(Keystroke key) {
    switch (key) {
    case Keystroke::tab:
        return "Tab";
    case Keystroke::shiftTab:
        return "Shift+Tab";
    case Keystroke::ctrlTab:
        return "Ctrl+Tab";
    case Keystroke::space:
        return "Space";
    case Keystroke::up:
        return "Up";
    case Keystroke::down:
        return "Down";
    case Keystroke::enter:
        return "Enter";
    case Keystroke::escape:
        return "Esc";
    }
    return "?";
}

// The sample dialog shown, with three entries in its list; whether it came up with the
// keyboard on its first control in reading order.
bool showWithTheKeyboard(ContractHost& host, DialogId id) {
    Backend& b = host.backend();
    for (const char* item : {"a", "b", "c"}) {
        b.insertListItem(id, fonts, 0, item);
    }
    b.placeDialog(id, 300, 200);
    b.showDialog(id);
    return host.runUntil(
        [&] { return host.dialogShown(id) && host.keyboardControl(id) == pattern; });
}

// A dialog opens with the keyboard on its first control; Tab, Ctrl+Tab and Shift+Tab walk
// every control in reading order, top to bottom and left to right, out of a multi-line box
// too, wrapping at the ends, and change nothing on the way.
void tabWalksTheControlsInReadingOrder(ContractHost& host) {
    DialogId id = host.createDialog(sample::dialog());
    ASSERT_TRUE(showWithTheKeyboard(host, id))
        << "the keyboard is on control " << host.keyboardControl(id);
    std::string before = host.controlText(id, pattern);
    host.events.log.clear();
    struct Row {
        Keystroke key;
        std::vector<int> reached;
    };
    const Row rows[] = {
        {Keystroke::tab, {fonts, size, italic, okButton, pattern}},
        {Keystroke::ctrlTab, {fonts, size, italic, okButton, pattern}},
        {Keystroke::shiftTab, {okButton, italic, size, fonts, pattern}},
    };
    for (const Row& row : rows) {
        int from = pattern;
        for (int expected : row.reached) {
            host.strike(row.key);
            host.runUntil([&] { return host.keyboardControl(id) == expected; }, 2000);
            EXPECT_EQ(host.keyboardControl(id), expected) << nameOf(row.key) << " from " << from;
            from = host.keyboardControl(id);
        }
    }
    host.runUntil([] { return false; }, 100);
    EXPECT_EQ(host.events.log, std::vector<std::string>{});
    EXPECT_EQ(host.controlText(id, pattern), before);
    host.backend().destroyDialog(id);
}

// With the keyboard alone: the arrows move a list's selection, each move a pick; Space ticks
// and clears a check box and presses a button; Esc on any of them is the dialog's.
void spaceAndTheArrowsWorkTheFocusedControl(ContractHost& host) {
    DialogId id = host.createDialog(sample::dialog());
    ASSERT_TRUE(showWithTheKeyboard(host, id))
        << "the keyboard is on control " << host.keyboardControl(id);
    auto strikeTill = [&](Keystroke key, size_t events) {
        host.strike(key);
        host.runUntil([&] { return host.events.log.size() >= events; }, 2000);
    };
    host.strike(Keystroke::tab);
    ASSERT_TRUE(host.runUntil([&] { return host.keyboardControl(id) == fonts; }, 2000));
    host.events.log.clear();
    strikeTill(Keystroke::down, 1);
    int first = host.listSelection(id, fonts);
    ASSERT_GE(first, 0) << "Down selects an entry";
    ASSERT_LT(first, 2) << "and leaves one below it";
    strikeTill(Keystroke::down, 2);
    strikeTill(Keystroke::up, 3);
    strikeTill(Keystroke::escape, 4);
    EXPECT_EQ(host.events.log,
              (std::vector<std::string>{"pick 4 " + std::to_string(first),
                                        "pick 4 " + std::to_string(first + 1),
                                        "pick 4 " + std::to_string(first), "escape"}));
    EXPECT_EQ(host.listSelection(id, fonts), first);

    for (int to : {size, italic}) {
        host.strike(Keystroke::tab);
        ASSERT_TRUE(host.runUntil([&] { return host.keyboardControl(id) == to; }, 2000));
    }
    host.events.log.clear();
    strikeTill(Keystroke::space, 1);
    EXPECT_EQ(host.checkShown(id, italic), 1);
    strikeTill(Keystroke::space, 2);
    EXPECT_EQ(host.checkShown(id, italic), 0);
    strikeTill(Keystroke::escape, 3);
    host.strike(Keystroke::tab);
    ASSERT_TRUE(host.runUntil([&] { return host.keyboardControl(id) == okButton; }, 2000));
    strikeTill(Keystroke::space, 4);
    strikeTill(Keystroke::escape, 5);
    EXPECT_EQ(host.events.log,
              (std::vector<std::string>{"check 3 1", "check 3 0", "escape", "button 5", "escape"}));
    host.backend().destroyDialog(id);
}

// A popup menu takes the keyboard while it is open: the arrows move over its entries, passing
// the separator and wrapping, Enter chooses and Esc closes it with no choice.
void aMenuTakesTheArrowsEnterAndEsc(ContractHost& host) {
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setClockVisible(true);
    const std::vector<MenuEntry> menu{{7, "Resize mode", false, true, true, {}},
                                      {0, "-", true, false, true, {}},
                                      {9, "exit", false, false, true, {}}};
    using enum Keystroke;
    struct Row {
        std::vector<Keystroke> keys;
        std::optional<int> chosen;
    } rows[] = {
        {{down, enter}, 7},
        {{down, down, enter}, 9},
        {{down, down, up, enter}, 7},
        {{down, down, down, enter}, 7},
        {{down, escape}, std::nullopt},
    };
    for (const Row& row : rows) {
        std::string keys;
        bool struck = false;
        host.closeNextModalWhen([&] {
            if (!struck) {
                struck = true;
                for (Keystroke key : row.keys) {
                    host.strike(key);
                    keys += std::string(keys.empty() ? "" : ", ") + nameOf(key);
                }
            }
            return false;
        });
        EXPECT_EQ(b.popupMenu(menu, false), row.chosen) << keys;
    }
}

// --- minimising

// A minimise of the clock, or of a dialog, which a window manager may minimise together with
// its owner, the clock, does not last: the clock has no task-bar button to come back from, and
// both windows come back on the screen by themselves; a dialog does so also while the clock is
// hidden and cannot bring it back with it.
void aMinimiseDoesNotLast(ContractHost& host) {
    SKIP_WITHOUT(host, Seam::minimising);
    Backend& b = host.backend();
    b.setClockSize(135, 61);
    b.setClockPlace(50, 50);
    b.setSurfaceVisible(true);
    DialogId id = host.createDialog(sample::dialog());
    b.placeDialog(id, 300, 200);
    struct Row {
        const char* minimised;
        bool clockShown;
        std::function<void()> act;
    } rows[] = {
        {"the clock", true, [&] { host.minimiseClock(); }},
        {"the dialog", true, [&] { host.minimiseDialog(id); }},
        {"the dialog, the clock hidden", false, [&] { host.minimiseDialog(id); }},
    };
    for (const Row& row : rows) {
        b.setClockVisible(row.clockShown);
        b.showDialog(id);
        auto asShown = [&] {
            return host.clockOnScreen() == row.clockShown && host.dialogOnScreen(id);
        };
        ASSERT_TRUE(host.runUntil(asShown)) << row.minimised;
        row.act();
        // Long enough for the window manager to have taken the request.
        host.runUntil([] { return false; }, 500);
        EXPECT_TRUE(host.runUntil(asShown, 3000))
            << row.minimised << " minimised: the clock " << (host.clockOnScreen() ? "" : "not ")
            << "on the screen, the dialog " << (host.dialogOnScreen(id) ? "" : "not ")
            << "on the screen";
    }
    b.destroyDialog(id);
}

// --- the end of the program

// The event loop returns once the end is asked, and nothing is reported afterwards; a modal
// call open when it is asked returns as well.
void endTheProgram(ContractHost& host, bool insideABox) {
    Backend& b = host.backend();
    int fires = 0;
    int firesAtTheEnd = -1;
    host.events.onTimer = [&](TimerId) {
        if (++fires == 1 && insideABox) {
            host.closeNextModalWhen([] { return false; });
            b.messageBox("text", "title", {});
        } else if (firesAtTheEnd < 0) {
            firesAtTheEnd = fires;
            b.endProgram();
        }
    };
    b.startTimer(1, 20, TimerPrecision::coarse);
    EXPECT_TRUE(host.runProgramLoop(3000));
    host.runUntil([] { return false; }, 100);
    EXPECT_EQ(fires, firesAtTheEnd);
}

void theLoopReturnsAtTheEnd(ContractHost& host) {
    endTheProgram(host, false);
}

void theLoopReturnsAtTheEndAskedInsideAMessageBox(ContractHost& host) {
    endTheProgram(host, true);
}

struct Case {
    const char* name;
    void (*run)(ContractHost&);
};

// One line a contract case: its test name (Contract.<name>) and its function above. A case
// that needs a user action or a reading no host offers yet adds it to ContractHost and to each
// driver (FakeContractTest.cpp, QtContractTest.cpp, Win32ContractTest.cpp); a new seam that
// some host cannot show goes into Seam, with that host's reason in its cannotShow.
const Case cases[] = {
    {"ClockTakesThePlaceAndSizeAskedFor", clockTakesThePlaceAndSizeAskedFor},
    {"ShowingTheClockLeavesTheKeyboardWhereItWas", showingTheClockLeavesTheKeyboardWhereItWas},
    {"ClockShowsOnlyItsRegion", clockShowsOnlyItsRegion},
    {"TheClipboardTakesPlainText", theClipboardTakesPlainText},
    {"LinesMeasureAsAnAutoSizingLabel", linesMeasureAsAnAutoSizingLabel},
    {"StartingARunningTimerStartsItsPeriodAfresh", startingARunningTimerStartsItsPeriodAfresh},
    {"AMessageBoxLeavesEveryWindowWorking", aMessageBoxLeavesEveryWindowWorking},
    {"AMenuGivesBackTheChosenEntry", aMenuGivesBackTheChosenEntry},
    {"TimerKeepsFiringInsideABoxItsOwnHandlerOpened",
     timerKeepsFiringInsideABoxItsOwnHandlerOpened},
    {"TimerKeepsFiringInsideAMenuItsOwnHandlerOpened",
     timerKeepsFiringInsideAMenuItsOwnHandlerOpened},
    {"TimerKeepsFiringInsideAColourDialogItsOwnHandlerOpened",
     timerKeepsFiringInsideAColourDialogItsOwnHandlerOpened},
    {"TimerKeepsFiringInsideTheMoveLoop", timerKeepsFiringInsideTheMoveLoop},
    {"ThePointerIsToldWhereTheClockIs", thePointerIsToldWhereTheClockIs},
    {"AWatchedPointerTellsOfItsMoves", aWatchedPointerTellsOfItsMoves},
    {"TheMoveEndsWhereThePointerLetGo", theMoveEndsWhereThePointerLetGo},
    {"TheMoveLeavesTheKeyboardWhereItWas", theMoveLeavesTheKeyboardWhereItWas},
    {"TheSizingEndsWhereThePointerLetGo", theSizingEndsWhereThePointerLetGo},
    {"ASizeWarningEndsTheUsersSizingDrag", aSizeWarningEndsTheUsersSizingDrag},
    {"TheClockStaysShownWhileTheUserSizesIt", theClockStaysShownWhileTheUserSizesIt},
    {"EscEndsTheUsersSizingDrag", escEndsTheUsersSizingDrag},
    {"TheKeyboardGoesBackAfterADialogOrAMenu", theKeyboardGoesBackAfterADialogOrAMenu},
    {"TheKeyboardGoesBackAfterAMessageBox", theKeyboardGoesBackAfterAMessageBox},
    {"ListKeepsItsInsertionOrder", listKeepsItsInsertionOrder},
    {"ListReportsOnlyTheUsersPick", listReportsOnlyTheUsersPick},
    {"EnterBreaksTheLineAndEscIsTheDialogs", enterBreaksTheLineAndEscIsTheDialogs},
    {"CheckBoxReportsWhatItShows", checkBoxReportsWhatItShows},
    {"CloseBoxAsksAndTheDialogStays", closeBoxAsksAndTheDialogStays},
    {"ColourDialogBlocksItsOwnerOnly", colourDialogBlocksItsOwnerOnly},
    {"DialogGoesWhereItIsPlaced", dialogGoesWhereItIsPlaced},
    {"TabWalksTheControlsInReadingOrder", tabWalksTheControlsInReadingOrder},
    {"SpaceAndTheArrowsWorkTheFocusedControl", spaceAndTheArrowsWorkTheFocusedControl},
    {"AMenuTakesTheArrowsEnterAndEsc", aMenuTakesTheArrowsEnterAndEsc},
    {"AMinimiseDoesNotLast", aMinimiseDoesNotLast},
    {"TheLoopReturnsAtTheEnd", theLoopReturnsAtTheEnd},
    {"TheLoopReturnsAtTheEndAskedInsideAMessageBox", theLoopReturnsAtTheEndAskedInsideAMessageBox},
};

class ContractTest : public ::testing::Test {
public:
    ContractTest(const HostFactory& factory, void (*body)(ContractHost&))
        : makeHost(factory), run(body) {}
    void TestBody() override {
        std::unique_ptr<ContractHost> host = makeHost();
        host->backend().connect(host->events);
        run(*host);
    }

private:
    HostFactory makeHost;
    void (*run)(ContractHost&);
};

} // namespace

void registerContractCases(const HostFactory& makeHost) {
    for (const Case& c : cases) {
        ::testing::RegisterTest(
            "Contract", c.name, nullptr, nullptr, __FILE__, __LINE__,
            [=]() -> ::testing::Test* { return new ContractTest(makeHost, c.run); });
    }
}

} // namespace dorvinex
