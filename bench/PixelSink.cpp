/*
 * Backs the per-pixel interface with an in-memory image, stored row after row.
 */
#include "PixelSink.h"

#include <vector>

namespace dorvinex {

namespace {

class ImageSink final : public PixelSink {
public:
    ImageSink(int width, int height) : stride(width), pixels(static_cast<size_t>(width) * height) {}
    void setPixel(int x, int y, uint32_t colour) override {
        // Callers must keep x and y inside the image; at width 10, (3, 2) lands at index 23.
        pixels[static_cast<size_t>(y) * stride + x] = colour;
    }

private:
    int stride;
    std::vector<uint32_t> pixels;
};

} // namespace

std::unique_ptr<PixelSink> makeImageSink(int width, int height) {
    return std::make_unique<ImageSink>(width, height);
}

} // namespace dorvinex
