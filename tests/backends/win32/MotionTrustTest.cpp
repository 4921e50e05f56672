#include "backends/win32/MotionTrust.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dorvinex::win32 {
namespace {

// One reading of the pointer as the clock's tick takes it, and what the host answers after it.
struct Reading {
    std::optional<Point> place; // none: the pointer cannot be seen
    uint64_t motions;           // motions reported so far
    bool trusted;
};

void replay(const char* what, const std::vector<Reading>& readings) {
    MotionTrust trust;
    EXPECT_FALSE(trust.trusted()) << what << ", before any reading";
    for (size_t i = 0; i < readings.size(); ++i) {
        trust.reading(readings[i].place, readings[i].motions);
        EXPECT_EQ(trust.trusted(), readings[i].trusted) << what << ", reading " << i;
    }
}

TEST(Win32MotionTrust, TrustedOnlyWhileEveryMoveTheReadingsSeeWasReported) {
    replay("moves reported", {{Point{10, 10}, 0, false},
                              {Point{20, 10}, 4, false},
                              {Point{30, 10}, 9, false},
                              {Point{40, 12}, 10, true},
                              // A still pointer tells nothing, whatever came meanwhile.
                              {Point{40, 12}, 10, true},
                              {Point{40, 12}, 11, true},
                              {Point{41, 12}, 12, true}});
    // Under Wine the pointer over the bare desktop sends no raw input.
    replay("moves never reported", {{Point{10, 10}, 0, false},
                                    {Point{20, 10}, 0, false},
                                    {Point{30, 10}, 0, false},
                                    {Point{40, 10}, 0, false},
                                    {Point{50, 10}, 0, false}});
    replay("one move not reported among them", {{Point{10, 10}, 0, false},
                                                {Point{20, 10}, 1, false},
                                                {Point{30, 10}, 2, false},
                                                {Point{40, 10}, 2, false},
                                                {Point{50, 10}, 3, false},
                                                {Point{60, 10}, 4, false},
                                                {Point{70, 10}, 5, true}});
    // Delivery stopped (a pen, a secure desktop): trust ends at the first move that came with no
    // report, and is learnt afresh.
    replay("delivery stopped later", {{Point{10, 10}, 0, false},
                                      {Point{20, 10}, 1, false},
                                      {Point{30, 10}, 2, false},
                                      {Point{40, 10}, 3, true},
                                      {Point{300, 200}, 3, false},
                                      {Point{310, 200}, 4, false},
                                      {Point{320, 200}, 5, false},
                                      {Point{330, 200}, 6, true}});
    // While the pointer cannot be seen it may have gone anywhere unreported.
    replay("the pointer lost", {{Point{10, 10}, 0, false},
                                {Point{20, 10}, 1, false},
                                {Point{30, 10}, 2, false},
                                {Point{40, 10}, 3, true},
                                {std::nullopt, 3, false},
                                {Point{40, 10}, 3, false},
                                {Point{50, 10}, 4, false}});
}

} // namespace
} // namespace dorvinex::win32
