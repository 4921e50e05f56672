#include "backends/fake/FakeBackend.h"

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

// What the fake reports while nothing filters it: the echoes a real host's controls make.
struct EventLog final : BackendEvents {
    std::vector<std::string> seen;
    void timerFired(TimerId) override {}
    void clockPressed(MouseButton) override {}
    void clockResizedByUser() override { seen.push_back("resized"); }
    void clockMovedBySystem() override { seen.push_back("moved"); }
    void clockCloseRequested() override {}
    void trayPressed(MouseButton) override {}
    void textEdited(DialogId, int control, std::string text) override {
        seen.push_back("text " + std::to_string(control) + " " + text);
    }
    void checkClicked(DialogId, int, int16_t value) override {
        seen.push_back("check " + std::to_string(value));
    }
    void listPicked(DialogId, int, int item) override {
        seen.push_back("pick " + std::to_string(item));
    }
    void buttonPressed(DialogId, int) override {}
    void escapePressed(DialogId) override {}
    void closePressed(DialogId) override {}
};

TEST(FakeBackend, EchoesEveryWriteAsARealHostDoes) {
    FakeBackend fake;
    EventLog log;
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
    EXPECT_EQ(log.seen, (std::vector<std::string>{"resized", "moved", "text 0 a\nb",
                                                  "text 1 a\r\nb", "check 1", "pick 0", "pick 1"}));
}

TEST(FakeBackend, RecordsWhatNoRealHostWouldTake) {
    FakeBackend fake;
    EventLog log;
    fake.connect(log);
    fake.setClockSize(135, 61);
    BodyImage wrong;
    wrong.width = 126;
    wrong.height = 53;
    fake.showBody(wrong); // the body is 127 x 53 in that window
    std::array<LineView, 2> lines;
    fake.pressClock(MouseButton::left); // no handler: just an event of its own
    fake.startTimer(3, 100);
    fake.endProgram();
    fake.showLines(lines);
    fake.advance(100);
    EXPECT_EQ(fake.violations,
              (std::vector<std::string>{"a body image of 126 x 53 in a window of 135 x 61 at "
                                        "scale 1.000000",
                                        "showLines after the end of the program",
                                        "timer 3 runs after the end"}));
}

} // namespace
} // namespace dorvinex
