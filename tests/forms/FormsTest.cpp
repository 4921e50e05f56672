/*
 * Runs the forms layer against a fake host, which records what it is told and plays the user: it
 * types, clicks, picks, closes windows and moves its own clock forward. The dialog tests share one
 * sample form whose handlers write each event into a list, so order and number of events can be
 * compared exactly. The others cover the clock window and its lines, timers, menus, modal calls
 * and the end of the program. Time passes only through the fake, which makes every tick count
 * exact.
 */
#include "forms/Forms.h"

#include "backends/fake/FakeBackend.h"
#include "forms/DialogForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvinex {
namespace {

// Text1 starts as "design" so that the load step's "loaded" is a real change and raises an event.
// CancelButton carries the option that ties it to the Escape key.
DialogLayout sampleLayout() {
    DialogLayout layout;
    layout.caption = "Sample";
    layout.controls = {
        control(ControlKind::textBox, "Text1", 0, "design", -1, {0, 0, 900, 300}),
        control(ControlKind::checkBox, "Check1", 0, "ON", -1, {0, 400, 900, 300}),
        control(ControlKind::listBox, "List1", 0, "", -1, {0, 800, 900, 900},
                ControlOption::sorted),
        control(ControlKind::button, "CancelButton", 0, "cancel", -1, {1000, 0, 900, 300},
                ControlOption::escPresses),
        control(ControlKind::textBox, "Text2", 0, "", -1, {1000, 400, 900, 900},
                ControlOption::multiLine),
    };
    return layout;
}

// The member order matters: forms refers to fake and form refers to forms, so each must be built
// after, and destroyed before, the one it uses.
struct Sample {
    FakeBackend fake;
    Forms forms{fake};
    DialogForm form{forms, sampleLayout()};
    std::vector<std::string> events;

    // Whatever a real host would not have taken fails the test that did it.
    ~Sample() {
        for (const std::string& v : fake.violations) {
            ADD_FAILURE() << "host contract broken: " << v;
        }
    }
    // The handlers capture `this`, so a copy would go on writing into the original's events.
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;

    // Looking a control up and giving it a handler is not a touch: the form is still not in being
    // after this constructor. Reading or writing a value is what loads it.
    Sample() {
        form.onLoad = [this] {
            events.push_back("load");
            form.textBox("Text1", 0).setText("loaded");
        };
        // Reading the text here still gives the user's last value, because unloading runs before
        // the values are dropped.
        form.onUnload = [this] { events.push_back("unload " + form.textBox("Text1", 0).text()); };
        form.textBox("Text1", 0).onChange = [this] {
            events.push_back("change " + form.textBox("Text1", 0).text());
        };
        form.checkBox("Check1", 0).onClick = [this] {
            events.push_back("click " + std::to_string(form.checkBox("Check1", 0).value()));
        };
        form.listBox("List1", 0).onClick = [this] {
            events.push_back("pick " + form.listBox("List1", 0).text());
        };
        form.button("CancelButton").onClick = [this] { events.push_back("cancel"); };
        form.textBox("Text2", 0).onChange = [this] {
            events.push_back("lines " + form.textBox("Text2", 0).text());
        };
    }
};

TEST(DialogForm, ComesIntoBeingAtFirstTouchAndLoadsFirst) {
    Sample s;
    EXPECT_FALSE(s.form.inBeing());
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);

    // The touch reads the text that the load step wrote: Load ran before it completed.
    EXPECT_EQ(s.form.textBox("Text1", 0).text(), "loaded");
    // "load" comes first because the handler records it before writing the text, and that write
    // then raises the change.
    EXPECT_EQ(s.events, (std::vector<std::string>{"load", "change loaded"}));
    // In being, but the host's window waits for the first show.
    EXPECT_TRUE(s.form.inBeing());
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);
}

