/*
 * Drives the Font Setting dialog through a fake backend and checks three things after each action:
 * the clock face, the dialog's boxes and the settings file. Changes preview on the face at once,
 * OK writes them to the file, and cancel, Esc and the close box go back to a snapshot taken at the
 * latest opening. Cancel and Esc keep the dialog loaded, while the close box drops it, so that the
 * next refresh or opening loads it again from the file. A restart is played by a second ClockRig
 * that is given the first one's file text. The last two tests cover the colour requests and the
 * splitting of a packed colour.
 */
#include "ClockRig.h"
#include "dialogs/ColourChooser.h"
#include "dialogs/Layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dorvinex {
namespace {

constexpr const char* f2 = "Font Setting";

// What the clock face shows: both lines and two body pixels, one of the face, one of the bezel.
struct FaceState {
    // The members are copies, so a state taken at the opening stays as it was while the preview
    // changes the fake's lines.
    LineView upper;
    LineView lower;
    uint32_t facePixel;
    uint32_t bezelPixel;
};

FaceState faceOf(const FakeBackend& fake) {
    return {fake.lines[0], fake.lines[1], fake.body.at(63, 26).value, fake.body.at(2, 2).value};
}

// Compares field by field, so that a failure names the field that differs; "how" tells which pass
// of the caller's loop it came from.
void expectSameFace(const FaceState& a, const FaceState& b, const char* how) {
    const LineView* lines[2][2] = {{&a.upper, &b.upper}, {&a.lower, &b.lower}};
    for (auto& pair : lines) {
        EXPECT_EQ(pair[0]->caption, pair[1]->caption) << how;
        EXPECT_EQ(pair[0]->font, pair[1]->font) << how;
        EXPECT_EQ(pair[0]->colour, pair[1]->colour) << how;
        EXPECT_EQ(pair[0]->top, pair[1]->top) << how;
        EXPECT_EQ(pair[0]->left, pair[1]->left) << how;
    }
    EXPECT_EQ(a.facePixel, b.facePixel) << how;
    EXPECT_EQ(a.bezelPixel, b.bezelPixel) << how;
}

// Changes every setting the dialog offers.
void changeEverything(ClockRig& rig) {
    // Expects a freshly opened dialog with default settings: the two italic clicks toggle, turning
    // the upper line's italic on and the lower line's off, and a second run would turn them back.
    FakeBackend& fake = rig.fake;
    for (int i = 0; i < 3; ++i) {
        // The answer is queued before the click, because the click itself opens the colour request
        // that takes it. Buttons 0, 1 and 2 get 0x102030, 0x102031 and 0x102032, so the red
        // channel, the low byte, tells later which button a stored colour came from.
        fake.answerColourNext(0x102030 + i);
        fake.click(f2, "C1", i);
    }
    fake.pick(f2, "List1", 0, "Arial");
    fake.pick(f2, "List1", 1, "Courier New");
    fake.type(f2, "Text2", 0, "20");
    fake.type(f2, "Text2", 1, "10.5");
    fake.click(f2, "Ch1", 0);
    fake.click(f2, "Ch1", 1);
    fake.type(f2, "Text1", 0, "mm/dd");
    fake.type(f2, "Text1", 1, "h:mm\naaa");
}

// The three ways out of the dialog that put the opening's state back.
constexpr const char* waysOut[] = {"cancel", "Esc", "close box"};

// The names compare as text through string_view. A name other than "cancel" and "Esc" ends in the
// close box, so a new entry in waysOut needs a branch of its own here.
void leaveBy(ClockRig& rig, std::string_view how) {
    if (how == "cancel") {
        rig.fake.click(f2, fontCancelButton);
    } else if (how == "Esc") {
        rig.fake.pressEscape(f2);
    } else {
        rig.fake.pressClose(f2);
    }
}

int selectionOf(const FakeDialog& d, int line) {
    // Selections are stored by control position, so the list of that line is looked up first; -1
    // means that no entry is selected.
    return d.selections[static_cast<size_t>(d.control("List1", line))];
}

TEST(FontSetting, CancelEscAndTheCloseBoxPutTheClockBackAsItWasAtTheOpening) {
    for (const char* how : waysOut) {
        ClockRig rig;
        rig.start();
        rig.choose({"Font Setting ..."});
        ASSERT_TRUE(rig.shows(f2));
        FaceState atOpening = faceOf(rig.fake);
        // Taken after the opening, which itself writes the font names to the file. The comparison
        // further down therefore covers the preview and the way out, and not the opening.
        std::string fileAtOpening = rig.fileText();

        changeEverything(rig);
        // The upper line shows the new font, the size 20 and, as the last field, italic on. This
        // proves that the preview took hold, without which the comparison after leaving would pass
        // with nothing undone.
        EXPECT_EQ(rig.fake.lines[0].font, (LineFont{"Arial", 20, false, true}));
        EXPECT_EQ(rig.fake.lines[1].caption, "15:07\n金");

        leaveBy(rig, how);
        EXPECT_FALSE(rig.shows(f2)) << how;
        expectSameFace(faceOf(rig.fake), atOpening, how);
        EXPECT_EQ(rig.fileText(), fileAtOpening) << how;
        // The close box alone unloads the dialog; after cancel or Esc it is hidden and can still
        // be found.
        EXPECT_EQ(rig.fake.dialog(f2) == nullptr, std::string(how) == "close box") << how;
    }
}

TEST(FontSetting, APickThatWasUndoneIsNotTakenOverByALaterOk) {
    for (const char* how : waysOut) {
        ClockRig rig;
        rig.start();
        rig.choose({"Font Setting ..."});
        // The pick previews Arial but must not outlive the way out. If it stayed remembered, the
        // OK below, which changes only the size, would write Arial to the file.
        rig.fake.pick(f2, "List1", 0, "Arial");
        leaveBy(rig, how);

        // The list shows no pick, and an OK that changed only a size keeps the face's font.
        rig.choose({"Font Setting ..."});
        EXPECT_EQ(selectionOf(rig.dialog(f2), 0), -1) << how;
        rig.fake.type(f2, "Text2", 0, "14");
        rig.fake.click(f2, fontOkButton);
        EXPECT_EQ(rig.fake.lines[0].font.name, "ms pゴシック") << how;
        EXPECT_EQ(rig.rinis("font", "up"), "ms pゴシック") << how;

        // The same entry picked again is a pick again.
        rig.choose({"Font Setting ..."});
        // Arial was picked before and undone. It has to count as a new choice here, so the undo
        // must clear the selection and not just the face.
        rig.fake.pick(f2, "List1", 0, "Arial");
        EXPECT_EQ(rig.fake.lines[0].font.name, "Arial") << how;
        rig.fake.click(f2, fontOkButton);
        EXPECT_EQ(rig.rinis("font", "up"), "Arial") << how;
    }
}

// The first OK leaves a box whose text is no usable size while its line keeps another one. On the
// next opening the box and the line disagree, so leaving must bring back the line's own size and
// not one worked out from the box. Two lines, three ways out and nine texts make 54 fresh rigs.
TEST(FontSetting, ASizeBoxThatGaveTheLineNoSizeComesBackWithTheLinesSizeAtTheOpening) {
    // 400 nines lie beyond the largest double, about 1.8e308, so this is too large for a double in
    // plain digits, as "1e999" is in exponent form.
    const std::string tooLargeForADouble(400, '9');
    const std::string heldAtOpening[] = {
        "0", "", "abc", "1e999", tooLargeForADouble, "-3", "5000", "12pt", "0.4",
    };
    for (int line : {0, 1}) {
        for (const char* how : waysOut) {
            for (const std::string& held : heldAtOpening) {
                ClockRig rig;
                rig.start();
                rig.choose({"Font Setting ..."});
                rig.fake.type(f2, "Text2", line, held);
                rig.fake.click(f2, fontOkButton);
                float sizeAtOpening = rig.fake.lines[line].font.size;
                // The other line is watched as well, as undoing one line's size must not disturb
                // its neighbour; 1 - line turns 0 into 1 and 1 into 0.
                float otherAtOpening = rig.fake.lines[1 - line].font.size;

                rig.choose({"Font Setting ..."});
                rig.fake.type(f2, "Text2", line, "20");
                EXPECT_EQ(rig.fake.lines[line].font.size, 20);
                leaveBy(rig, how);
                EXPECT_EQ(rig.fake.lines[line].font.size, sizeAtOpening)
                    << "line " << line << " " << how << " '" << held << "'";
                EXPECT_EQ(rig.fake.lines[1 - line].font.size, otherAtOpening) << how;
                // After the close box the dialog is gone and there is no box to compare; after
                // cancel and Esc it is still loaded.
                if (rig.fake.dialog(f2)) {
                    // The box as it was, so that no later re-application gives the line another
                    // size.
                    EXPECT_EQ(rig.dialog(f2).text("Text2", line), held) << how;
                }
            }
        }
    }
}

// The second opening makes the changed italics the state to go back to, so the close box leaves
// the upper line italic and the lower one upright. The reload then goes by the file, where neither
// change was committed, and both lines flip back together with their boxes.
TEST(FontSetting, AReloadAfterAReopenAndTheCloseBoxLeavesEachLineAsItsBoxSays) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.click(f2, "Ch1", 0);
    rig.fake.click(f2, "Ch1", 1);
    rig.choose({"Font Setting ..."}); // while shown: the snapshot takes both changes
    rig.fake.pressClose(f2);
    EXPECT_TRUE(rig.fake.lines[0].font.italic);
    EXPECT_FALSE(rig.fake.lines[1].font.italic);

