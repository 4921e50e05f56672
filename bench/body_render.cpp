// The body render against two yardsticks at the same pixel count: one indirect call per pixel,
// as a host's per-pixel drawing call would make, and a bare memcpy of the image's bytes.

#include "PixelSink.h"
#include "face/BodyRenderer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dorvinex {
namespace {

constexpr Rgb defaultBody{79, 79, 79};
constexpr Rgb defaultBack{247, 160, 2};

const BodyMap& skin() {
    static const BodyMap map = parseBodyMap();
    return map;
}

void countPixels(benchmark::State& state, int sx, int sy) {
    const double pixels = double(sx + 1) * (sy + 1);
    state.counters["pixels"] = pixels;
    state.counters["per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void renderBody(benchmark::State& state) {
    const int sx = static_cast<int>(state.range(0));
    const int sy = static_cast<int>(state.range(1));
    BodyImage image;
    for (auto _ : state) {
        dorvinex::renderBody(skin(), sx, sy, defaultBody, defaultBack, image);
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, sx, sy);
}

// Only the calls: the colours come ready from a rendered image, in the host loop's order.
void perPixelCall(benchmark::State& state) {
    const int sx = static_cast<int>(state.range(0));
    const int sy = static_cast<int>(state.range(1));
    BodyImage image;
    dorvinex::renderBody(skin(), sx, sy, defaultBody, defaultBack, image);
    const std::unique_ptr<PixelSink> sink = makeImageSink(sx + 1, sy + 1);
    for (auto _ : state) {
        for (int x = 0; x <= sx; ++x) {
            for (int y = 0; y <= sy; ++y) {
                sink->setPixel(x, y, image.at(x, y).value);
            }
        }
        benchmark::ClobberMemory();
    }
    countPixels(state, sx, sy);
}

void copyImage(benchmark::State& state) {
    const int sx = static_cast<int>(state.range(0));
    const int sy = static_cast<int>(state.range(1));
    const size_t count = static_cast<size_t>(sx + 1) * (sy + 1);
    std::vector<uint32_t> from(count, 0x4F4F4F);
    std::vector<uint32_t> to(count);
    for (auto _ : state) {
        benchmark::DoNotOptimize(from.data());
        std::memcpy(to.data(), from.data(), count * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, sx, sy);
}

// The default body and the largest one the size limits admit.
void bodySizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sx", "sy"})->Args({126, 52})->Args({213, 146});
}

BENCHMARK(renderBody)->Apply(bodySizes);
BENCHMARK(perPixelCall)->Apply(bodySizes);
BENCHMARK(copyImage)->Apply(bodySizes);

} // namespace
} // namespace dorvinex

BENCHMARK_MAIN();
