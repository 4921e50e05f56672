#pragma once

#include <cstdint>
#include <memory>

namespace dorvinex {

// A surface drawn one pixel at a time, as through a host's per-pixel drawing call.
class PixelSink {
public:
    virtual ~PixelSink() = default;
    virtual void setPixel(int x, int y, uint32_t colour) = 0;
};

// Defined in its own translation unit, so that callers see only the interface and every
// setPixel stays an indirect call.
std::unique_ptr<PixelSink> makeImageSink(int width, int height);

} // namespace dorvinex
