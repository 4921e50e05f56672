// When XWayland's stale answer for the pointer is taken as the pointer having left the clock.

#include "backends/qt/PointerWhereabouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dorvinex::qt {
namespace {

constexpr int64_t still = PointerWhereabouts::stillMs;
constexpr int64_t probeLength = PointerWhereabouts::probeMs;
const Rect clockArea{100, 100, 235, 161};
const Point over{150, 130};
const Point overElsewhere{160, 130};
const Point beside{300, 130};

// One step of a case: the server reports a place (and the verdict is checked), or the probe
// comes back with what the server reports after it.
struct Step {
    int64_t ms = 0;
    Point place;
    bool shown = false;
    bool away = false;
    bool probe = false;
    bool isProbeAnswer = false;
    std::optional<Point> answer;
    bool covered = false;
    bool isPress = false;
};

Step seen(int64_t ms, Point place, bool away = false, bool probe = false, bool shown = false) {
    return {ms, place, shown, away, probe, false, std::nullopt};
}
// Seen while a menu's cover lies over the screen.
Step seenCovered(int64_t ms, Point place, bool away = false, bool shown = false) {
    return {ms, place, shown, away, false, false, std::nullopt, true};
}
Step probed(int64_t ms, std::optional<Point> answer) {
    return {ms, {}, false, false, false, true, answer};
}
// A press on the clock window, where the server has the pointer then.
Step pressed(int64_t ms, Point place) {
    return {ms, place, false, false, false, false, std::nullopt, false, true};
}

struct Case {
    std::string name;
    std::vector<Step> steps;
};

TEST(PointerWhereabouts, TakesAStalePlaceOverTheClockAsGoneOnlyOnceProbesHaveNotSeenItForAWhile) {
    const std::vector<Case> cases{
        {"a fresh place holds, over the clock too", {seen(0, over), seen(still - 1, over)}},
        {"stale over the hidden clock: probes a pause apart until it has gone unseen long "
         "enough, then gone until a new place",
         {seen(0, over), seen(still, over, false, true), seen(still + 50, over),
          probed(still + probeLength, over), seen(still + probeLength, over),
          seen(2 * still + probeLength - 1, over), seen(2 * still + probeLength, over, false, true),
          probed(2 * (still + probeLength), over), seen(2 * (still + probeLength) + 1, over, true),
          seen(2 * (still + probeLength) + 900, over, true),
          seen(2 * (still + probeLength) + 901, overElsewhere),
          seen(2 * (still + probeLength) + 902, overElsewhere)}},
        {"an empty probe before the pointer has gone unseen that long keeps the clock hidden",
         {seen(0, over), seen(still, over, false, true),
          probed(PointerWhereabouts::unseenMs - 1, over),
          seen(PointerWhereabouts::unseenMs + 1, over)}},
        {"a probe that sees the pointer move keeps the clock hidden and probes again later",
         {seen(0, over), seen(still, over, false, true), probed(still + probeLength, overElsewhere),
          seen(still + probeLength, overElsewhere),
          seen(still + probeLength + still - 1, overElsewhere),
          seen(still + probeLength + still, overElsewhere, false, true)}},
        {"a probe the server could not answer proves nothing",
         {seen(0, over), seen(still, over, false, true),
          probed(PointerWhereabouts::unseenMs, std::nullopt),
          seen(PointerWhereabouts::unseenMs + still, over, false, true)}},
        {"a press on the clock come back under a resting pointer: the place holds again, and "
         "the pointer at rest there is only probed again later",
         {seen(0, over), seen(still, over, true, false, true), pressed(still + 10, over),
          seen(still + 11, over), seen(2 * still + 9, over),
          seen(2 * still + 10, over, false, true)}},
        {"stale beside the clock is left alone", {seen(0, beside), seen(10 * still, beside)}},
        {"stale over the shown clock is gone at once, with no probe",
         {seen(0, over), seen(still, over, true, false, true), seen(still + 1, over, true)}},
        {"under a menu's cover a place resting over the hidden clock holds, and is probed after",
         {seen(0, over), seenCovered(still, over), seenCovered(10 * still, over),
          seen(10 * still + 1, over, false, true)}},
        {"under a menu's cover a stale place over the shown clock is still gone",
         {seen(0, over), seenCovered(still, over, true, true)}},
        {"the area's right and bottom edges are outside",
         {seen(0, {235, 130}), seen(still, {235, 130}), seen(still + 1, {150, 161}),
          seen(2 * still + 1, {150, 161})}},
    };
    for (const Case& c : cases) {
        PointerWhereabouts whereabouts;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.isProbeAnswer) {
                whereabouts.probed(step.answer, step.ms);
                continue;
            }
            if (step.isPress) {
                whereabouts.pressed(step.place, step.ms);
                continue;
            }
            PointerWhereabouts::Verdict verdict =
                whereabouts.observe(step.place, step.ms, clockArea, step.shown, step.covered);
            EXPECT_EQ(verdict.away, step.away) << c.name << ", step " << i;
            EXPECT_EQ(verdict.probe, step.probe) << c.name << ", step " << i;
        }
    }
}

} // namespace
} // namespace dorvinex::qt
