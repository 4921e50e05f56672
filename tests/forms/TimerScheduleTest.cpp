#include "forms/TimerSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorvinex {
namespace {

// A host timer armed for each wait the schedule asks for, waking late by the given amounts in
// turn and early by negative ones: the times at which fires are reported.
std::vector<int64_t> firesOf(TimerSchedule schedule, int64_t startMs,
                             const std::vector<int64_t>& offsets) {
    std::vector<int64_t> fires;
    int64_t now = startMs;
    for (int64_t offset : offsets) {
        now += schedule.waitMs(now) + offset;
        if (schedule.wake(now)) {
            fires.push_back(now);
        }
    }
    return fires;
}

TEST(TimerSchedule, LateWakeUpsMoveNoLaterFire) {
    // Each wake-up 30 ms late, as a host that counts each period from its delivery would
    // add up to 90 ms by the third fire.
    EXPECT_EQ(firesOf(TimerSchedule(1000, 60'000), 1000, {30, 30, 30}),
              (std::vector<int64_t>{61'030, 121'030, 181'030}));
}

TEST(TimerSchedule, AnEarlyWakeUpWaitsForWhatIsLeftAndReportsNothing) {
    TimerSchedule schedule(0, 10'000);
    EXPECT_EQ(schedule.waitMs(0), 10'000);
    EXPECT_FALSE(schedule.wake(9'990));
    EXPECT_EQ(schedule.waitMs(9'990), 10);
    EXPECT_TRUE(schedule.wake(10'000));
    EXPECT_EQ(schedule.waitMs(10'000), 10'000);
}

TEST(TimerSchedule, PeriodsMissedWhileHeldUpFireOneAfterAnother) {
    TimerSchedule schedule(0, 60'000);
    // Held up for two and a half periods: two fires are due at once, then the third on time.
    EXPECT_TRUE(schedule.wake(150'000));
    EXPECT_EQ(schedule.waitMs(150'000), 0);
    EXPECT_TRUE(schedule.wake(150'000));
    EXPECT_EQ(schedule.waitMs(150'000), 30'000);
    EXPECT_FALSE(schedule.wake(150'000));
}

} // namespace
} // namespace dorvinex
