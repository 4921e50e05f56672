#include "alarms/AlarmCheck.h"

#include "face/DateTimeFormat.h"
#include "numbers/BoxNumbers.h"

namespace dorvinex {

bool alarmDue(const AlarmBoxes& alarm, int hour, int minute) {
    if (alarm.on != 1) {
        return false;
    }
    std::optional<double> minuteNumber = numberIn(alarm.minute);
    std::optional<double> hourNumber = numberIn(alarm.hour);
    return minuteNumber && hourNumber && *minuteNumber == minute && *hourNumber == hour;
}

std::string alarmText(int number, std::string_view hourText, int minute) {
    return "Get on " + std::string(hourText) + ":" + formatNumber(minute, "00") + " by Timer " +
           std::to_string(number);
}

} // namespace dorvinex