    // The next minute's refresh reloads the boxes from the file, which holds no italic value.
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 8, 0});
    rig.tick();
    EXPECT_FALSE(rig.fake.lines[0].font.italic);
    EXPECT_TRUE(rig.fake.lines[1].font.italic);
    const FakeDialog& reloaded = rig.open(f2);
    EXPECT_EQ(reloaded.check("Ch1", 0), 0);
    EXPECT_EQ(reloaded.check("Ch1", 1), 1);
}

TEST(FontSetting, OkWritesEveryKey) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    changeEverything(rig);
    // Taken before OK, so the comparison shows that committing leaves the face just as it was
    // previewed.
    FaceState previewed = faceOf(rig.fake);
    rig.fake.click(f2, fontOkButton);
    EXPECT_FALSE(rig.shows(f2));
    expectSameFace(faceOf(rig.fake), previewed, "OK");

    struct Key {
        const char* section;
        const char* key;
        int32_t value;
    };
    // Each channel of the three colours has a key of its own: 0x102030 splits into red 0x30, green
    // 0x20 and blue 0x10. Reading "font size" as a number gives 10 for the lower line, although
    // its text is 10.5.
    const Key keys[] = {
        {"Body color", "red", 0x30}, {"Body color", "green", 0x20}, {"Body color", "blue", 0x10},
        {"moji color", "red", 0x31}, {"moji color", "green", 0x20}, {"moji color", "blue", 0x10},
        {"Back color", "red", 0x32}, {"Back color", "green", 0x20}, {"Back color", "blue", 0x10},
        {"font size", "up", 20},     {"font size", "down", 10},     {"font ita", "up", 1},
        {"font ita", "down", 0},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(rig.rini(k.section, k.key), k.value) << k.section << "/" << k.key;
    }
    // Read as text, the size still has its fraction, so the 10 above comes from reading it as a
    // whole number and not from what OK wrote.
    EXPECT_EQ(rig.rinis("font size", "down"), "10.5");
    EXPECT_EQ(rig.rinis("font", "up"), "Arial");
    EXPECT_EQ(rig.rinis("font", "down"), "Courier New");
    EXPECT_EQ(rig.rinis("text", "up"), "mm/dd");
    EXPECT_EQ(rig.rinis("text", "down"), "h:mm\naaa"); // the line break comes back whole

    // The next start shows what OK committed.
    ClockRig next;
    next.writeFile(rig.fileText());
    next.start();
    EXPECT_EQ(next.fake.lines[0].font, (LineFont{"Arial", 20, false, true}));
    // The start reads the stored 10.5 as the whole number 10, so the fraction that the preview
    // showed does not survive a restart.
    EXPECT_EQ(next.fake.lines[1].font, (LineFont{"Courier New", 10, false, false}));
    EXPECT_EQ(next.fake.lines[1].caption, "15:07\n金");
    EXPECT_EQ(next.fake.lines[0].colour.packed(), 0x102031);
}

