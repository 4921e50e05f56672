/*
 * Checks where a dialog is placed beside the clock, given the clock's rectangle, the dialog's
 * size, the screens' work areas and the dialogs already shown. Both tests walk a table of cases
 * and compare the returned point with one worked out by hand. The expected points keep a gap of 8
 * pixels from the clock and prefer its right side, then its left, then below, then above.
 */
#include "face/ScreenPlace.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dorvinex {
namespace {

// Rectangles are left, top, right, bottom. With the clock's right edge at 185 the dialog starts at
// 185 + 8 = 193; on the left it starts at 1780 - 8 - 300 = 1472. In the corner its top rises to
// 1040 - 200 = 840 to stay inside the area.
TEST(PlaceBeside, TheDialogGoesWhollyOnTheClocksWorkAreaAndCoversNoneOfIt) {
    const std::vector<Rect> one{{0, 0, 1920, 1040}};
    const std::vector<Rect> two{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* what;
        Rect clock;
        int32_t width, height;
        std::vector<Rect> areas;
        std::optional<Point> placed;
    } cases[] = {
        {"right of it, tops level", {50, 50, 185, 111}, 300, 200, one, Point{193, 50}},
        {"right of it with room on both sides",
         {800, 400, 935, 461},
         300,
         200,
         one,
         Point{943, 400}},
        {"left at the right edge", {1780, 50, 1915, 111}, 300, 200, one, Point{1472, 50}},
        {"left and raised at the corner",
         {1780, 1000, 1915, 1040},
         300,
         200,
         one,
         Point{1472, 840}},
        {"below when neither side has room",
         {100, 50, 700, 150},
         300,
         200,
         {{0, 0, 800, 600}},
         Point{100, 158}},
        {"above, moved in from the edge",
         {600, 500, 790, 560},
         650,
         200,
         {{0, 0, 800, 600}},
         Point{150, 292}},
        {"the clock's own area, not the next one",
         {1780, 50, 1915, 111},
         300,
         200,
         two,
         Point{1472, 50}},
        {"on the second screen", {2000, 50, 2135, 111}, 300, 200, two, Point{2143, 50}},
        {"across two screens: the one holding most of it",
         {1880, 50, 2015, 111},
         300,
         200,
         two,
         Point{2023, 50}},
        {"no room anywhere: what covers least",
         {50, 50, 350, 250},
         300,
         200,
         {{0, 0, 400, 300}},
         Point{50, 100}},
        {"the clock off every screen: the nearest area",
         {-500, 50, -365, 111},
         300,
         200,
         one,
         Point{0, 119}},
        {"no work area", {50, 50, 185, 111}, 300, 200, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Point> placed = placeBeside(c.clock, c.width, c.height, c.areas, {});
        EXPECT_EQ(placed.has_value(), c.placed.has_value()) << c.what;
        // The check above does not stop the test on a mismatch, so both sides are tested before
        // either is read.
        if (placed && c.placed) {
            EXPECT_EQ(placed->x, c.placed->x) << c.what;
            EXPECT_EQ(placed->y, c.placed->y) << c.what;
        }
    }
}

// A second dialog keeps clear of the clock and of the dialog shown already: beside the clock
// where a side is free, else beside the other dialog.
TEST(PlaceBeside, TheDialogAlsoKeepsClearOfTheOtherShownDialog) {
    // Beside the first dialog the same gap applies: 493 + 8 = 501 on the right, 1472 - 8 - 300 =
    // 1164 on the left. In the third case the shown dialog ends at row 500 and the new one starts
    // there, so touching edges count as clear.
    const std::vector<Rect> one{{0, 0, 1920, 1040}};
    struct Case {
        const char* what;
        Rect clock;
        std::vector<Rect> shown;
        Point placed;
    } cases[] = {
        {"right of the first dialog", {50, 50, 185, 111}, {{193, 50, 493, 250}}, {501, 50}},
        {"the first dialog out of the way", {50, 50, 185, 111}, {{900, 600, 1200, 800}}, {193, 50}},
        {"right of the clock, just below the first one",
         {50, 500, 185, 561},
         {{193, 300, 493, 500}},
         {193, 500}},
        {"left of the first dialog at the right edge",
         {1780, 50, 1915, 111},
         {{1472, 50, 1772, 250}},
         {1164, 50}},
    };
    for (const Case& c : cases) {
        std::optional<Point> placed = placeBeside(c.clock, 300, 200, one, c.shown);
        ASSERT_TRUE(placed.has_value()) << c.what;
        EXPECT_EQ(placed->x, c.placed.x) << c.what;
        EXPECT_EQ(placed->y, c.placed.y) << c.what;
    }
}

} // namespace
} // namespace dorvinex
