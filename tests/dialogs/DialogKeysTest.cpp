#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

constexpr const char* f2 = "Font Setting";

// Typing a pattern one key at a time: every text in between is a pattern too, and the line
// follows each keystroke.
TEST(DialogKeys, APatternTypedKeyByKeyShowsAtEveryStep) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text1", 1, "");
    EXPECT_EQ(rig.fake.lines[1].caption, "");
    const std::pair<const char*, const char*> steps[] = {
        {"h", "15"}, {"h", "15"}, {":", "15:"}, {"n", "15:7"}, {"n", "15:07"}, {"\"", "15:07"},
    };
    for (const auto& [key, shown] : steps) {
        rig.fake.typeKeys(f2, "Text1", 1, key);
        EXPECT_EQ(rig.fake.lines[1].caption, shown) << key;
    }
}

TEST(DialogKeys, EnterInAPatternBreaksTheLineAndPressesNoButton) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    const std::string file = rig.fileText();
    rig.fake.type(f2, "Text1", 0, "mm/dd");
    rig.fake.pressEnter(f2, "Text1", 0);
    rig.fake.typeKeys(f2, "Text1", 0, "aaa");
    EXPECT_EQ(rig.fake.lines[0].caption, "03/30\n金");
    rig.fake.pressEnter(f2, "Text2", 0); // a single-line box: nothing happens
    EXPECT_TRUE(rig.shows(f2));
    EXPECT_EQ(rig.fileText(), file);
}

TEST(DialogKeys, EscInAMultiLinePatternBoxStillCancels) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    const std::string upper = rig.fake.lines[0].caption;
    rig.fake.typeKeys(f2, "Text1", 0, "hh");
    rig.fake.pressEnter(f2, "Text1", 0);
    rig.fake.pressEscape(f2); // the focus still in the pattern box
    EXPECT_FALSE(rig.shows(f2));
    EXPECT_EQ(rig.fake.lines[0].caption, upper);
}

// The control of the dialog that has the keyboard, as "Name(index)".
std::string focused(const ClockRig& rig, const char* caption) {
    const FakeDialog& d = rig.dialog(caption);
    if (rig.fake.focusedWindow() != d.id || d.focusedControl < 0) {
        return "none";
    }
    const ControlLayout& c = d.layout.controls[static_cast<size_t>(d.focusedControl)];
    return std::string(c.name) + "(" + std::to_string(c.index) + ")";
}

// Each dialog opens with the keyboard on its first control, and Tab walks them all as they
// are read: each line's frame from its list to its italic box, the colour buttons from left to
// right, then OK and cancel; each alarm's frame from its ON box to its minute.
TEST(DialogKeys, TabWalksEachDialogAsItIsRead) {
    struct Row {
        const char* caption;
        std::vector<std::string> walk;
    };
    const Row rows[] = {
        {"Font Setting",
         {"List1(0)", "Text1(0)", "Text2(0)", "Ch1(0)", "List1(1)", "Text1(1)", "Text2(1)",
          "Ch1(1)", "C1(0)", "C1(2)", "C1(1)", "Command2(0)", "Command1(0)", "List1(0)"}},
        {"Timer Setting",
         {"Check1(0)", "Text1(0)", "Text2(0)", "Check1(1)", "Text1(1)", "Text2(1)", "Check1(2)",
          "Text1(2)", "Text2(2)", "Check1(3)", "Text1(3)", "Text2(3)", "Command1(0)", "Command2(0)",
          "Check1(0)"}},
    };
    for (const Row& row : rows) {
        ClockRig rig;
        rig.start();
        rig.open(row.caption);
        std::vector<std::string> walk{focused(rig, row.caption)};
        while (walk.size() < row.walk.size()) {
            rig.fake.strike(FakeKey::tab);
            walk.push_back(focused(rig, row.caption));
        }
        EXPECT_EQ(walk, row.walk) << row.caption;
    }
}

// With the keyboard alone: Space ticks Font Setting's italic box, and Esc, wherever the focus
// is, cancels and puts the line back; in Timer Setting Esc does nothing, and Shift+Tab and
// Space on "cancel" put the ticked box back.
TEST(DialogKeys, SpaceTicksAndEscCancelsOnlyWhereItIsBound) {
    ClockRig rig;
    rig.start();
    rig.open(f2);
    for (int i = 0; i < 3; ++i) {
        rig.fake.strike(FakeKey::tab);
    }
    ASSERT_EQ(focused(rig, f2), "Ch1(0)");
    bool italic = rig.fake.lines[0].font.italic;
    rig.fake.strike(FakeKey::space);
    EXPECT_NE(rig.fake.lines[0].font.italic, italic);
    rig.fake.strike(FakeKey::escape);
    EXPECT_FALSE(rig.shows(f2));
    EXPECT_EQ(rig.fake.lines[0].font.italic, italic);

    constexpr const char* f3 = "Timer Setting";
    const std::string file = rig.fileText();
    rig.open(f3);
    rig.fake.strike(FakeKey::space);
    EXPECT_EQ(rig.dialog(f3).check("Check1", 0), 1);
    rig.fake.strike(FakeKey::escape);
    EXPECT_TRUE(rig.shows(f3));
    rig.fake.strike(FakeKey::shiftTab);
    EXPECT_EQ(focused(rig, f3), "Command2(0)");
    rig.fake.strike(FakeKey::space);
    EXPECT_FALSE(rig.shows(f3));
    EXPECT_EQ(rig.dialog(f3).check("Check1", 0), 0);
    EXPECT_EQ(rig.fileText(), file);
}

} // namespace
} // namespace dorvinex
