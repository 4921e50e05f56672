#include "backends/fake/FakeBackend.h"

#include "Recorder.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(FakeBackend, MeasuresTextByItsDocumentedFormula) {
    FakeBackend fake;
    struct Case {
        float size;
        const char* caption;
        LabelSize expected;
    };
    const Case cases[] = {
        {9, "", {0, 12}},                    // an empty caption keeps one line
        {9, "01/03/30(金)", {11 * 6, 12}},   // code points, not bytes
        {16, "pm 3:07", {7 * 11, 21}},       // 10.67 and 21.33 rounded
        {12, "mm/dd\naaa", {5 * 8, 2 * 16}}, // two lines, the wider counts
        {12, "a\r\nbc\n", {2 * 8, 3 * 16}},  // a trailing break adds an empty line
    };
    for (const Case& c : cases) {
        LabelSize s = fake.measureLine({"Arial", c.size, false, false}, c.caption);
        EXPECT_DOUBLE_EQ(s.width, c.expected.width) << c.caption;
        EXPECT_DOUBLE_EQ(s.height, c.expected.height) << c.caption;
    }
}

TEST(FakeBackend, LocalTimeFollowsTheFakeClockAcrossMidnight) {
    FakeBackend fake;
    fake.setLocalTime({2023, 12, 31, 0, 23, 59, 30});
    Moment before = fake.localTime();
    EXPECT_EQ(before.weekday, 0); // a Sunday
    fake.advance(45'000);
    Moment after = fake.localTime();
    EXPECT_EQ(after.year, 2024);
    EXPECT_EQ(after.month, 1);
    EXPECT_EQ(after.day, 1);
    EXPECT_EQ(after.weekday, 1);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.minute, 0);
    EXPECT_EQ(after.second, 15);
}

TEST(FakeBackend, EchoesEveryWriteAsARealHostDoes) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    DialogLayout layout;
    layout.caption = "Echo";
    layout.controls = {
        control(ControlKind::textBox, "One", 0, "", -1, {}),
        control(ControlKind::textBox, "Many", 0, "", -1, {}, ControlOption::multiLine),
        control(ControlKind::checkBox, "Check", 0, "", -1, {}),
        control(ControlKind::listBox, "List", 0, "", -1, {}),
    };
    DialogId id = fake.createDialog(layout);
    fake.setClockSize(100, 50);
    fake.setClockPlace(10, 20);
    fake.setControlText(id, 0, "a\nb");
    fake.setControlText(id, 1, "a\nb");
    fake.setControlCheck(id, 2, 1);
    fake.insertListItem(id, 3, 0, "x");
    fake.showDialog(id);
    fake.pick("Echo", "List", 0, "x");
    fake.insertListItem(id, 3, 0, "w"); // above the selection, which moves down with its entry
    // What the fake reports while nothing filters it: the echoes a real host's controls make.
    EXPECT_EQ(log.log,
              (std::vector<std::string>{"user resize", "system move", "text 0 a\nb",
                                        "text 1 a\r\nb", "check 2 1", "pick 3 0", "pick 3 1"}));
}

TEST(FakeBackend, RecordsWhatNoRealHostWouldTake) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    fake.setClockSize(135, 61);
    BodyImage wrong;
    wrong.width = 126;
    wrong.height = 53;
    fake.showBody(wrong); // the body is 127 x 53 in that window
    std::array<LineView, 2> lines;
    fake.pressClock(MouseButton::left); // no handler: just an event of its own
    fake.startTimer(3, 100, TimerPrecision::coarse);
    fake.endProgram();
    fake.showLines(lines);
    fake.advance(100);
    EXPECT_EQ(fake.violations,
              (std::vector<std::string>{"a body image of 126 x 53 in a window of 135 x 61 at "
                                        "scale 1.000000",
                                        "showLines after the end of the program",
                                        "timer 3 runs after the end"}));
}

// A test that acts in a dialog that is not on the screen, or names what is not there, fails
// with what it got wrong and reaches no handler.
TEST(FakeBackend, RecordsWhatATestNamesThatIsNotThere) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    DialogLayout layout;
    layout.caption = "Shown";
    layout.controls = {control(ControlKind::textBox, "Text1", 0, "", -1, {}),
                       control(ControlKind::listBox, "List1", 0, "", -1, {}),
                       control(ControlKind::button, "Command1", 0, "OK", -1, {})};
    fake.showDialog(fake.createDialog(layout));
    layout.caption = "Hidden";
    fake.createDialog(layout);
    fake.click("Font Settings", "Command1");
    fake.typeKeys("Font Settings", "Text1", 0, "x");
    fake.pressEscape("Hidden");
    fake.click("Shown", "Command2");
    fake.pressEnter("Shown", "Text1", 1);
    fake.pick("Shown", "List1", 0, "Arial");
    fake.chooseNext({"Stamp"});
    MenuEntry stamp;
    stamp.caption = "Time Stamp";
    fake.popupMenu({stamp}, false);
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(fake.violations,
              (std::vector<std::string>{"a click in Font Settings, which is not in being",
                                        "typing in Font Settings, which is not in being",
                                        "Esc in Hidden, which is not on the screen",
                                        "a click in Command2 0 of Shown, which it does not hold",
                                        "Enter in Text1 1 of Shown, which it does not hold",
                                        "a pick of Arial, which List1 of Shown does not hold",
                                        "a choice of Stamp, which the menu shown does not hold"}));
}

