// What a settings call costs: a read parses the file unless the last parse still stands for it,
// and a write rewrites it. The start-up of the clock makes about sixty reads; with a large
// hand-edited file that is where the cost shows.

#include "backends/fake/FakeBackend.h"
#include "clock/Clock.h"
#include "settings/IniDocument.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace dorvinex;

// A file as the program leaves it, padded with lines it does not know.
std::string settingsFile(int unknownLines) {
    std::string file = "[wx]\nwx=50\n[wy]\nwy=50\n[sx]\nsx=126\n[sy]\nsy=52\n"
                       "[Body color]\nred=79\ngreen=79\nblue=79\n"
                       "[moji color]\nred=0\ngreen=0\nblue=0\n"
                       "[Back color]\nred=247\ngreen=160\nblue=2\n[no frame]\nnf=0\n"
                       "[timer]\ncc1=0\ncc2=0\ncc3=0\ncc4=0\nct1=0\nct2=7\nct3=12\nct4=15\n"
                       "cm1=0\ncm2=0\ncm3=0\ncm4=0\n"
                       "[font size]\nup=9\ndown=16\n[font]\nup=ms p\xE3\x82\xB4\xE3\x82\xB7"
                       "\xE3\x83\x83\xE3\x82\xAF\ndown=times new roman\n"
                       "[text]\nup=yy/mm/dd(aaa)\ndown= am/pm h:mm\n[font ita]\nup=0\ndown=1\n";
    for (int i = 0; i < unknownLines; ++i) {
        file += "[other" + std::to_string(i) + "]\nkey=unknown line kept byte for byte\n";
    }
    return file;
}

class SettingsFile {
public:
    explicit SettingsFile(int unknownLines)
        : folder(std::filesystem::temp_directory_path() / "dorvinex-bench"),
          settings(folder / "dorvinex.ini") {
        std::filesystem::create_directories(folder);
        std::ofstream(settings.path(), std::ios::binary) << settingsFile(unknownLines);
    }
    ~SettingsFile() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    Settings settings;
};

void BM_ParseDocument(benchmark::State& state) {
    std::string bytes = settingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniDocument document(bytes, {});
        benchmark::DoNotOptimize(document.value("font ita", "down"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseDocument)->Arg(0)->Arg(1000);

void BM_Rini(benchmark::State& state) {
    SettingsFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.settings.rini("font ita", "down", 1));
    }
}
BENCHMARK(BM_Rini)->Arg(0)->Arg(1000);

void BM_Wini(benchmark::State& state) {
    SettingsFile file(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        file.settings.wini("wx", "wx", std::to_string(++value % 1000));
    }
}
BENCHMARK(BM_Wini)->Arg(0)->Arg(1000);

// The whole start-up of the clock over the in-memory backend, with a settings file of about
// 2 MB that was edited by hand an hour ago.
void BM_StartUpWith2MBFile(benchmark::State& state) {
    SettingsFile file(41000);
    std::filesystem::last_write_time(file.settings.path(),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    state.counters["MB"] =
        static_cast<double>(std::filesystem::file_size(file.settings.path())) / 1e6;
    for (auto _ : state) {
        FakeBackend fake;
        Clock clock(fake, file.settings);
    }
}
BENCHMARK(BM_StartUpWith2MBFile)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