// The typed 30 was never committed, so after the reload the boxes hold the sizes 9 and 16 again.
// The refresh needs both steps below, the new minute and the tick.
TEST(FontSetting, AfterTheCloseBoxTheNextRefreshReloadsTheDialogFromTheFile) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text2", 0, "30");
    rig.fake.pressClose(f2);
    EXPECT_EQ(rig.fake.dialog(f2), nullptr);

    // The next minute's refresh reads the pattern boxes and so brings the dialog back.
    rig.fake.setLocalTime({2001, 3, 30, 5, 15, 8, 0});
    rig.tick();
    EXPECT_EQ(rig.fake.dialog(f2), nullptr); // loaded again; no window before it is opened
    // With am/pm in the pattern the hour counts to 12, so 15:08 shows as 3:08; a plain "h:mm"
    // shows 15 for the same hour.
    EXPECT_EQ(rig.fake.lines[1].caption, "pm 3:08");
    EXPECT_EQ(rig.fake.lines[0].font.name, "ms pゴシック");
    EXPECT_EQ(rig.fake.lines[1].font.name, "times new roman");
    const FakeDialog& reloaded = rig.open(f2);
    EXPECT_EQ(reloaded.text("Text2", 0), "9");
    EXPECT_EQ(reloaded.text("Text2", 1), "16");
    EXPECT_EQ(reloaded.text("Text1", 0), "yy/mm/dd(aaa)");
    EXPECT_EQ(reloaded.text("Text1", 1), "am/pm h:mm"); // the load step's own default
    EXPECT_EQ(reloaded.check("Ch1", 0), 0);
    EXPECT_EQ(reloaded.check("Ch1", 1), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(
            reloaded.list("List1", i),
            (std::vector<std::string>{"Arial", "Courier New", "ms pゴシック", "Times New Roman"}));
        // The upper line's font is in the list, yet nothing is selected: a reload does not turn
        // the current font into a pick.
        EXPECT_EQ(selectionOf(reloaded, i), -1);
    }
}

