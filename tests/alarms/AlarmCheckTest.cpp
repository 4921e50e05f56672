/*
 * Checks the alarm and countdown rules as plain functions, with no clock, backend or settings
 * file. The alarm tests compare box texts with an hour and minute and check the wording of the
 * message; the countdown test runs every preset to its end.
 */
#include "alarms/AlarmCheck.h"

#include "alarms/QuickCountdown.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(AlarmCheck, DueWhenBothBoxesHoldTheHourAndMinute) {
    struct Case {
        AlarmBoxes alarm;
        int hour;
        int minute;
        bool due;
    };
    // A box counts by its whole numeric value: "7.0" and " 5 " match 7 and 5, while "7.5" is not
    // cut down to 7.
    const Case cases[] = {
        {{1, "7", "5"}, 7, 5, true},           {{1, "07", "05"}, 7, 5, true},
        {{1, "7.0", " 5 "}, 7, 5, true},       {{1, "7.5", "5"}, 7, 5, false},
        {{1, "7", "5"}, 7, 6, false},          {{1, "7", "5"}, 19, 5, false}, // hours run 0..23
        {{1, "0", "0"}, 0, 0, true},                                          // midnight
        {{1, "12", "0"}, 12, 0, true},                                        // noon
        {{1, "24", "0"}, 0, 0, false},         {{0, "7", "5"}, 7, 5, false},  // not ticked
        {{2, "7", "5"}, 7, 5, false},                                         // grey
        {{1, "", "0"}, 0, 0, false}, // an empty box never fires, even at midnight
        {{1, "0", ""}, 0, 0, false},           {{1, "seven", "5"}, 7, 5, false},
        {{1, "4294967303", "5"}, 7, 5, false}, // 2^32 + 7 is no 7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alarmDue(c.alarm, c.hour, c.minute), c.due)
            << c.alarm.on << " '" << c.alarm.hour << "' '" << c.alarm.minute << "' at " << c.hour
            << ":" << c.minute;
    }
}

TEST(AlarmCheck, MessageKeepsTheHourAsTypedAndTwoMinuteDigits) {
    // The hour is passed as text and kept, while the minute is a number padded to two digits, so 5
    // becomes "05".
    EXPECT_EQ(alarmText(2, "7", 5), "Get on 7:05 by Timer 2");
    EXPECT_EQ(alarmText(2, "07", 5), "Get on 07:05 by Timer 2");
    EXPECT_EQ(alarmText(4, "23", 59), "Get on 23:59 by Timer 4");
}

TEST(QuickCountdown, EachPresetAnnouncesAfterItsWholeTime) {
    // In the order of countdownPresets, as the loop pairs the two by index.
    const int64_t expectedMs[] = {10'000,  30'000,  60'000,    180'000,   300'000,
                                  600'000, 900'000, 1'800'000, 2'700'000, 3'600'000};
    for (size_t i = 0; i < countdownPresets.size(); ++i) {
        const CountdownPreset& p = countdownPresets[i];
        // A copy, because countdownTick counts down the variable it is given.
        int32_t left = p.left;
        // Starts at 1 because the call that ends the loop stands for a period too: two false
        // results and then a true one make 3 periods.
        int periods = 1;
        while (!countdownTick(left)) {
            ++periods;
        }
        EXPECT_EQ(p.periodMs * int64_t{periods}, expectedMs[i]) << p.caption;
        EXPECT_EQ(left, 0);
    }
}

} // namespace
} // namespace dorvinex