// A call of the program that names a dialog not in being, or a control its dialog does not
// hold, is one no real host would take.
TEST(FakeBackend, RecordsACallForADialogNotInBeing) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    DialogLayout layout;
    layout.caption = "Font Setting";
    layout.controls = {control(ControlKind::listBox, "List1", 0, "", -1, {})};
    DialogId gone = fake.createDialog(layout);
    fake.destroyDialog(gone);
    DialogId live = fake.createDialog(layout);
    fake.setControlText(gone, 0, "x");
    fake.showDialog(live + 1);
    fake.setControlCheck(live, 1, 1);
    fake.insertListItem(live, 0, 1, "Arial");
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(fake.violations,
              (std::vector<std::string>{"setControlText of dialog 1, which is destroyed",
                                        "showDialog of dialog 3, which was never made",
                                        "setControlCheck of control 1 of Font Setting, which has 1",
                                        "insertListItem at 1 of a list of 0"}));
}

// While a colour dialog is open, its owner's controls and close box cannot be reached; every
// other window can.
TEST(FakeBackend, RecordsAUsersActionInADialogWhoseColourDialogIsOpen) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    auto layout = [](std::string_view caption) {
        DialogLayout l;
        l.caption = caption;
        l.controls = {control(ControlKind::button, "OkButton", 0, "OK", -1, {}),
                      control(ControlKind::textBox, "Text1", 0, "", -1, {})};
        return l;
    };
    DialogId owner = fake.createDialog(layout("Font Setting"));
    fake.showDialog(owner);
    fake.showDialog(fake.createDialog(layout("Timer Setting")));
    CustomColours custom{};
    fake.answerColourNext([&](CustomColours&) {
        EXPECT_FALSE(fake.reachable("Font Setting"));
        EXPECT_TRUE(fake.reachable("Timer Setting"));
        fake.pressClose("Font Setting");
        fake.click("Font Setting", "OkButton");
        fake.type("Font Setting", "Text1", 0, "x");
        fake.pressEscape("Font Setting");
        fake.click("Timer Setting", "OkButton");
        return std::optional<int32_t>();
    });
    fake.chooseColour(owner, Colour::rgb(0, 0, 0), custom);
    fake.pressClose("Font Setting");
    EXPECT_EQ(log.log, (std::vector<std::string>{"button 0", "close"}));
    EXPECT_EQ(fake.violations,
              (std::vector<std::string>{
                  "a press of the close box in Font Setting while its colour dialog is open",
                  "a click in Font Setting while its colour dialog is open",
                  "typing in Font Setting while its colour dialog is open",
                  "Esc in Font Setting while its colour dialog is open"}));
}

// The keyboard as a desktop moves it: to a dialog when it is shown, back to where it was when
// the dialog goes, never to the clock; Tab moves it on and reports nothing.
TEST(FakeBackend, ModelsTheKeyboardFocus) {
    FakeBackend fake;
    Recorder log;
    fake.connect(log);
    auto layout = [](std::string_view caption) {
        DialogLayout l;
        l.caption = caption;
        l.controls = {control(ControlKind::frame, "Frame1", 0, "", -1, {}),
                      control(ControlKind::textBox, "Text1", 0, "", 0, {}),
                      control(ControlKind::listBox, "List1", 0, "", 0, {}),
                      control(ControlKind::button, "OkButton", 0, "OK", -1, {})};
        return l;
    };
    DialogId first = fake.createDialog(layout("Font Setting"));
    DialogId second = fake.createDialog(layout("Timer Setting"));
    EXPECT_TRUE(fake.otherProgramFocused());
    fake.setClockVisible(true);
    fake.raiseClockTopmost();
    EXPECT_TRUE(fake.otherProgramFocused());

    fake.showDialog(first);
    EXPECT_EQ(fake.focusedWindow(), first);
    EXPECT_EQ(fake.dialog("Font Setting")->focusedControl, 1);
    fake.insertListItem(first, 2, 0, "Arial");
    log.log.clear();
    for (int expected : {2, 3, 1}) {
        fake.strike(FakeKey::tab);
        EXPECT_EQ(fake.dialog("Font Setting")->focusedControl, expected);
    }
    EXPECT_TRUE(log.log.empty());

    fake.showDialog(second);
    EXPECT_EQ(fake.focusedWindow(), second);
    fake.hideDialog(second);
    EXPECT_EQ(fake.focusedWindow(), first);
    fake.destroyDialog(first);
    EXPECT_TRUE(fake.otherProgramFocused());
}

} // namespace
} // namespace dorvinex
