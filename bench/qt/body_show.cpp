// Showing the largest body on the Qt raster engine, the engine behind a window's backing
// store: the whole image drawn once, as the backend does, against one QPainter::drawPoint per
// pixel, the per-pixel call it replaces.

#include "backends/qt/BodyPicture.h"
#include "face/BodyRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace dorvinex::qt {
namespace {

// The largest body the size limits let through: 3200 by 2200 twips.
constexpr int largestSx = 212;
constexpr int largestSy = 145;

const BodyImage& largestBody() {
    static const BodyImage image = [] {
        static const BodyMap map = parseBodyMap();
        BodyImage out;
        renderBody(map, largestSx, largestSy, {79, 79, 79}, {247, 160, 2}, out);
        return out;
    }();
    return image;
}

QImage& surface() {
    static QImage target(largestSx + 9, largestSy + 9, QImage::Format_RGB32);
    return target;
}

void showWholeImage(benchmark::State& state) {
    const BodyImage& body = largestBody();
    for (auto _ : state) {
        QPainter painter(&surface());
        painter.drawImage(4, 4, bodyPicture(body));
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(showWholeImage)->Unit(benchmark::kMicrosecond);

void drawPointPerPixel(benchmark::State& state) {
    const BodyImage& body = largestBody();
    for (auto _ : state) {
        QPainter painter(&surface());
        for (int y = 0; y < body.height; ++y) {
            for (int x = 0; x < body.width; ++x) {
                painter.setPen(QColor::fromRgb(body.at(x, y).value));
                painter.drawPoint(4 + x, 4 + y);
            }
        }
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawPointPerPixel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dorvinex::qt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
