// The local clock's once-a-minute zone reading against the C library's own conversion, read
// afresh for every second.

#include "backends/qt/LocalClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace dorvinex::qt {
namespace {

// Sets TZ for a test and puts back what was there before.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard() {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> saved;
};

// Central Europe's rules, spelled out so that no zone files are needed.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr int64_t springForward = 1774746000; // 2026-03-29 01:00:00 UTC, 03:00 CEST
constexpr int64_t newYear = 1798761600;       // 2027-01-01 00:00:00 UTC

std::tm fresh(int64_t seconds) {
    auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

void expectSame(const Moment& m, const std::tm& t, int64_t seconds) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(m.year, t.tm_year + 1900);
    EXPECT_EQ(m.month, t.tm_mon + 1);
    EXPECT_EQ(m.day, t.tm_mday);
    EXPECT_EQ(m.weekday, t.tm_wday);
    EXPECT_EQ(m.hour, t.tm_hour);
    EXPECT_EQ(m.minute, t.tm_min);
    EXPECT_EQ(m.second, t.tm_sec);
}

// Second by second across a summer-time change and a new year, and with the clock set back
// and forward between readings.
TEST(LocalClockTest, EverySecondReadsAsTheZoneRulesSay) {
    TimeZoneGuard zone(centralEurope);
    LocalClock clock;
    for (int64_t base : {springForward, newYear}) {
        for (int64_t s = base - 130; s <= base + 130; ++s) {
            expectSame(clock.at(s), fresh(s), s);
        }
    }
    for (int64_t s : {newYear + 30, springForward + 5, springForward + 3,
                      newYear - int64_t{3600} * 24 * 90, newYear + 59, newYear + 60}) {
        expectSame(clock.at(s), fresh(s), s);
    }

    Moment before = clock.at(springForward - 1);
    Moment after = clock.at(springForward);
    EXPECT_EQ(before.hour * 100 + before.minute, 159);
    EXPECT_EQ(after.hour * 100 + after.minute, 300);
}

// A time zone changed while the clock runs shows from the next minute on.
TEST(LocalClockTest, AChangedZoneShowsAtTheNextMinute) {
    TimeZoneGuard zone("UTC0");
    LocalClock clock;
    const int64_t start = newYear + 20;
    EXPECT_EQ(clock.at(start).hour, 0);
    // As a changed /etc/localtime would, unannounced: the clock's own zone reading finds it.
    setenv("TZ", "JST-9", 1);
    Moment next = clock.at(newYear + 60);
    EXPECT_EQ(next.hour, 9);
    EXPECT_EQ(next.minute, 1);
}

// A zone change the system announces shows at once, within the minute read last.
TEST(LocalClockTest, AnAnnouncedZoneChangeShowsAtOnce) {
    TimeZoneGuard zone("UTC0");
    LocalClock clock;
    EXPECT_EQ(clock.at(newYear + 20).hour, 0);
    setenv("TZ", "JST-9", 1);
    EXPECT_EQ(clock.at(newYear + 21).hour, 0); // unannounced: the cached minute still holds
    clock.forget();
    Moment now = clock.at(newYear + 22);
    EXPECT_EQ(now.hour, 9);
    EXPECT_EQ(now.second, 22);
}

// The milliseconds of now(): the time until the next minute counts from them.
TEST(LocalClockTest, NowCarriesTheMillisecond) {
    LocalClock clock;
    using namespace std::chrono;
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    Moment now = clock.now();
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t inMinute = int64_t{now.second} * 1000 + now.millisecond;
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
    // Within the span of the reading, in the minute's terms (a minute's turn in between aside).
    int64_t low = before % 60000;
    int64_t high = after % 60000;
    if (low <= high) {
        EXPECT_GE(inMinute, low);
        EXPECT_LE(inMinute, high);
    }
}

} // namespace
} // namespace dorvinex::qt
