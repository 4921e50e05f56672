#pragma once

#include "face/SkinTemplate.h"
#include "face/Values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorvinex {

// A colour triple as stored in the settings: channels meant to hold 0..255.
struct Rgb {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The host's packed colour: red + green * 256 + blue * 65536. A channel outside 0..255 (only a
// hand-edited settings file holds one) is limited to that range first, so it never spills into
// its neighbour and the sum never overflows.
constexpr int32_t packColour(Rgb c) {
    auto channel = [](int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return channel(c.r) + channel(c.g) * 256 + channel(c.b) * 65536;
}

// Renders the template stretched to a body of (sx + 1) x (sy + 1) pixels: relief tinted with the
// body colour, face cells in the back colour. sx and sy must be above 0; the map's cells hold
// 0..255, as parseBodyMap gives them.
//
// Channels outside 0..255 (only a hand-edited settings file holds them): a body channel takes
// part in the tint v + channel - 128 as it is, without overflow, and the sum is then limited to
// 0..255; each face channel is limited to 0..255 on its own, so none spills into its neighbour.
//
// At a device scale factor the image is deviceExtent(sx + 1, scale) x deviceExtent(sy + 1,
// scale) pixels, sampled from the template by the same rule as a body of that many pixels, so
// that a host shows it crisp, pixel for pixel.
void renderBody(const BodyMap& map, int sx, int sy, Rgb body, Rgb back, BodyImage& out,
                double scale = 1);

// Renders bodies from one template exactly as renderBody does, keeping between calls what the
// last size and the last colours need: the template value of every body pixel, sampled once per
// size, and the 256 colours of the template values, tinted once per pair of colours. A render
// then only looks each pixel's colour up. The map must outlive the renderer and stay unchanged.
class BodyRenderer {
public:
    explicit BodyRenderer(const BodyMap& skin);

    void render(int sx, int sy, Rgb body, Rgb back, BodyImage& out, double scale = 1);

private:
    // A stretch of the image in pixel order: one colour throughout, or a colour per pixel.
    struct Span {
        uint32_t length = 0;
        bool run = false;
    };

    void sample(int width, int height);
    void cutIntoSpans();
    void tint(Rgb body, Rgb back);

    const BodyMap* map;
    // The image size in pixels the samples are for; 0 until the first render.
    int sampledWidth = 0;
    int sampledHeight = 0;
    std::vector<uint8_t> values; // the template value of each pixel, row by row
    std::vector<Span> spans;     // the values cut into spans, covering them in order
    bool tinted = false;         // whether colours hold the tint of tintBody and tintBack
    Rgb tintBody;
    Rgb tintBack;
    std::array<Colour, 256> colours{}; // the colour of each template value
};

} // namespace dorvinex
