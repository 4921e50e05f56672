// The contracts of the backend interface, written once and run on every backend: the fake,
// Qt on a virtual X display, and Win32 under Wine.
//
// To add a row: write a function `void name(ContractHost& host)` below that acts through
// host.backend() and the host's user actions, and checks with EXPECT_* what the contract
// promises; skip it, with its reason, where the host cannot show the seam
// (SKIP_WITHOUT(host, Seam::...)); then add one line to the table `cases` at the end.

#include "ContractHost.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Indexes of the controls of sampleDialog().
enum SampleControl { frame, pattern, size, italic, fonts, okButton };

DialogLayout sampleDialog() {
    DialogLayout layout;
    layout.caption = "Font Setting";
    layout.clientWidth = 3000;
    layout.clientHeight = 2400;
    layout.controls = {
        control(ControlKind::frame, "Frame1", 0, "up", -1, {150, 150, 2700, 1800}),
        control(ControlKind::textBox, "Text1", 0, "", 0, {150, 300, 1500, 600},
                ControlOption::multiLine),
        control(ControlKind::textBox, "Text2", 0, "9", 0, {150, 1000, 600, 300}),
        control(ControlKind::checkBox, "Ch1", 0, "italic", 0, {900, 1000, 900, 300}),
        control(ControlKind::listBox, "List1", 0, "", 0, {1800, 300, 800, 1200},
                ControlOption::sorted),
        control(ControlKind::button, "Command1", 0, "OK", -1, {150, 2000, 900, 300}),
    };
    return layout;
}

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

// A message box opened by a timer's own handler: that timer keeps firing while it is open.
void timerKeepsFiringInsideABoxItsOwnHandlerOpened(ContractHost& host) {
    Backend& b = host.backend();
    int firesInsideBox = 0;
    bool boxOpen = false;
    bool boxDone = false;
    host.events.onTimer = [&](TimerId) {
        if (boxOpen) {
            ++firesInsideBox;
            return;
        }
        if (boxDone) {
            return;
        }
        boxOpen = true;
        host.closeNextModalWhen([&] { return firesInsideBox >= 5; });
        b.messageBox("text", "title", {});
        boxOpen = false;
        boxDone = true;
    };
    b.startTimer(1, 20);
    EXPECT_TRUE(host.runUntil([&] { return boxDone; }, 10000));
    b.stopTimer(1);
    EXPECT_GE(firesInsideBox, 5);
}

// --- dialogs

// Entries stay in the order and at the place they were inserted, the sorted option or not; a
// user's click reports its entry; clearing leaves no entry selected.
void listKeepsItsInsertionOrder(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sampleDialog());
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
    DialogId id = host.createDialog(sampleDialog());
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
    DialogId id = host.createDialog(sampleDialog());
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

// The close box only asks: the dialog stays until the forms layer destroys it.
void closeBoxAsksAndTheDialogStays(ContractHost& host) {
    Backend& b = host.backend();
    DialogId id = host.createDialog(sampleDialog());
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

struct Case {
    const char* name;
    void (*run)(ContractHost&);
};

// One line a contract case.
const Case cases[] = {
    {"ClockTakesThePlaceAndSizeAskedFor", clockTakesThePlaceAndSizeAskedFor},
    {"LinesMeasureAsAnAutoSizingLabel", linesMeasureAsAnAutoSizingLabel},
    {"TimerKeepsFiringInsideABoxItsOwnHandlerOpened",
     timerKeepsFiringInsideABoxItsOwnHandlerOpened},
    {"ListKeepsItsInsertionOrder", listKeepsItsInsertionOrder},
    {"ListReportsOnlyTheUsersPick", listReportsOnlyTheUsersPick},
    {"EnterBreaksTheLineAndEscIsTheDialogs", enterBreaksTheLineAndEscIsTheDialogs},
    {"CloseBoxAsksAndTheDialogStays", closeBoxAsksAndTheDialogStays},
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
