#pragma once

// The plain value types that the face's maths and the host interface share. A leaf: it
// includes nothing of the program's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvinex {

// A point in logical pixels (1/96 inch).
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle in logical pixels, right and bottom edges excluded.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline bool contains(Rect area, Point p) {
    return area.left <= p.x && p.x < area.right && area.top <= p.y && p.y < area.bottom;
}

// The size of a text label in logical pixels, as the host measures it for its caption.
struct LabelSize {
    double width = 0;
    double height = 0;
};

// A local date and time as the host reports it.
struct Moment {
    int year = 2000;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int weekday = 6;     // 0 = Sunday .. 6 = Saturday
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int millisecond = 0; // 0..999
};

// The locale's separators that "/" and ":" in a pattern stand for.
struct DateTimeSeparators {
    std::string date = "/";
    std::string time = ":";
};

// A colour as every host surface takes it: one 32-bit value 0x00RRGGBB. This is the pixel
// layout of the body image, of a 32-bit top-down DIB and of QImage::Format_RGB32, so an image
// of these goes to the screen without conversion.
struct Colour {
    uint32_t value = 0;

    static constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue) {
        return {static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue};
    }
    // From the settings' packed form, red + green * 256 + blue * 65536; bits above the three
    // bytes are dropped.
    static constexpr Colour fromPacked(int32_t packed) {
        auto p = static_cast<uint32_t>(packed);
        return rgb(static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                   static_cast<uint8_t>(p >> 16));
    }
    constexpr int32_t packed() const { return red() + green() * 256 + blue() * 65536; }
    constexpr uint8_t red() const { return static_cast<uint8_t>(value >> 16); }
    constexpr uint8_t green() const { return static_cast<uint8_t>(value >> 8); }
    constexpr uint8_t blue() const { return static_cast<uint8_t>(value); }
    friend bool operator==(const Colour&, const Colour&) = default;
};
static_assert(sizeof(Colour) == 4, "an image of colours is an array of 32-bit pixels");

// A top-down image of colours, row-major, width * height, at a device scale factor: a body of
// w x h logical pixels is deviceExtent(w, scale) x deviceExtent(h, scale) pixels here.
struct BodyImage {
    int width = 0;
    int height = 0;
    double scale = 1;
    std::vector<Colour> pixels;

    Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A logical extent in device pixels at a scale factor (1.25, 1.5, 2 ...), rounded to the
// nearest pixel, as MulDiv and Qt's device pixel ratio both round.
constexpr int32_t deviceExtent(int32_t logical, double scale) {
    double device = static_cast<double>(logical) * scale;
    return static_cast<int32_t>(device < 0 ? device - 0.5 : device + 0.5);
}

} // namespace dorvinex
