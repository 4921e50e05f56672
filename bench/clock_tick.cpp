// The clock's own work, over a backend that does nothing: the 100 ms tick on its common path,
// a minute of ticks with its line refresh and alarm check, and the render that follows a
// resize. Every backend call returns at once with a fixed answer, so the figures are the
// clock's share alone (its handlers, the forms layer, the renderer); a real host adds its own.

#include "NullBackend.h"
#include "base/Check.h"
#include "clock/Clock.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace dorvinex {
namespace {

constexpr int32_t tickPeriodMs = 100;

struct StartedClock {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "dorvinex-bench-clock-tick";
    NullBackend host;
    std::unique_ptr<Clock> clock;

    StartedClock() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        clock = std::make_unique<Clock>(host, Settings(folder / "dorvinex.ini"));
        tick(); // past the render that follows start-up
    }
    ~StartedClock() {
        clock.reset();
        std::filesystem::remove_all(folder);
    }

    // Fires Timer1, the only timer running at this period.
    void tick() {
        auto running = std::find_if(host.runningTimers.begin(), host.runningTimers.end(),
                                    [](const auto& timer) { return timer.second == tickPeriodMs; });
        STOP_IF(running == host.runningTimers.end()); // the clock's tick is not running
        host.events->timerFired(running->first);
    }
};

void idleTick(benchmark::State& state) {
    StartedClock rig;
    // Always the same minute: only the tick's common path runs.
    for (auto _ : state) {
        rig.tick();
    }
    state.SetLabel("clock's own share, do-nothing backend");
}
BENCHMARK(idleTick);

void minuteOfTicks(benchmark::State& state) {
    StartedClock rig;
    for (auto _ : state) {
        // A new minute at the first of 600 ticks: the lines are refreshed and alarms checked.
        ++rig.host.now.minute %= 60;
        for (int i = 0; i < 600; ++i) {
            rig.tick();
        }
    }
    state.counters["ticks"] = 600;
    state.SetLabel("clock's own share, do-nothing backend");
}
BENCHMARK(minuteOfTicks)->Unit(benchmark::kMicrosecond);

void renderAfterResize(benchmark::State& state) {
    StartedClock rig;
    bool wide = false;
    for (auto _ : state) {
        // The largest body, 213 x 146, and one row less, so that every round resizes; the
        // second tick after the resize finds the size settled and renders.
        wide = !wide;
        rig.host.geometry.width = 213 + windowPadding;
        rig.host.geometry.height = (wide ? 146 : 145) + windowPadding;
        rig.host.events->clockResizedByUser();
        rig.tick();
        rig.tick();
    }
    state.SetLabel("clock's own share, do-nothing backend");
}
BENCHMARK(renderAfterResize)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dorvinex

BENCHMARK_MAIN();
