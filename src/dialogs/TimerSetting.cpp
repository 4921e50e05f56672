#include "dialogs/TimerSetting.h"

#include "dialogs/Layouts.h"
#include "numbers/Rounding.h"

#include <string>

namespace dorvinex {

namespace {

std::string key(const char* stem, int alarm) {
    return stem + std::to_string(alarm + 1);
}

constexpr int32_t defaultHours[4] = {0, 7, 12, 15};

} // namespace

TimerSetting::TimerSetting(Forms& forms, const Settings& store)
    : settings(store), form(forms, timerSettingLayout()) {
    form.onLoad = [this] { load(); };
    form.button("Command1").onClick = [this] { ok(); };
    form.button("Command2").onClick = [this] { cancel(); };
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
        Check1(n).setValue(clampedTo16(settings.rini("timer", key("cc", n), 0)));
    }
    for (int n = 0; n < 4; ++n) {
        Text1(n).setText(std::to_string(settings.rini("timer", key("ct", n), defaultHours[n])));
    }
    for (int n = 0; n < 4; ++n) {
        Text2(n).setText(std::to_string(settings.rini("timer", key("cm", n), 0)));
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
        settings.wini("timer", key("cc", n), std::to_string(Check1(n).value()));
    }
    for (int n = 0; n < 4; ++n) {
        settings.wini("timer", key("ct", n), Text1(n).text());
    }
    for (int n = 0; n < 4; ++n) {
        settings.wini("timer", key("cm", n), Text2(n).text());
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
