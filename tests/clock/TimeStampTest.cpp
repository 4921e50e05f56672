/*
 * Checks how the upper and lower patterns become clock captions and the Time Stamp clipboard text.
 * Each test builds its own ClockRig, writes any settings before start(), then acts through menus
 * and reads the results from rig.fake.
 */
#include "ClockRig.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(TimeStamp, PutsBothFormattedLinesOnTheClipboard) {
    struct Case {
        const char* upper;
        const char* lower;
        const char* clipboard;
    };
    const Case cases[] = {
        {nullptr, nullptr, "01/03/30(金)  pm 3:07"}, // the defaults
        {"mm/dd", "h:mm", "03/30 15:07"},
        {"", "h:mm", " 15:07"},
        {"mm/dd", "", "03/30"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ClockRig rig;
        // A null upper writes no file, so the defaults apply; "" writes an empty value instead.
        // Rows with an upper need a non-null lower, since both are appended to the string.
        if (c.upper) {
            rig.writeFile(std::string("[text]\nup=") + c.upper + "\ndown=" + c.lower + "\n");
        }
        rig.start();
        // Without this old text, the row expecting "" could pass with nothing written.
        rig.fake.clipboard = "old";
        rig.choose({"Time Stamp"});
        EXPECT_EQ(rig.fake.clipboard, c.clipboard) << (c.upper ? c.upper : "defaults");
        EXPECT_EQ(rig.fake.clipboardWrites, 1);
    }
}

TEST(TimeStamp, ReadsThePatternBoxesAsTheyStandAndLeavesTheFaceAlone) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.type("Font Setting", "Text1", 0, "aaa");
    rig.fake.pressClose("Font Setting"); // reverted; the next read reloads the dialog
    std::string shown = rig.fake.lines[0].caption;
    rig.choose({"Time Stamp"});
    // One space before pm, where the untouched defaults in the first test give two.
    EXPECT_EQ(rig.fake.clipboard, "01/03/30(金) pm 3:07"); // the load step's lower default
    EXPECT_EQ(rig.fake.lines[0].caption, shown);
}

TEST(Lines, AnEmptyPatternGivesAnEmptyLineAndTheOtherStillShows) {
    ClockRig rig;
    rig.writeFile("[text]\nup=\ndown=h:mm\n");
    rig.start();
    EXPECT_EQ(rig.fake.lines[0].caption, "");
    EXPECT_EQ(rig.fake.lines[1].caption, "15:07");
    // Both are centred on the body; the empty one still has a line's height.
    EXPECT_EQ(rig.fake.lines[0].left, 63);
    // The fraction is dropped: 11.7 counts as 11.
    EXPECT_EQ(rig.fake.lines[1].top, 11 + 11); // 0.6186 * 52 * 12 / (12 + 21) = 11.7
}

TEST(Lines, APatternWithALineBreakMakesItsLineTwoLinesHigh) {
    ClockRig rig;
    rig.settings().wini("text", "up", "mm/dd\naaa");
    rig.start();
    EXPECT_EQ(rig.fake.lines[0].caption, "03/30\n金");
    // The break doubles the upper height from 12 to 24, moving the lower line from 11 + 11 to 11 +
    // 17.
    EXPECT_EQ(rig.fake.lines[1].top, 11 + 17); // 0.6186 * 52 * 24 / (24 + 21) = 17.2
}

} // namespace
} // namespace dorvinex
