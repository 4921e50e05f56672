#include "backends/win32/Timers.h"

#include "settings/win32/SystemFunction.h"

#include <chrono>

namespace dorvinex::win32 {
namespace {

// Timer ids on the service window: the forms layer's ids moved up, as SetTimer's 0 is no id.
constexpr UINT_PTR timerBase = 1000;

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Windows 8 and later may put off a window timer to wake the processor less often, unless it
// is told not to; Windows 7 has no such call and never does.
UINT_PTR setUncoalescedTimer(HWND window, UINT_PTR id, UINT ms) {
    using SetCoalescableTimerCall = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
    static const auto setCoalescable =
        systemFunction<SetCoalescableTimerCall>(L"user32.dll", "SetCoalescableTimer");
    if (setCoalescable != nullptr) {
        return setCoalescable(window, id, ms, nullptr, TIMERV_NO_COALESCING);
    }
    return SetTimer(window, id, ms, nullptr);
}

} // namespace

bool Timers::start(TimerId id, int32_t periodMs, TimerPrecision precision) {
    if (precision == TimerPrecision::coarse) {
        precise.erase(id);
        return arm(id, periodMs, false);
    }
    precise.insert_or_assign(id, TimerSchedule(steadyMs(), periodMs));
    return arm(id, periodMs, true);
}

void Timers::stop(TimerId id) {
    precise.erase(id);
    KillTimer(owner, timerBase + static_cast<UINT_PTR>(id));
}

bool Timers::owns(WPARAM wParam) {
    return wParam >= timerBase;
}

std::optional<TimerId> Timers::woke(WPARAM wParam) {
    auto id = static_cast<TimerId>(wParam - timerBase);
    auto found = precise.find(id);
    if (found == precise.end()) {
        return id;
    }
    int64_t now = steadyMs();
    bool due = found->second.wake(now);
    // Armed again before the handler runs, which may stop or restart the timer itself.
    arm(id, found->second.waitMs(now), true);
    if (!due) {
        return std::nullopt;
    }
    return id;
}

bool Timers::arm(TimerId id, int64_t waitMs, bool uncoalesced) {
    UINT_PTR name = timerBase + static_cast<UINT_PTR>(id);
    auto ms = static_cast<UINT>(waitMs);
    return (uncoalesced ? setUncoalescedTimer(owner, name, ms)
                        : SetTimer(owner, name, ms, nullptr)) != 0;
}

} // namespace dorvinex::win32
