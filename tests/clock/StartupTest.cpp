#include "ClockRig.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace dorvinex {
namespace {

// The body as the renderer paints it for that body size in those colours.
bool bodyIs(const BodyImage& shown, int sx, int sy, Rgb body, Rgb back) {
    // The expected image comes from the same renderer, so this proves which size and colours the
    // clock passed on, not that the drawing itself is right. The image is one pixel larger than
    // the body each way: 126 x 52 gives 127 x 53.
    auto map = std::make_unique<BodyMap>(parseBodyMap());
    BodyImage expected;
    renderBody(*map, sx, sy, body, back, expected);
    return shown.width == expected.width && shown.height == expected.height &&
           shown.pixels == expected.pixels;
}

// Gives the position of the first matching entry, which matters for entries such as "body" that
// can be logged again later. A missing entry fails the test here but does not stop it; the result
// is then the log's length, beyond every real position.
size_t logIndex(const FakeBackend& fake, const std::string& entry) {
    auto it = std::find(fake.log.begin(), fake.log.end(), entry);
    EXPECT_NE(it, fake.log.end()) << entry;
    return static_cast<size_t>(it - fake.log.begin());
}

TEST(Startup, WithNoFileEveryDefaultApplies) {
    ClockRig rig;
    rig.start();
    FakeBackend& fake = rig.fake;

    EXPECT_EQ(fake.geometry, (Geometry{50, 50, 135, 61}));
    EXPECT_EQ(fake.regions.back(), (Rect{4, 4, 131, 57})); // framed: neither mode
    EXPECT_TRUE(fake.visible);
    EXPECT_TRUE(fake.surfaceVisible);
    EXPECT_EQ(fake.topmostCalls, 1);
    EXPECT_TRUE(fake.trayIcon);
    EXPECT_EQ(fake.trayTip, "Morlo");

    // Body 126 x 52, tinted 79, 79, 79 around a face in 247, 160, 2.
    EXPECT_EQ(fake.body.width, 127);
    EXPECT_EQ(fake.body.height, 53);
    EXPECT_EQ(fake.body.at(63, 26).value, 0xF7A002u);
    EXPECT_TRUE(bodyIs(fake.body, 126, 52, {79, 79, 79}, {247, 160, 2}));

    const LineView& upper = fake.lines[0];
    const LineView& lower = fake.lines[1];
    EXPECT_EQ(upper.font, (LineFont{"ms pゴシック", 9, false, false}));
    EXPECT_EQ(lower.font, (LineFont{"times new roman", 16, false, true}));
    EXPECT_EQ(upper.colour.packed(), 0);
    EXPECT_EQ(lower.colour.packed(), 0);
    // Friday 30 March 2001, 15:07.
    EXPECT_EQ(upper.caption, "01/03/30(金)");
    EXPECT_EQ(lower.caption, " pm 3:07");

    // Both dialogs are loaded, and neither has a window before it is opened.
    EXPECT_EQ(fake.dialog("Font Setting"), nullptr);
    EXPECT_EQ(fake.dialog("Timer Setting"), nullptr);

    // Only the resize handling wrote: the body size.
    EXPECT_EQ(rig.rini("sx", "sx"), 126);
    EXPECT_EQ(rig.rini("sy", "sy"), 52);
    EXPECT_EQ(rig.rini("wx", "wx"), -99999);
    EXPECT_EQ(rig.rinis("font", "up"), "<none>");

    // Visible and topmost before the body is drawn; body and text appear with the surface.
    EXPECT_LT(logIndex(fake, "tray add"), logIndex(fake, "topmost"));
    EXPECT_LT(logIndex(fake, "topmost"), logIndex(fake, "body"));
    EXPECT_LT(logIndex(fake, "body"), logIndex(fake, "surface on"));
    EXPECT_EQ(rig.messageTexts(), std::vector<std::string>{});

    const FakeDialog& f2 = rig.open("Font Setting");
    EXPECT_EQ(f2.text("Text2", 0), "9");
    EXPECT_EQ(f2.text("Text2", 1), "16");
    EXPECT_EQ(f2.text("Text1", 0), "yy/mm/dd(aaa)");
    EXPECT_EQ(f2.text("Text1", 1), " am/pm h:mm"); // start-up's default, leading blank
    EXPECT_EQ(f2.check("Ch1", 0), 0);
    EXPECT_EQ(f2.check("Ch1", 1), 1);

    const FakeDialog& f3 = rig.open("Timer Setting");
    const char* hours[] = {"0", "7", "12", "15"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(f3.check("Check1", n), 0);
        EXPECT_EQ(f3.text("Text1", n), hours[n]);
        EXPECT_EQ(f3.text("Text2", n), "0");
    }
}

TEST(Startup, WithAFullFileEveryStoredValueApplies) {
    ClockRig rig;
    rig.writeFile("[wx]\nwx=-120\n[wy]\nwy=30\n[sx]\nsx=150\n[sy]\nsy=80\n"
                  "[Body color]\nred=200\ngreen=100\nblue=0\n"
                  "[moji color]\nred=1\ngreen=2\nblue=3\n"
                  "[Back color]\nred=10\ngreen=20\nblue=30\n"
                  "[no frame]\nnf=-1\n"
                  "[timer]\ncc1=1\ncc2=0\ncc3=1\ncc4=0\nct1=6\nct2=07\nct3=23\nct4=1\n"
                  "cm1=30\ncm2=5\ncm3=59\ncm4=2\n"
                  "[font size]\nup=12\ndown=10.5\n"
                  "[font]\nup=Arial\ndown=Courier New\n"
                  "[text]\nup=mm/dd\ndown=h:mm\n"
                  "[font ita]\nup=1\ndown=0\n");
    rig.start();
    FakeBackend& fake = rig.fake;

    EXPECT_EQ(fake.geometry, (Geometry{-120, 30, 159, 89}));
    // No Frame Mode: kx = 57 * 150 / 412 = 20, ky = 43 * 80 / 236 = 14.
    EXPECT_EQ(fake.regions.back(), (Rect{25, 19, 133, 69}));
    EXPECT_EQ(fake.body.at(75, 40).value, 0x0A141Eu); // the face in its stored colour
    EXPECT_TRUE(bodyIs(fake.body, 150, 80, {200, 100, 0}, {10, 20, 30}));
    EXPECT_EQ(fake.lines[0].font, (LineFont{"Arial", 12, false, true}));
    EXPECT_EQ(fake.lines[1].font, (LineFont{"Courier New", 10, false, false})); // 10.5 reads as 10
    EXPECT_EQ(fake.lines[0].colour.packed(), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(fake.lines[0].caption, "03/30");
    EXPECT_EQ(fake.lines[1].caption, "15:07");

    const FakeDialog& f3 = rig.open("Timer Setting");
    const int16_t on[] = {1, 0, 1, 0};
    const char* hours[] = {"6", "7", "23", "1"}; // 07 reads back as 7
    const char* minutes[] = {"30", "5", "59", "2"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(f3.check("Check1", n), on[n]);
        EXPECT_EQ(f3.text("Text1", n), hours[n]);
        EXPECT_EQ(f3.text("Text2", n), minutes[n]);
    }
    const FakeDialog& f2 = rig.open("Font Setting");
    EXPECT_EQ(f2.text("Text2", 1), "10");
    EXPECT_EQ(f2.text("Text1", 1), "h:mm");
}

TEST(Startup, AnyNonZeroNoFrameValueStartsInNoFrameMode) {
    for (const char* value : {"-1", "1", "7", "0"}) {
        ClockRig rig;
        rig.writeFile(std::string("[no frame]\nnf=") + value + "\n");
        rig.start();
        // The framed region for the default body: it starts 4 pixels in and ends at 4 + 127 = 131
        // and 4 + 53 = 57.
        Rect framed{4, 4, 131, 57};
        // Compares two truth values: the region is the framed one exactly when the stored value is
        // "0".
        EXPECT_EQ(rig.fake.regions.back() == framed, std::string(value) == "0") << value;
    }
}

TEST(Startup, AStoredSizeOutsideTheLimitsIsCorrectedWithItsWarning) {
    ClockRig rig;
    rig.writeFile("[sx]\nsx=5\n[sy]\nsy=52\n");
    rig.start();
    // Stops the test if the count is wrong, because the next lines read messages[0]. The stored
    // height of 52 is within the limits, so only the width warns.
    ASSERT_EQ(rig.fake.messages.size(), 1u);
    EXPECT_EQ(rig.fake.messages[0].text, "minimum size");
    EXPECT_EQ(rig.fake.messages[0].title, "warning");
    EXPECT_FALSE(rig.fake.messages[0].options.onTop || rig.fake.messages[0].options.toForeground);
    EXPECT_EQ(rig.fake.geometry.width, 40);
    // The corrected size replaces the stored one: 40 - 9 = 31.
    EXPECT_EQ(rig.rini("sx", "sx"), 31);
}

TEST(Startup, HandEditedValuesBeyondWhatControlsHoldNeverCrash) {
    ClockRig rig;
    rig.writeFile("[wx]\nwx=2147483647\n[sx]\nsx=2147483647\n[sy]\nsy=-2147483648\n"
                  "[font size]\nup=0\ndown=-5\n[font ita]\nup=65536\ndown=7\n"
                  "[timer]\ncc1=70000\n");
    rig.start();
    rig.tick(3);
    // Clamped to the limits with their warnings; the sizes that no font takes are not applied.
    EXPECT_EQ(rig.messageTexts(), (std::vector<std::string>{"maximum size", "minimum size"}));
    EXPECT_EQ(rig.fake.geometry.width, 200);
    EXPECT_EQ(rig.fake.geometry.left, 1920 - 196); // back on the screen, wholly
    EXPECT_EQ(rig.rini("wx", "wx"), 2147483647);   // and the stored place left alone
    EXPECT_EQ(rig.fake.lines[0].font.size, 12);
    EXPECT_EQ(rig.fake.lines[1].font.size, 12);
    // Italic values keep their non-zero meaning.
    EXPECT_TRUE(rig.fake.lines[0].font.italic);
    EXPECT_TRUE(rig.fake.lines[1].font.italic);
    EXPECT_EQ(rig.open("Font Setting").text("Text2", 0), "0");
}

// A test that acts in a dialog the clock has not made fails, saying so, and does not crash.
TEST(ClockRig, FailsATestThatActsInADialogNotInBeing) {
    EXPECT_NONFATAL_FAILURE(
        {
            ClockRig rig;
            rig.start();
            rig.fake.click("Font Settings", "Command1");
        },
        "host contract broken: a click in Font Settings, which is not in being");
}

} // namespace
} // namespace dorvinex
