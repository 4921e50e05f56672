// The body render against a memcpy of the image's bytes, the copy a host makes of the image it
// is shown. Each round times one render and then one such copy, so that both run on the same
// machine at the same moment; the reported time is the render's, and vs_memcpy is the ratio of
// the two totals.
//
// keptTables: the render that follows a change of colour, at a size already rendered, so that
// the samples of the size are kept and only the tint is made anew. newSize: the render that
// follows a resize, sampling the template afresh every round.

#include "face/BodyRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace dorvinex {
namespace {

constexpr Rgb defaultBody{79, 79, 79};
constexpr Rgb otherBody{200, 50, 120};
constexpr Rgb defaultBack{247, 160, 2};

const BodyMap& skin() {
    static const BodyMap map = parseBodyMap();
    return map;
}

struct BodySize {
    int sx;
    int sy;
    double scale;
};

BodySize sizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<double>(state.range(2)) / 100};
}

void againstMemcpy(benchmark::State& state, const std::function<void(BodyImage&)>& render) {
    using Clock = std::chrono::steady_clock;
    BodyImage image;
    render(image);
    std::vector<Colour> copy;
    double renderSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        render(image);
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
        const Clock::time_point rendered = Clock::now();
        copy.resize(image.pixels.size()); // allocates in the first rounds only
        const Clock::time_point copying = Clock::now();
        std::memcpy(copy.data(), image.pixels.data(), image.pixels.size() * sizeof(Colour));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        const double renderTime = std::chrono::duration<double>(rendered - start).count();
        state.SetIterationTime(renderTime);
        renderSeconds += renderTime;
        copySeconds += std::chrono::duration<double>(copied - copying).count();
    }
    const double pixels = static_cast<double>(image.pixels.size());
    state.counters["pixels"] = pixels;
    state.counters["per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["memcpy_per_pixel"] =
        copySeconds / static_cast<double>(state.iterations()) / pixels * 1e9;
    state.counters["vs_memcpy"] = copySeconds > 0 ? renderSeconds / copySeconds : 0;
}

void keptTables(benchmark::State& state) {
    const BodySize size = sizeOf(state);
    BodyRenderer renderer(skin());
    bool other = false;
    againstMemcpy(state, [&](BodyImage& image) {
        other = !other;
        renderer.render(size.sx, size.sy, other ? otherBody : defaultBody, defaultBack, image,
                        size.scale);
    });
}

void newSize(benchmark::State& state) {
    const BodySize size = sizeOf(state);
    BodyRenderer renderer(skin());
    bool shorter = false;
    againstMemcpy(state, [&](BodyImage& image) {
        // One row less every other round, so that every round is a new size.
        shorter = !shorter;
        renderer.render(size.sx, size.sy - (shorter ? 1 : 0), defaultBody, defaultBack, image,
                        size.scale);
    });
}

// The default body, and the largest one the size limits admit at 1 and 2 device pixels per
// logical pixel; the scale is given in hundredths.
void bodySizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sx", "sy", "scale%"})
        ->Args({126, 52, 100})
        ->Args({213, 146, 100})
        ->Args({213, 146, 200})
        ->UseManualTime();
}

BENCHMARK(keptTables)->Apply(bodySizes);
BENCHMARK(newSize)->Apply(bodySizes);

} // namespace
} // namespace dorvinex

BENCHMARK_MAIN();
