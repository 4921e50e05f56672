#include "host/fake/FakeBackend.h"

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

} // namespace
} // namespace dorvinex
