// The Windows program: builds the backend and the settings store, hands both to the clock,
// whose construction runs its start-up, and runs the event loop until exit ends it. A start
// that finds a clock running in the session brings that one into view and ends.
#include "backends/win32/Win32Backend.h"
#include "clock/Clock.h"
#include "settings/win32/SettingsLocation.h"

#include <windows.h>

namespace {

// The manifest asks for per-monitor awareness; where it has set it, the process keeps it: a
// second setting would only fail.
// WORKAROUND: Wine 8.0 ignores the manifest's entry: the awareness is asked for here, the best
// that system knows (per-monitor v2, then per-monitor, then the whole system's).
void becomeDpiAware() {
    if (GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) !=
        DPI_AWARENESS_UNAWARE) {
        return;
    }
    if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE ||
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) != FALSE) {
        return;
    }
    SetProcessDPIAware();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    becomeDpiAware();
    dorvinex::win32::Win32Backend backend;
    if (!backend.started()) {
        return dorvinex::win32::Win32Backend::failureExitCode;
    }
    if (!backend.claimSession()) {
        return 0;
    }
    dorvinex::Clock clock(backend, dorvinex::writableProgramSettings());
    return backend.run();
}