// The host's window is made at the first show and shows every value written before it, a
// list's entries in their order, with no selection; the close box destroys it, and the writes
// after that make a fresh dialog whose next show has a fresh window.
TEST(DialogForm, TheFirstShowMakesTheHostsWindowWithEveryValueWrittenBefore) {
    // The first write below loads the form, so "load" and "change loaded" are recorded before
    // Text2 changes. No write reaches the host yet, which is why the log is still empty.
    Sample s;
    s.form.textBox("Text2", 0).setText("a\nb");
    s.form.checkBox("Check1", 0).setValue(2);
    ListBox& list = s.form.listBox("List1", 0);
    for (const char* name : {"times", "Arial", "courier"}) {
        list.addItem(name);
    }
    list.clearSelection();
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);
    EXPECT_TRUE(s.fake.log.empty());

    // The writes above raised events of their own; clearing them leaves only what show() might
    // add.
    s.events.clear();
    s.form.show();
    const FakeDialog* shown = s.fake.dialog("Sample");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(shown->text("Text1", 0), "loaded");
    // The form keeps line breaks as LF and the host's box holds CR LF, so the text is converted on
    // its way out.
    EXPECT_EQ(shown->text("Text2", 0), "a\r\nb");
    EXPECT_EQ(shown->check("Check1", 0), 2);
    EXPECT_EQ(shown->list("List1", 0), (std::vector<std::string>{"Arial", "courier", "times"}));
    EXPECT_EQ(shown->selections[static_cast<size_t>(shown->control("List1", 0))], -1);
    EXPECT_TRUE(s.events.empty()) << "the window's filling echoes nothing";

    s.fake.pick("Sample", "List1", 0, "courier");
    s.fake.pressClose("Sample");
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);
    s.events.clear();
    // Loading puts the check box back to 0 first, so writing 1 is a change and raises the click
    // after the load's two events.
    s.form.checkBox("Check1", 0).setValue(1);
    // The reference taken before the close still works: the control object stays, and only its
    // contents went back to the design. That leaves "b" as the single entry.
    list.addItem("b");
    EXPECT_EQ(s.events, (std::vector<std::string>{"load", "change loaded", "click 1"}));
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);
    s.form.show();
    shown = s.fake.dialog("Sample");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->check("Check1", 0), 1);
    EXPECT_EQ(shown->text("Text2", 0), "");
    EXPECT_EQ(shown->list("List1", 0), std::vector<std::string>{"b"});
    EXPECT_EQ(shown->selections[static_cast<size_t>(shown->control("List1", 0))], -1);
    // Two windows for two calls of show(): neither the writes before the first nor those after the
    // close made one.
    EXPECT_EQ(s.fake.log,
              (std::vector<std::string>{"create Sample", "destroy Sample", "create Sample"}));
}

// The user's text and tick are there while the unload handler runs and gone at the next touch,
// which starts again from the layout.
TEST(DialogForm, CloseBoxDestroysAndTheNextTouchReloadsFromTheDesign) {
    Sample s;
    s.form.show();
    s.fake.type("Sample", "Text1", 0, "typed");
    s.fake.click("Sample", "Check1", 0);
    s.events.clear();

    s.fake.pressClose("Sample");
    EXPECT_EQ(s.events, (std::vector<std::string>{"unload typed"}));
    EXPECT_FALSE(s.form.inBeing());
    EXPECT_EQ(s.fake.dialog("Sample"), nullptr);

    s.events.clear();
    // Back to the design values, then loaded again: the check box is clear without a Click.
    EXPECT_EQ(s.form.checkBox("Check1", 0).value(), 0);
    EXPECT_EQ(s.events, (std::vector<std::string>{"load", "change loaded"}));
}

// A new value is compared with the current one, whoever wrote that. After code sets "code", the
// user typing "code" is silent, and the click turns the 1 set by code back into 0.
TEST(DialogForm, CodeAndUserRaiseChangeAndClickOnlyWhenTheValueChanges) {
    Sample s;
    s.form.show();
    s.events.clear();
    TextBox& text = s.form.textBox("Text1", 0);
    CheckBox& check = s.form.checkBox("Check1", 0);

    text.setText("loaded"); // unchanged
    text.setText("code");
    check.setValue(0); // unchanged
    check.setValue(1);
    s.fake.type("Sample", "Text1", 0, "code"); // unchanged
    s.fake.type("Sample", "Text1", 0, "user");
    s.fake.click("Sample", "Check1", 0);
    EXPECT_EQ(s.events,
              (std::vector<std::string>{"change code", "click 1", "change user", "click 0"}));
    EXPECT_EQ(s.fake.dialog("Sample")->text("Text1", 0), "user");
}

TEST(DialogForm, SortedListAndEscPressTheCancelButton) {
    Sample s;
    ListBox& list = s.form.listBox("List1", 0);
    for (const char* name : {"times", "Arial", "courier", "arial"}) {
        list.addItem(name);
    }
    EXPECT_EQ(list.items(), (std::vector<std::string>{"Arial", "arial", "courier", "times"}));
    // Adding entries selects none of them, so the list's text stays empty.
    EXPECT_EQ(list.text(), "");

    s.form.show();
    EXPECT_EQ(s.fake.dialog("Sample")->list("List1", 0), list.items());
    s.events.clear();
    // Escape reaches the program as a click of the button with the escape option, so "cancel"
    // comes from CancelButton's own handler.
    s.fake.pick("Sample", "List1", 0, "courier");
    s.fake.pressEscape("Sample");
    EXPECT_EQ(s.events, (std::vector<std::string>{"pick courier", "cancel"}));
}

