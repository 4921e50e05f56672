// What a settings call costs: a read parses the file unless the last parse still stands for it,
// and a write rewrites it. The start-up of the clock makes about sixty reads and a few writes;
// with a large hand-edited file that is where the cost shows, in time and in memory.
//
// Memory is reported beside the time, from the process's own figures (Linux): resident_MB, what
// a clock over the file keeps resident beyond what the process held before, and peak_MB, the
// most it held on the way. Each is measured once, outside the timed runs; for a clean peak run
// one benchmark at a time (--benchmark_filter).

#include "backends/fake/FakeBackend.h"
#include "clock/Clock.h"
#include "settings/IniDocument.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace dorvinex;

// A file as the program leaves it.
const std::string programsLines =
    "[wx]\nwx=50\n[wy]\nwy=50\n[sx]\nsx=126\n[sy]\nsy=52\n"
    "[Body color]\nred=79\ngreen=79\nblue=79\n"
    "[moji color]\nred=0\ngreen=0\nblue=0\n"
    "[Back color]\nred=247\ngreen=160\nblue=2\n[no frame]\nnf=0\n"
    "[timer]\ncc1=0\ncc2=0\ncc3=0\ncc4=0\nct1=0\nct2=7\nct3=12\nct4=15\n"
    "cm1=0\ncm2=0\ncm3=0\ncm4=0\n"
    "[font size]\nup=9\ndown=16\n[font]\nup=ms p\xE3\x82\xB4\xE3\x82\xB7"
    "\xE3\x83\x83\xE3\x82\xAF\ndown=times new roman\n"
    "[text]\nup=yy/mm/dd(aaa)\ndown= am/pm h:mm\n[font ita]\nup=0\ndown=1\n";

std::string unknownSection(int i) {
    return "[other" + std::to_string(i) + "]\nkey=unknown line kept byte for byte\n";
}

// The program's lines, padded with lines it does not know, in memory.
std::string settingsFile(int unknownSections) {
    std::string file = programsLines;
    for (int i = 0; i < unknownSections; ++i) {
        file += unknownSection(i);
    }
    return file;
}

// The sizes the benchmarks take, in bytes: a file the program wrote, and hand-edited ones of 2
// and 20 MiB.
constexpr int64_t small = 0;
constexpr int64_t twoMiB = int64_t{2} << 20;
constexpr int64_t twentyMiB = int64_t{20} << 20;

// How long ago a settings file changed: a moment ago, as when the clock starts right after an
// edit by hand (or a write of its own), or long enough for its times to tell any next change.
enum class Changed { justNow, anHourAgo };

// A settings file of about the given size, written a piece at a time (so that making it costs
// the benchmark's process no memory).
class SettingsFile {
public:
    SettingsFile(int64_t bytes, Changed changed)
        : folder(std::filesystem::temp_directory_path() / "dorvinex-bench"),
          path(folder / "dorvinex.ini") {
        std::filesystem::create_directories(folder);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << programsLines;
        int64_t size = static_cast<int64_t>(programsLines.size());
        for (int i = 0; size < bytes; ++i) {
            std::string lines = unknownSection(i);
            out << lines;
            size += static_cast<int64_t>(lines.size());
        }
        out.close();
        if (changed == Changed::anHourAgo) {
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(1));
            // No program can set the change time back, so the file has to age.
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        }
    }
    ~SettingsFile() { std::filesystem::remove_all(folder); }
    double megabytes() const {
        return static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    }

    std::filesystem::path folder;
    std::filesystem::path path;
};

// A figure of /proc/self/status in MiB ("VmRSS:", "VmHWM:"), or nothing off Linux.
std::optional<double> statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return std::stod(line.substr(field.size())) / 1024;
        }
    }
    return std::nullopt;
}

