// The clock's own work over the in-memory backend: the 100 ms tick on its common path, a
// minute of ticks with its line refresh and alarm check, and the render that follows a resize.
// The backend costs next to nothing here, so the figures are the handlers' share.

#include "app/Clock.h"
#include "host/fake/FakeBackend.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace dorvinex {
namespace {

struct StartedClock {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "dorvinex-bench-clock-tick";
    FakeBackend fake;
    std::unique_ptr<Clock> clock;

    StartedClock() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        clock = std::make_unique<Clock>(fake, Settings(folder / "dorvinex.ini"));
        fake.advance(1'000); // past the render that follows start-up
    }
    ~StartedClock() {
        clock.reset();
        std::filesystem::remove_all(folder);
    }
};

void idleTick(benchmark::State& state) {
    StartedClock rig;
    // Always the same minute: only the tick's common path runs.
    Moment fixed{2001, 3, 30, 5, 15, 7, 0};
    for (auto _ : state) {
        rig.fake.setLocalTime(fixed);
        rig.fake.advance(100);
    }
}
BENCHMARK(idleTick);

void minuteOfTicks(benchmark::State& state) {
    StartedClock rig;
    for (auto _ : state) {
        rig.fake.advance(60'000);
    }
    state.counters["ticks"] = 600;
}
BENCHMARK(minuteOfTicks)->Unit(benchmark::kMicrosecond);

void renderAfterResize(benchmark::State& state) {
    StartedClock rig;
    bool wide = false;
    for (auto _ : state) {
        // The largest body, 213 x 146, and one row less, so that every round resizes.
        wide = !wide;
        rig.fake.resizeClock(222, wide ? 155 : 154);
        rig.fake.advance(200);
    }
}
BENCHMARK(renderAfterResize)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dorvinex

BENCHMARK_MAIN();
