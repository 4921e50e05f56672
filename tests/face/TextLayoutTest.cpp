/*
 * Checks placeLines, which centres two text lines across the body and finds their tops from the
 * body height, a row count of the template and the measured label heights.
 */
#include "face/TextLayout.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(PlaceLines, DefaultBodyExample) {
    struct Case {
        int topRows;
        int top0;
        int top1;
    };
    // Body 126 x 52, labels 12 and 24 pixels high.
    for (Case c : {Case{47, 11, 21}, Case{45, 10, 20}}) {
        LinePlaces p = placeLines(c.topRows, 52, 126, {40, 12}, {61, 24});
        EXPECT_EQ(p.top0, c.top0) << c.topRows;
        EXPECT_EQ(p.top1, c.top1) << c.topRows;
        EXPECT_DOUBLE_EQ(p.left0, 43);
        EXPECT_DOUBLE_EQ(p.left1, 32.5); // a plain halving keeps the half pixel
    }
}

TEST(PlaceLines, BandTopMatchesWholeNumberDivisionForEveryBodyHeight) {
    for (int sy = 14; sy <= 146; ++sy) {
        for (int topRows : {45, 47}) {
            LinePlaces p = placeLines(topRows, sy, 100, {10, 10}, {10, 10});
            EXPECT_EQ(p.top0, topRows * sy / 236 + 1) << topRows << " " << sy;
        }
    }
}

TEST(PlaceLines, TallerUpperLinePushesTheLowerLineDown) {
    LinePlaces single = placeLines(47, 52, 126, {40, 12}, {60, 24});
    LinePlaces twoLines = placeLines(47, 52, 126, {40, 24}, {60, 24});
    EXPECT_EQ(single.top1, 21);
    EXPECT_EQ(twoLines.top1, 16 + 11); // 0.6186 * 52 / 2 = 16.08
}

TEST(PlaceLines, EmptyMeasurementsDoNotDivideByZero) {
    // With no height in either line a share of their sum would be 0 / 0; the expected result puts
    // both tops at 11.
    LinePlaces p = placeLines(47, 52, 126, {0, 0}, {0, 0});
    EXPECT_EQ(p.top0, 11);
    EXPECT_EQ(p.top1, 11);
}

} // namespace
} // namespace dorvinex
