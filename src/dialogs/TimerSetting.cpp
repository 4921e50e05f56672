#include "dialogs/TimerSetting.h"

#include "dialogs/Layouts.h"
#include "numbers/Rounding.h"
#include "settings/SettingsKeys.h"

#include <string>

namespace dorvinex {

TimerSetting::TimerSetting(Forms& forms, const Settings& store)
    : settings(store), form(forms, timerSettingLayout()) {
    form.onLoad = [this] { load(); };
    form.button(timerOkButton).onClick = [this] { ok(); };
    form.button(timerCancelButton).onClick = [this] { cancel(); };
}

CheckBox& TimerSetting::Check1(int alarm) {
    return form.checkBox("Check1", alarm);
}

TextBox& TimerSetting::Text1(int alarm) {
    return form.textBox("Text1", alarm);
}

TextBox& TimerSetting::Text2(int alarm) {
    return form.textBox("Text2", alarm);
}

void TimerSetting::load() {
    for (int n = 0; n < 4; ++n) {
        Check1(n).setValue(clampedTo16(readInDialog(settings, keys::alarmOn[n])));
    }
    for (int n = 0; n < 4; ++n) {
        Text1(n).setText(std::to_string(readInDialog(settings, keys::alarmHour[n])));
    }
    for (int n = 0; n < 4; ++n) {
        Text2(n).setText(std::to_string(readInDialog(settings, keys::alarmMinute[n])));
    }
}

void TimerSetting::open() {
    // The first read brings the dialog back if its close box destroyed it.
    for (int n = 0; n < 4; ++n) {
        timerSnap.on[static_cast<size_t>(n)] = Check1(n).value();
    }
    // A box that holds no whole number keeps its text in the snapshot.
    for (int n = 0; n < 4; ++n) {
        timerSnap.hours[static_cast<size_t>(n)] = snapshotOf(Text1(n).text());
    }
    for (int n = 0; n < 4; ++n) {
        timerSnap.minutes[static_cast<size_t>(n)] = snapshotOf(Text2(n).text());
    }
    form.show();
}

void TimerSetting::ok() {
    for (int n = 0; n < 4; ++n) {
        store(settings, keys::alarmOn[n], std::to_string(Check1(n).value()));
    }
    for (int n = 0; n < 4; ++n) {
        store(settings, keys::alarmHour[n], Text1(n).text());
    }
    for (int n = 0; n < 4; ++n) {
        store(settings, keys::alarmMinute[n], Text2(n).text());
    }
    form.hide();
}

void TimerSetting::cancel() {
    for (int n = 0; n < 4; ++n) {
        Check1(n).setValue(timerSnap.on[static_cast<size_t>(n)]);
    }
    for (int n = 0; n < 4; ++n) {
        Text1(n).setText(timerSnap.hours[static_cast<size_t>(n)].restored());
    }
    for (int n = 0; n < 4; ++n) {
        Text2(n).setText(timerSnap.minutes[static_cast<size_t>(n)].restored());
    }
    form.hide();
}

} // namespace dorvinex
