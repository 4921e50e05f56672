// blit_bench: shows the largest body the clock can have in one blit from a DIB section, and
// the same picture with one SetPixelV per pixel, both into a memory DC, and reports the time of
// each and their ratio. A report, not a test.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The largest body: the template's full extent.
constexpr int bodyWidth = 412;
constexpr int bodyHeight = 237;

double seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int main() {
    std::vector<uint32_t> pixels(static_cast<size_t>(bodyWidth) * bodyHeight);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    }
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, bodyWidth, bodyHeight);
    HGDIOBJ oldCanvas = SelectObject(target, canvas);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bodyWidth;
    info.bmiHeader.biHeight = -bodyHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // The blit: the image copied into a DIB section, then one BitBlt, as the clock shows a body.
    constexpr int blitRounds = 200;
    double start = seconds();
    for (int round = 0; round < blitRounds; ++round) {
        void* bits = nullptr;
        HBITMAP body = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ oldBody = SelectObject(source, body);
        BitBlt(target, 0, 0, bodyWidth, bodyHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, oldBody);
        DeleteDC(source);
        DeleteObject(body);
    }
    GdiFlush();
    double blit = (seconds() - start) / blitRounds;

    // One call per pixel.
    constexpr int pixelRounds = 3;
    start = seconds();
    for (int round = 0; round < pixelRounds; ++round) {
        for (int y = 0; y < bodyHeight; ++y) {
            for (int x = 0; x < bodyWidth; ++x) {
                uint32_t c = pixels[static_cast<size_t>(y) * bodyWidth + x];
                SetPixelV(target, x, y, RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF));
            }
        }
    }
    GdiFlush();
    double perPixel = (seconds() - start) / pixelRounds;

    std::printf("body %d x %d pixels\n", bodyWidth, bodyHeight);
    std::printf("one blit from a DIB section: %10.3f ms\n", blit * 1000);
    std::printf("one SetPixelV per pixel:     %10.3f ms\n", perPixel * 1000);
    std::printf("ratio:                       %10.1f x\n", perPixel / blit);

    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    return 0;
}