TEST(FontSetting, AReloadAfterTheCloseBoxTakesWhatOkLastCommitted) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    // 14 is committed by OK and 30 is only previewed, so the value that comes back tells whether
    // the reload read the file or kept something from the closed dialog.
    rig.fake.type(f2, "Text2", 0, "14");
    rig.fake.click(f2, fontOkButton);
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text2", 0, "30");
    rig.fake.pressClose(f2);
    rig.choose({"Font Setting ..."}); // the opening itself brings it back
    EXPECT_EQ(rig.dialog(f2).text("Text2", 0), "14");
    // OK wrote " am/pm h:mm"; like every value, it reads back without its leading blank.
    EXPECT_EQ(rig.dialog(f2).text("Text1", 1), "am/pm h:mm");
    EXPECT_EQ(rig.fake.lines[0].font.size, 14);
}

TEST(FontSetting, SizesALineCannotTakeAreNeverAppliedAndTheBoxKeepsItsText) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    // A text that merely starts with a number, such as "12pt", is refused whole and not cut to 12,
    // and "1e2" is not taken as 100. The line stays at 9 throughout, while the box keeps what the
    // user typed.
    for (const char* typed : {"", "0", "-3", "5000", "12pt", "1e2"}) {
        rig.fake.type(f2, "Text2", 0, typed);
        EXPECT_EQ(rig.fake.lines[0].font.size, 9) << typed;
        EXPECT_EQ(rig.dialog(f2).text("Text2", 0), typed);
    }
    rig.fake.type(f2, "Text2", 0, "");
    // 100000 is a number that can be stored but is too large for a line, so it reaches the file as
    // typed and the start has to refuse it there.
    rig.fake.type(f2, "Text2", 1, "100000");
    rig.fake.click(f2, fontOkButton);
    EXPECT_EQ(rig.rinis("font size", "up"), "0"); // an empty box is written as 0
    EXPECT_EQ(rig.rinis("font size", "down"), "100000");

    // A restart never applies the 0.
    ClockRig next;
    next.writeFile(rig.fileText());
    next.start();
    EXPECT_EQ(next.fake.lines[0].font.size, 12); // the label's own size
    EXPECT_EQ(next.fake.lines[1].font.size, 12);
}