// The fake echoes every write as a real control does (see FakeBackend); none comes back.
TEST(DialogForm, OwnWritesNeverComeBackAndLineBreaksArriveAsLF) {
    Sample s;
    s.form.show();
    s.events.clear();
    // The fake sends this write back as "a\r\nb". The one event expected below is from the write
    // itself, not from the echo.
    s.form.textBox("Text2", 0).setText("a\nb");
    EXPECT_EQ(s.fake.dialog("Sample")->text("Text2", 0), "a\r\nb"); // as the box holds it
    EXPECT_EQ(s.events, std::vector<std::string>{"lines a\nb"});

    s.events.clear();
    // Breaks are turned into LF before the comparison. The first text equals the "a\nb" already
    // held and is silent; the second becomes "x\ny\nz\n" and raises one event; the third equals
    // that and is silent again.
    const char* typed[] = {"a\r\nb", "x\r\ny\rz\n", "x\ny\nz\n"};
    for (const char* text : typed) {
        s.fake.type("Sample", "Text2", 0, text);
    }
    EXPECT_EQ(s.events, (std::vector<std::string>{"lines x\ny\nz\n"}));
    EXPECT_EQ(s.form.textBox("Text2", 0).text(), "x\ny\nz\n");
}

TEST(DialogForm, AListPicksOnlyANewEntryAndAnInsertMovesNoPick) {
    Sample s;
    ListBox& list = s.form.listBox("List1", 0);
    list.addItem("b");
    list.addItem("d");
    s.form.show();
    s.events.clear();
    s.fake.pick("Sample", "List1", 0, "d");
    // Picking the selected entry again raises nothing, since the value does not change.
    s.fake.pick("Sample", "List1", 0, "d");
    // Sorting puts "a" in front, so the selected "d" moves from index 1 to 2. The entry is still
    // the same one, and the index change alone must not count as a pick.
    list.addItem("a"); // the fake reports the selection moving down, as a list does
    EXPECT_EQ(list.text(), "d");
    EXPECT_EQ(s.fake.dialog("Sample")->list("List1", 0), (std::vector<std::string>{"a", "b", "d"}));
    s.fake.pick("Sample", "List1", 0, "d");
    s.fake.pick("Sample", "List1", 0, "a");
    EXPECT_EQ(s.events, (std::vector<std::string>{"pick d", "pick a"}));
}

// A pixel is 15 twips, rounded to the nearest: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and
// gives 1, and negative values mirror this. As 15 is odd, whole twips never land on exactly half a
// pixel.
TEST(DialogForm, TwipsBecomePixelsByOneRule) {
    const std::pair<int, int32_t> cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {400, 27}, {1935, 129}, {-15, -1}, {-8, -1},
    };
    for (const auto& [twips, pixels] : cases) {
        EXPECT_EQ(twipsToPixels(twips), pixels) << twips;
    }
}

TEST(Label, AHandlersChangesBecomeOneRepaintAndAHalfPixelGoesToTheEvenNeighbour) {
    FakeBackend fake;
    Forms forms(fake);
    ClockWindow& clock = forms.clock();
    Timer timer(forms, 100, true, [&] {
        for (int i = 0; i < 2; ++i) {
            clock.line(i).setCaption("12:00");
            clock.line(i).setFontName("Arial");
            clock.line(i).setItalic(true);
        }
        // Both positions are exact halves: 62.5 goes down to 62 and 63.5 up to 64, each to the
        // even neighbour.
        clock.line(0).setLeft(62.5);
        clock.line(1).setLeft(63.5);
        EXPECT_EQ(clock.line(0).size().width, 5 * 8); // measured as changed, before the repaint
    });
    const int shows = fake.lineShows;
    fake.advance(100);
    // Eight property writes over two lines end in a single repaint, made once the handler is done.
    EXPECT_EQ(fake.lineShows, shows + 1);
    EXPECT_EQ(fake.lines[0].left, 62);
    EXPECT_EQ(fake.lines[1].left, 64);
    EXPECT_EQ(fake.lines[1].font, (LineFont{"Arial", 12, false, true}));
    // Ticks that set the lines just as they are cost no repaint.
    fake.advance(300);
    EXPECT_EQ(fake.lineShows, shows + 1);

    // A modal call shows what came before it; what comes after is the next repaint.
    timer.setEnabled(false);
    forms.clock().onPress = [&](MouseButton) {
        clock.line(0).setCaption("before");
        forms.messageBox("text", "title", {});
        EXPECT_EQ(fake.lines[0].caption, "before");
        clock.line(0).setCaption("after");
    };
    fake.pressClock(MouseButton::middle);
    EXPECT_EQ(fake.lines[0].caption, "after");
    // One repaint came from the first tick, one before the message box opened and one when the
    // press handler ended.
    EXPECT_EQ(fake.lineShows, shows + 3);
    EXPECT_TRUE(fake.violations.empty());
}

