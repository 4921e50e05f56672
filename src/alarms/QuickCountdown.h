#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dorvinex {

// A preset of the quick countdown: the message comes periodMs * (left + 1) after the click.
struct CountdownPreset {
    std::string_view item;    // the menu item, q1 .. q10
    std::string_view caption; // the menu caption
    int32_t periodMs;         // Timer2's period
    std::string_view label;   // qtLabel: names the preset in the message
    int32_t left;             // qtLeft: further periods to wait
};

inline constexpr std::array<CountdownPreset, 10> countdownPresets{{
    {"q1", "10 sec", 10000, "10 sec.", 0},
    {"q2", "30 sec", 30000, "30 sec.", 0},
    {"q3", "1 min", 60000, "1 min.", 0},
    {"q4", "3 min", 60000, "3 min.", 2},
    {"q5", "5 min", 60000, "5 min.", 4},
    {"q6", "10 min", 60000, "10 min.", 9},
    {"q7", "15 min", 60000, "15 min.", 14},
    {"q8", "30 min", 60000, "30 min.", 29},
    {"q9", "45 min", 60000, "45 min.", 44},
    {"q10", "1 hour", 60000, "1 hour", 59},
}};

// One period of the countdown has passed: counts qtLeft down and says whether the time is up.
constexpr bool countdownTick(int32_t& qtLeft) {
    if (qtLeft != 0) {
        --qtLeft;
        return false;
    }
    return true;
}

} // namespace dorvinex
