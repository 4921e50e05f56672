/*
 * Turns a grid of colours into a complete PNG held in a string. Pixels become filter-prefixed RGB
 * scanlines, which are wrapped in a zlib stream and then in a chunk between the header and end
 * chunks. Two checksums apply: Adler-32 over the raw scanlines and CRC-32 over each chunk.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cassert>

// Just enough PNG for a preview: the zlib stream holds the scanlines in stored deflate blocks,
// so no compressor is needed; viewers read it like any other PNG.

namespace dorvinex::skin {

namespace {

uint32_t crc32(const std::string& bytes) {
    // Built once, on the first call; each entry is one byte's remainder after eight shifts, so the
    // loop below needs one lookup per byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::string& bytes) {
    constexpr uint32_t modulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : bytes) {
        // Reducing at every step keeps both sums under 65536, so they pack into 16 bits each; the
        // single byte 1 gives a = 2 and b = 2, hence 0x00020002.
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return b << 16 | a;
}

void appendBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so those two are joined first.
    std::string typed = type;
    typed += data;
    out += typed;
    appendBigEndian(out, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& raw) {
    constexpr size_t maxBlock = 65535;
    std::string out = {'\x78', '\x01'};
    size_t pos = 0;
    // Runs at least once, so empty input still gets a final block; 65536 bytes give blocks of
    // 65535 and 1.
    do {
        const size_t length = std::min(maxBlock, raw.size() - pos);
        const bool last = pos + length == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        const auto len = static_cast<uint16_t>(length);
        // The format repeats the length as its one's complement: 3 is stored as 03 00 FC FF.
        const auto nlen = static_cast<uint16_t>(~len);
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        out.push_back(static_cast<char>(nlen & 0xFF));
        out.push_back(static_cast<char>(nlen >> 8));
        out.append(raw, pos, length);
        pos += length;
    } while (pos < raw.size());
    appendBigEndian(out, adler32(raw));
    return out;
}

} // namespace

std::string encodePng(int width, int height, const std::vector<Colour>& pixels) {
    assert(width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height);
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    // Appended as a character list because a plain string literal would end at its first zero
    // byte.
    header +=
        {'\x08', '\x02', '\x00', '\x00', '\x00'}; // 8 bits, RGB, deflate, no filter, no interlace

    std::string scanlines;
    scanlines.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        scanlines.push_back('\x00'); // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x].value;
            scanlines.push_back(static_cast<char>((p >> 16) & 0xFF));
            scanlines.push_back(static_cast<char>((p >> 8) & 0xFF));
            scanlines.push_back(static_cast<char>(p & 0xFF));
        }
    }

    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlib(scanlines));
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace dorvinex::skin