// The text is 400 nines and then "pt": the unit is dropped on writing, but the digits must not
// pass through a number type, which would lose them.
TEST(FontSetting, OkWritesASizeTooLargeForADoubleInItsDigits) {
    const std::string digits(400, '9');
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text2", 0, digits + "pt");
    rig.fake.click(f2, fontOkButton);
    std::string file = rig.fileText();
    // The digits are part of the search because the font name has an "up" key too. Adding 3 skips
    // "up=", so the first character that is not a nine must come exactly 400 places later.
    size_t at = file.find("up=" + digits);
    ASSERT_NE(at, std::string::npos) << file;
    EXPECT_EQ(file.find_first_not_of('9', at + 3), at + 3 + digits.size()); // all, and no more

    // Beyond 32 bits, the next start reads the default size.
    ClockRig next;
    next.writeFile(rig.fileText());
    next.start();
    // Here the size is the default 9, while a stored 0 or 100000 leaves the label's 12: those can
    // be read as 32-bit numbers and are refused later, and this one cannot be read at all.
    EXPECT_EQ(next.fake.lines[0].font.size, 9);
}

// The snapshot rounds a half to the even neighbour: 10.5 gives 10 and 11.5 gives 12. One value
// alone would not show this, since cutting off the fraction also gives 10 for the first, and
// rounding up also gives 12 for the second. Halves are exact in a float, so the sizes can be
// compared for equality.
TEST(FontSetting, AFractionalSizeShowsIsWrittenAndRoundsInTheSnapshot) {
    for (auto [typed, snapshot] : {std::pair{"10.5", "10"}, std::pair{"11.5", "12"}}) {
        ClockRig rig;
        rig.start();
        rig.choose({"Font Setting ..."});
        rig.fake.type(f2, "Text2", 1, typed);
        EXPECT_EQ(rig.fake.lines[1].font.size, std::stof(typed));
        rig.fake.click(f2, fontOkButton);
        EXPECT_EQ(rig.rinis("font size", "down"), typed);
        rig.choose({"Font Setting ..."});
        rig.fake.click(f2, fontCancelButton);
        EXPECT_EQ(rig.dialog(f2).text("Text2", 1), snapshot);
        EXPECT_EQ(rig.fake.lines[1].font.size, std::stof(snapshot));
    }
}

