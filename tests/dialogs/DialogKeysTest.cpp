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

} // namespace
} // namespace dorvinex