// The size is given in twips and kept in whole pixels, so reading it back can differ from what was
// set: 400 becomes 27 pixels, which reads as 27 * 15 = 405.
TEST(ClockWindow, SettingTheSizeRaisesResizeBeforeTheSetterReturns) {
    FakeBackend fake;
    Forms forms(fake);
    ClockWindow& clock = forms.clock();
    std::vector<double> seen;
    clock.onResize = [&] { seen.push_back(clock.width()); };
    clock.setWidth(135 * 15);
    EXPECT_EQ(seen, std::vector<double>{135 * 15});
    clock.setHeight(400); // 26.67 pixels land on 27
    EXPECT_EQ(fake.geometry.height, 27);
    EXPECT_DOUBLE_EQ(clock.height(), 405);
    EXPECT_EQ(seen.size(), 2u);
    // Positions may be negative, as on a screen to the left of the main one: -1800 twips is -120
    // pixels.
    clock.setLeft(-120 * 15);
    clock.setTop(75);
    EXPECT_EQ(fake.geometry, (Geometry{-120, 5, 135, 27}));
    EXPECT_EQ(seen.size(), 2u); // a move is no resize
}

TEST(Timer, DisablingAndEnablingRestartsThePeriod) {
    FakeBackend fake;
    Forms forms(fake);
    std::vector<int64_t> fired;
    Timer timer(forms, 0, true, [&] { fired.push_back(fake.now()); });
    fake.advance(1000);
    EXPECT_TRUE(fired.empty()); // no interval yet

    timer.setInterval(300);
    fake.advance(700);
    timer.setEnabled(false);
    timer.setEnabled(true);
    fake.advance(400);
    // With the interval set at 1000 the timer fires at 1300 and 1600. Switching it off and on at
    // 1700 starts a new 300, so the next tick is at 2000 and not at 1900.
    EXPECT_EQ(fired, (std::vector<int64_t>{1300, 1600, 2000}));

    timer.setEnabled(false);
    fake.advance(1000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST(Forms, TimersFireInsideModalCalls) {
    FakeBackend fake;
    Forms forms(fake);
    int ticks = 0;
    Timer timer(forms, 100, true, [&] { ++ticks; });
    // The hook runs while the box is open, so the 1000 milliseconds pass inside the modal call and
    // give 10 ticks of 100.
    fake.onMessageBox = [&](const MessageRecord&) { fake.advance(1000); };
    forms.messageBox("text", "title", {});
    EXPECT_EQ(ticks, 10);

    MenuItem menu{"menu", "menu"};
    menu.children.push_back({"a", "A"});
    // Five more ticks come while the menu is open, and three more during the 300 milliseconds of
    // the drag below, so the count goes 10, 15, 18.
    fake.dismissNextMenu(500);
    forms.popupMenu(menu, false);
    EXPECT_EQ(ticks, 15);

    fake.dragNextTo({7, 8}, 300);
    forms.clock().moveWithPointer();
    EXPECT_EQ(ticks, 18);
    EXPECT_EQ(fake.geometry.left, 7);
    EXPECT_EQ(fake.geometry.top, 8);
}

// The program's work of the moment is over when the outermost event ends, and before a modal
// call, inside which events are outermost ones of their own: that is where it settles, once.
TEST(Forms, TheProgramSettlesAtTheEndOfEachOutermostEventAndBeforeAModalCall) {
    FakeBackend fake;
    Forms forms(fake);
    std::vector<std::string> seen;
    forms.link().onSettle = [&] { seen.push_back("settled"); };
    Timer timer(forms, 100, true, [&] {
        seen.push_back("tick");
        // run() makes its function an event. Called from within the timer's event it is not the
        // outermost one, so "settled" comes once, after both.
        forms.run([&] { seen.push_back("inner"); }); // nested: no settling of its own
    });
    fake.advance(100);
    EXPECT_EQ(seen, (std::vector<std::string>{"tick", "inner", "settled"}));

    seen.clear();
    timer.setEnabled(false);
    fake.onMessageBox = [&](const MessageRecord&) {
        seen.push_back("box");
        forms.run([&] { seen.push_back("inside"); });
    };
    // The first "settled" closes the work before the box opens. The event inside the box counts as
    // outermost and settles by itself, and the last one comes when the outer event ends after
    // "after".
    forms.run([&] {
        seen.push_back("work");
        forms.messageBox("text", "title", {});
        seen.push_back("after");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"work", "settled", "box", "inside", "settled",
                                              "after", "settled"}));
}

TEST(Forms, PopupMenuRunsTheChosenItemAndNothingElse) {
    FakeBackend fake;
    Forms forms(fake);
    std::vector<std::string> clicked;
    MenuItem menu{"menu", "menu"};
    // The click handler copies the name but refers to the shared list, so it stays valid after the
    // helper returns and all items record into one place.
    auto item = [&](const std::string& name, const std::string& caption, bool enabled = true) {
        MenuItem m{name, caption};
        m.enabled = enabled;
        m.onClick = [&clicked, name] { clicked.push_back(name); };
        return m;
    };
    // A caption of "-" makes a separator; the item has a click handler all the same, which must
    // never run.
    menu.children = {item("a", "Alpha"), item("sep", "-"), item("off", "Off", false),
                     item("sub", "Sub")};
    menu.children[3].children = {item("s1", "One"), item("s2", "Two")};
    menu.children.front().checked = true;
    MenuItem hidden = item("h", "Hidden");
    hidden.visible = false;
    menu.children.push_back(hidden);

    struct Case {
        std::vector<std::string> path;
        MouseButton with;
        bool rightButtonToo;
        std::vector<std::string> clicked;
    };
    // An item runs only if it is enabled, is no separator and opens no submenu. A choice with the
    // right button counts just when popupMenu was told to accept it, which the last two cases show
    // with the same path.
    const Case cases[] = {
        {{"Alpha"}, MouseButton::left, false, {"a"}},
        {{"-"}, MouseButton::left, true, {}},
        {{"Off"}, MouseButton::left, true, {}},
        {{"Sub"}, MouseButton::left, true, {}},
        {{"Sub", "Two"}, MouseButton::left, false, {"s2"}},
        {{"Sub", "Two"}, MouseButton::right, false, {}},
        {{"Sub", "Two"}, MouseButton::right, true, {"s2"}},
    };
    for (const Case& c : cases) {
        clicked.clear();
        fake.chooseNext(c.path, c.with);
        forms.popupMenu(menu, c.rightButtonToo);
        EXPECT_EQ(clicked, c.clicked) << c.path.back();
    }
    // The menu has five children, and the hidden one is left out of what the host receives. Entry
    // 3 is therefore still the one with the submenu.
    const MenuRecord& shown = fake.menus.back();
    ASSERT_EQ(shown.entries.size(), 4u); // the hidden item is not shown
    EXPECT_TRUE(shown.entries[0].checked);
    EXPECT_TRUE(shown.entries[1].separator);
    EXPECT_FALSE(shown.entries[2].enabled);
    EXPECT_EQ(shown.entries[3].submenu.size(), 2u);
}

// Ending is a state: the handler that asked runs on to its end, and every event from then on
// is dropped, those still on their way inside that handler included; nothing more reaches the
// host, a modal call included.
TEST(Forms, EndingTheProgramDropsEveryLaterEventAndCall) {
    FakeBackend fake;
    Forms forms(fake);
    int ticks = 0;
    int presses = 0;
    bool after = false;
    Timer timer(forms, 100, true, [&] { ++ticks; });
    MenuItem menu{"menu", "menu"};
    menu.children.push_back({"exi", "exit"});
    // After endProgram() the fake tries 300 milliseconds, which would be three ticks, and another
    // press. Both are dropped although this handler is still running, so ticks stays 0 and presses
    // stays 1.
    menu.children.back().onClick = [&] {
        forms.endProgram();
        fake.advance(300);
        fake.pressClock(MouseButton::left);
    };
    forms.clock().onPress = [&](MouseButton) {
        ++presses;
        fake.chooseNext({"exit"});
        forms.popupMenu(menu, true);
        // Reached because ending the program does not break off the handler that is running. The
        // three calls after it return without reaching the host, so the checks below find one
        // menu, no message and no clipboard write.
        after = true;
        forms.popupMenu(menu, true);
        forms.messageBox("text", "title", {});
        forms.setClipboardText("text");
    };
    fake.pressClock(MouseButton::right);
    EXPECT_TRUE(fake.ended);
    EXPECT_TRUE(after);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(fake.menus.size(), 1u);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.clipboardWrites, 0);
    EXPECT_TRUE(fake.violations.empty()) << fake.violations.front();
}

} // namespace
} // namespace dorvinex