TEST(FontSetting, LivePlacementsUseTheirOwnTopRows) {
    // Body height 52: the band starts at row 45 * 52 / 236 = 9 or 47 * 52 / 236 = 10.
    struct Case {
        const char* action;
        int32_t upperTop;
    };
    // Each expected top lies one row below the start of its band: 9 gives 10 after an italic or
    // pattern change, and 10 gives 11 after a size or font change. The line starts at 11, so the
    // first two move it up by a row until the next refresh.
    const Case cases[] = {{"italic", 10}, {"pattern", 10}, {"size", 11}, {"font", 11}};
    for (const Case& c : cases) {
        ClockRig rig;
        rig.start();
        rig.choose({"Font Setting ..."});
        EXPECT_EQ(rig.fake.lines[0].top, 11);
        std::string action = c.action;
        if (action == "italic") {
            rig.fake.click(f2, "Ch1", 0);
        } else if (action == "pattern") {
            rig.fake.type(f2, "Text1", 0, "yy/mm");
        } else if (action == "size") {
            rig.fake.type(f2, "Text2", 0, "10");
        } else {
            rig.fake.pick(f2, "List1", 0, "Arial");
        }
        EXPECT_EQ(rig.fake.lines[0].top, c.upperTop) << c.action;
        // The next minute's refresh places with 47 again.
        rig.fake.setLocalTime({2001, 3, 30, 5, 15, 8, 0});
        rig.tick();
        EXPECT_EQ(rig.fake.lines[0].top, 11) << c.action;
    }
}

// An opening while the dialog is shown moves the point that cancel goes back to. Size 14 and
// italic on are in the second snapshot, so cancel undoes only the 20 and the second italic click.
// The previewed pattern "mm" is lost all the same, because patterns come from the last commit.
TEST(FontSetting, OpeningWritesTheFontNamesAndEveryOpeningTakesANewSnapshot) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    EXPECT_EQ(rig.rinis("font", "up"), "ms pゴシック");
    EXPECT_EQ(rig.rinis("font", "down"), "times new roman");

    rig.fake.type(f2, "Text2", 0, "14");
    rig.fake.click(f2, "Ch1", 0);
    rig.fake.type(f2, "Text1", 0, "mm");
    rig.choose({"Font Setting ..."}); // while shown: a snapshot of the previewed state
    EXPECT_EQ(rig.dialog(f2).shownCount, 2);
    rig.fake.type(f2, "Text2", 0, "20");
    rig.fake.click(f2, "Ch1", 0);
    rig.fake.click(f2, fontCancelButton);
    EXPECT_EQ(rig.dialog(f2).text("Text2", 0), "14");
    EXPECT_EQ(rig.fake.lines[0].font, (LineFont{"ms pゴシック", 14, false, true}));
    // The snapshot's patterns are the committed ones, not the previewed box.
    EXPECT_EQ(rig.dialog(f2).text("Text1", 0), "yy/mm/dd(aaa)");
}

// The counterpart for patterns: OK makes "h:mm" the committed one, so the cancel after "yy" goes
// back to it and not to the pattern the clock started with.
TEST(FontSetting, AfterOkALaterCancelRestoresTheCommittedPatterns) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text1", 1, "h:mm");
    rig.fake.click(f2, fontOkButton);
    rig.choose({"Font Setting ..."});
    rig.fake.type(f2, "Text1", 1, "yy");
    rig.fake.click(f2, fontCancelButton);
    EXPECT_EQ(rig.dialog(f2).text("Text1", 1), "h:mm");
    EXPECT_EQ(rig.fake.lines[1].caption, "15:07");
}

// With no entry selected in either list, OK has to fall back on the fonts the lines have now. The
// file names only the upper font, so the lower one is written with its default.
TEST(FontSetting, OkWithoutAPickWritesTheCurrentFontAgain) {
    ClockRig rig;
    rig.writeFile("[font]\nup=Arial\n");
    rig.start();
    rig.choose({"Font Setting ..."});
    rig.fake.click(f2, fontOkButton);
    EXPECT_EQ(rig.rinis("font", "up"), "Arial");
    EXPECT_EQ(rig.rinis("font", "down"), "times new roman");
}

