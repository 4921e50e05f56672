// The Windows program: builds the backend and the settings store, hands both to the clock,
// whose construction runs its start-up, and runs the event loop until exit ends the process.
// A start that finds a clock running in the session brings that one into view and ends.
#include "backends/win32/Win32Backend.h"
#include "clock/Clock.h"
#include "settings/win32/SettingsLocation.h"

#include <windows.h>

namespace {

// The manifest asks for per-monitor awareness; a system that ignores the manifest's entry
// (Wine among them) gets it asked for here, the best that system knows.
void becomeDpiAware() {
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
    if (!backend.claimSession()) {
        return 0;
    }
    dorvinex::Clock clock(backend, dorvinex::writableProgramSettings());
    return backend.run();
}
