// Places on a desktop of monitors at different scales, and the clock's line fonts: no display
// needed.
#include "backends/win32/MonitorMap.h"

#include "backends/win32/LineFonts.h"

#include <gtest/gtest.h>

namespace dorvinex::win32 {
namespace {

// A 1920 x 1080 monitor at 96 dots per inch and, right of it, one of 2880 x 1620 device pixels
// at 144, whose task bar takes its bottom 60.
MonitorMap twoScales() {
    return MonitorMap({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96},
                       {{1920, 0, 4800, 1620}, {1920, 0, 4800, 1560}, 144}});
}

TEST(Win32MonitorMap, APointIsMappedByTheMonitorThatHoldsItOrTheNearest) {
    MonitorMap desktop = twoScales();
    struct Row {
        POINT device;
        Point logical;
    };
    for (Row row :
         {Row{{100, 100}, {100, 100}}, Row{{1919, 1079}, {1919, 1079}}, Row{{1920, 0}, {1920, 0}},
          Row{{2220, 150}, {2120, 100}}, Row{{4799, 1619}, {3839, 1079}}, Row{{-30, 50}, {-30, 50}},
          Row{{6000, 300}, {4640, 200}}}) {
        EXPECT_EQ(desktop.toLogical(row.device), row.logical)
            << row.device.x << "," << row.device.y;
        POINT back = desktop.toDevice(row.logical);
        EXPECT_EQ(back.x, row.device.x) << row.logical.x;
        EXPECT_EQ(back.y, row.device.y) << row.logical.y;
    }
}

TEST(Win32MonitorMap, WorkAreasAreEachMonitorsInItsOwnScale) {
    EXPECT_EQ(twoScales().workAreas(),
              (std::vector<Rect>{{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}}));
    // With no monitor known, device and logical pixels are one.
    MonitorMap none({});
    EXPECT_EQ(none.toLogical({250, 80}), (Point{250, 80}));
    EXPECT_TRUE(none.workAreas().empty());
}

TEST(Win32LineFonts, EachLinesFontIsMadeOnceUntilItOrTheScaleChanges) {
    LineFonts fonts;
    LineFont upper{"Arial", 9, false, false};
    LineFont lower{"Arial", 16, false, true};
    HFONT up = fonts.get(upper, 96);
    HFONT down = fonts.get(lower, 96);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_NE(up, down);
    // Painting and measuring both lines over and over makes no font.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fonts.get(upper, 96), up);
        EXPECT_EQ(fonts.get(lower, 96), down);
    }
    // The upper line's font changes: the lower one's stays.
    LineFont bigger = upper;
    bigger.size = 12;
    HFONT changed = fonts.get(bigger, 96);
    EXPECT_NE(changed, up);
    EXPECT_EQ(fonts.get(lower, 96), down);
    EXPECT_EQ(fonts.get(bigger, 96), changed);
    // A new scale makes the font again.
    LOGFONTW made{};
    GetObjectW(fonts.get(lower, 144), sizeof made, &made);
    EXPECT_EQ(made.lfHeight, -32);
}

} // namespace
} // namespace dorvinex::win32
