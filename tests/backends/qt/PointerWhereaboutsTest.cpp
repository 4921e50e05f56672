// When XWayland's stale answer for the pointer is taken as the pointer having left the clock.

#include "backends/qt/PointerWhereabouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dorvinex::qt {
namespace {

constexpr int64_t still = PointerWhereabouts::stillMs;
constexpr int64_t quiet = PointerWhereabouts::quietMs;
constexpr int64_t probeSpan = PointerWhereabouts::probeMs;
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

// The second probe of a pointer resting over the hidden clock since 0 ends here.
constexpr int64_t second = quiet + probeSpan + still + probeSpan;

TEST(PointerWhereabouts, TakesAStalePlaceOverTheClockAsGoneOnlyOnceProbesHaveNotSeenIt) {
    const std::vector<Case> cases{
        {"a fresh place holds, over the clock too", {seen(0, over), seen(still - 1, over)}},
        {"stale over the hidden clock: no probe for a while after the last move, then two "
         "probes, then gone until a new place",
         {seen(0, over), seen(still, over), seen(quiet - 1, over), seen(quiet, over, false, true),
          seen(quiet + 20, over), probed(quiet + probeSpan, over),
          seen(quiet + probeSpan + still - 1, over),
          seen(quiet + probeSpan + still, over, false, true), probed(second, over),
          seen(second + 1, over, true), seen(second + 900, over, true),
          seen(second + 901, overElsewhere), seen(second + 902, overElsewhere)}},
        {"a probe that sees the pointer move keeps the clock hidden and waits again",
         {seen(0, over), seen(quiet, over, false, true), probed(quiet + probeSpan, overElsewhere),
          seen(quiet + probeSpan, overElsewhere),
          seen(quiet + probeSpan + quiet - 1, overElsewhere),
          seen(quiet + probeSpan + quiet, overElsewhere, false, true)}},
        {"a move that only the second probe sees starts the wait anew",
         {seen(0, over), seen(quiet, over, false, true), probed(quiet + probeSpan, over),
          seen(quiet + probeSpan + still, over, false, true), probed(second, overElsewhere),
          seen(second + 10, overElsewhere), seen(second + 10 + quiet - 1, overElsewhere),
          seen(second + 10 + quiet, overElsewhere, false, true),
          probed(second + 10 + quiet + probeSpan, overElsewhere),
          seen(second + 10 + quiet + probeSpan + 1, overElsewhere)}},
        {"a probe the server could not answer proves nothing",
         {seen(0, over), seen(quiet, over, false, true), probed(quiet + probeSpan, std::nullopt),
          seen(quiet + 50, over, false, true)}},
        {"a press on the clock come back under a resting pointer: the place holds again, and "
         "the pointer at rest there is only probed again later",
         {seen(0, over), seen(still, over, true, false, true), pressed(still + 10, over),
          seen(still + 11, over), seen(still + 10 + quiet - 1, over),
          seen(still + 10 + quiet, over, false, true)}},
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
