#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorvinex {

// One alarm as its three boxes of the Timer Setting dialog hold it.
struct AlarmBoxes {
    int16_t on = 0; // the ON box: only 1 (ticked) takes part
    std::string hour;
    std::string minute;
};

// Whether a ticked alarm is due at this local hour and minute: both boxes hold numbers equal
// to them (7, 07 and 7.0 all match 7 o'clock). A box that is empty or not a number never
// matches.
bool alarmDue(const AlarmBoxes& alarm, int hour, int minute);

// The alarm's message: "Get on ", the hour box as typed, ":", the minute in two digits,
// " by Timer " and the alarm's number.
std::string alarmText(int number, std::string_view hourText, int minute);

// The alarm and countdown message boxes' title.
inline constexpr std::string_view alarmTitle = "velmo torrik Timer";

} // namespace dorvinex