// Four requests run in order: the body, the text, and the back colour twice. Each one must open
// with the colour its part has at that moment, which the checks on "initial" spell out channel by
// channel.
TEST(ColourChooser, APickRecoloursAtOnceAndACancelChangesNothing) {
    ClockRig rig;
    rig.start();
    rig.choose({"Font Setting ..."});
    FakeBackend& fake = rig.fake;
    uint32_t face = fake.body.at(63, 26).value;

    fake.answerColourNext(255 + 128 * 256); // the body: red 255, green 128, blue 0
    fake.click(f2, "C1", 0);
    const ColourRequest& first = fake.colourRequests.back();
    EXPECT_EQ(first.initial.packed(), 79 + 79 * 256 + 79 * 65536);
    EXPECT_EQ(first.owner, rig.dialog(f2).id);
    EXPECT_EQ(fake.body.at(63, 26).value, face); // the body colour never changes the face
    // Counted after the first pick, so the rise of 2 checked below is one render for the text pick
    // and one for the cancelled request.
    int shows = fake.bodyShows;

    // Both lines take the text colour in the one repaint after the dialog closes.
    fake.answerColourNext(255 * 65536); // the text: blue
    int repaints = fake.lineShows;
    fake.click(f2, "C1", 1);
    EXPECT_EQ(fake.colourRequests.back().initial.packed(), 0);
    EXPECT_EQ(fake.lines[0].colour.packed(), 255 * 65536);
    EXPECT_EQ(fake.lines[1].colour.packed(), 255 * 65536);
    EXPECT_EQ(fake.lineShows, repaints + 1);

    // A user who fills a slot and then cancels: nothing changes but the render runs all the
    // same, and the next call starts from 16 white slots again.
    fake.answerColourNext([](CustomColours& slots) -> std::optional<int32_t> {
        slots[0] = Colour::fromPacked(0x123456);
        return std::nullopt;
    });
    fake.click(f2, "C1", 2);
    EXPECT_EQ(fake.colourRequests.back().initial.packed(), 247 + 160 * 256 + 2 * 65536);
    EXPECT_EQ(fake.body.at(63, 26).value, face);
    EXPECT_EQ(fake.bodyShows, shows + 2);
    fake.click(f2, "C1", 2);
    for (Colour slot : fake.colourRequests.back().custom) {
        EXPECT_EQ(slot.value, 0xFFFFFFu);
    }

    // The picks live until cancel.
    fake.click(f2, fontCancelButton);
    EXPECT_EQ(fake.lines[0].colour.packed(), 0);
    EXPECT_EQ(fake.lines[1].colour.packed(), 0);
    EXPECT_EQ(fake.colourRequests.size(), 4u);
}

// A colour as the colour dialog packs it, red + green * 256 + blue * 65536, taken apart.
TEST(ColourChooser, TheSplitTakesEachChannelApart) {
    // The low byte is red: 0x01FF02 gives red 2, green 255 and blue 1. Values with unequal ends,
    // such as 0x123456, catch red and blue being swapped, which 0xFF00FF would let through.
    struct Case {
        int32_t packed;
        Rgb split;
    } cases[] = {
        {0x123456, {0x56, 0x34, 0x12}}, {0xFFFFFF, {255, 255, 255}}, {0x01FF02, {2, 255, 1}},
        {0x00FF00, {0, 255, 0}},        {0x010000, {0, 0, 1}},       {0xFF00FF, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        Rgb split = splitColour(c.packed);
        EXPECT_EQ(split.r, c.split.r) << std::hex << c.packed;
        EXPECT_EQ(split.g, c.split.g) << std::hex << c.packed;
        EXPECT_EQ(split.b, c.split.b) << std::hex << c.packed;
    }
}

} // namespace
} // namespace dorvinex