// Measures what work keeps resident, and what it needed at most, beyond what the process holds
// before it, into the benchmark's counters.
template <typename Work>
void countMemory(benchmark::State& state, Work work) {
    // Memory that earlier runs freed goes back to the system first, so that what the work takes
    // shows even where it reuses that memory. Writing 5 to clear_refs sets the peak back to what
    // the process holds now.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";
    std::optional<double> before = statusMegabytes("VmRSS:");
    std::optional<double> kept;
    work([&] { kept = statusMegabytes("VmRSS:"); });
    std::optional<double> peak = statusMegabytes("VmHWM:");
    if (before && kept && peak) {
        state.counters["resident_MB"] = *kept - *before;
        state.counters["peak_MB"] = *peak - *before;
    }
}

void BM_ParseDocument(benchmark::State& state) {
    std::string bytes = settingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniDocument document(bytes, {});
        benchmark::DoNotOptimize(document.value("font ita", "down"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseDocument)->Arg(0)->Arg(1000);

// A read of a file edited long ago.
void BM_Rini(benchmark::State& state) {
    SettingsFile file(state.range(0), Changed::anHourAgo);
    Settings settings(file.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.rini("font ita", "down", 1));
    }
}
BENCHMARK(BM_Rini)->Arg(small)->Arg(twoMiB);

// A read right after a write of the same store: the file changed just now.
void BM_RiniAfterWini(benchmark::State& state) {
    SettingsFile file(state.range(0), Changed::anHourAgo);
    Settings settings(file.path);
    settings.wini("wx", "wx", "51");
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.rini("font ita", "down", 1));
    }
}
BENCHMARK(BM_RiniAfterWini)->Arg(small)->Arg(twoMiB);

// One write, as a drag's end makes (memory: from a store that has read nothing yet).
void BM_Wini(benchmark::State& state) {
    SettingsFile file(state.range(0), Changed::anHourAgo);
    state.counters["file_MB"] = file.megabytes();
    countMemory(state, [&](auto measure) {
        Settings fresh(file.path);
        fresh.wini("wx", "wx", "1");
        measure();
    });
    Settings settings(file.path);
    int value = 0;
    for (auto _ : state) {
        settings.wini("wx", "wx", std::to_string(++value % 1000));
    }
}
BENCHMARK(BM_Wini)->Arg(small)->Arg(twoMiB)->Arg(twentyMiB)->Unit(benchmark::kMillisecond);

// The writes of Font Setting's OK: 17 values. Gathered (as the clock makes them, one replace
// of the file at the end of the click's handling) against one replace each (range 0 and 1).
void BM_FontSettingOK(benchmark::State& state) {
    SettingsFile file(small, Changed::anHourAgo);
    const bool gathered = state.range(0) == 1;
    const char* keys[] = {"up", "down"};
    int round = 0;
    for (auto _ : state) {
        Settings settings(file.path);
        if (gathered) {
            settings.gatherWrites();
        }
        std::string value = std::to_string(++round % 100);
        for (const char* colour : {"Back color", "moji color"}) {
            for (const char* part : {"red", "green", "blue"}) {
                settings.wini(colour, part, value);
            }
        }
        for (const char* line : keys) {
            for (const char* section : {"font size", "font", "text", "font ita"}) {
                settings.wini(section, line, value);
            }
        }
        settings.wini("no frame", "nf", value);
        settings.wini("sx", "sx", value);
        settings.wini("sy", "sy", value);
        settings.flush();
    }
    state.SetLabel(gathered ? "one replace" : "a replace each");
}
BENCHMARK(BM_FontSettingOK)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole start-up of the clock over the in-memory backend, from a store that has read
// nothing yet, as at the program's start, right after the file was edited.
void BM_StartUp(benchmark::State& state) {
    SettingsFile file(state.range(0), Changed::justNow);
    state.counters["file_MB"] = file.megabytes();
    countMemory(state, [&](auto measure) {
        FakeBackend fake;
        Clock clock(fake, Settings(file.path));
        measure();
    });
    for (auto _ : state) {
        FakeBackend fake;
        Clock clock(fake, Settings(file.path));
    }
}
BENCHMARK(BM_StartUp)
    ->Arg(small)
    ->Arg(twoMiB)
    ->Arg(twentyMiB)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

} // namespace

BENCHMARK_MAIN();
