#include "clock/Taa.h"

#include "alarms/AlarmCheck.h"

namespace dorvinex {

void taa(TimerSetting& f3, Forms& forms, int hour, int minute) {
    for (int n = 0; n < 4; ++n) {
        // A clear ON box leaves its alarm out without its boxes being read.
        AlarmBoxes alarm{f3.Check1(n).value(), {}, {}};
        if (alarm.on != 1) {
            continue;
        }
        // Time goes on while an earlier alarm's box is open. Once the minute has passed, its
        // alarms are over, and the later minute's own check fires the alarms that are due
        // then, so that none of them comes twice.
        Moment now = forms.backend().localTime();
        if (now.hour != hour || now.minute != minute) {
            return;
        }
        alarm.minute = f3.Text2(n).text();
        alarm.hour = f3.Text1(n).text();
        if (alarmDue(alarm, now.hour, now.minute)) {
            forms.messageBox(alarmText(n + 1, alarm.hour, now.minute), alarmTitle, alertBox);
            if (forms.ended()) {
                return; // "exit" while the box was open
            }
        }
    }
}

} // namespace dorvinex
