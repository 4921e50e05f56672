// make_icon: draws the program's icon, a small picture of the clock in its default colours,
// from the skin template, and writes it as a Windows icon file with every size the shell asks
// for; with --check it compares instead of writing.
//
//   make_icon programs/windows/dorvinex.ico
//   make_icon --check programs/windows/dorvinex.ico

#include "FileBytes.h"
#include "face/IconPicture.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::skin {
namespace {

constexpr int iconSizes[] = {16, 20, 24, 32, 48, 256};

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One square image of the icon, size x size pixels, as an icon file holds it: bottom-up BGRA
// rows, then the AND mask, whose bits mark the transparent pixels.
std::string iconImage(const BodyMap& map, int size) {
    const IconPicture icon = drawIcon(map, size);

    int maskRow = ((size + 31) / 32) * 4;
    std::string out;
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<uint32_t>(size));
    put32(out, static_cast<uint32_t>(size * 2)); // colour rows and mask rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, static_cast<uint32_t>(size * size * 4 + maskRow * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            put32(out, icon.at(x, y));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<size_t>(maskRow), 0);
        for (int x = 0; x < size; ++x) {
            if (icon.at(x, y) == 0) {
                row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
        out.append(row.begin(), row.end());
    }
    return out;
}

std::string iconFile(const BodyMap& map) {
    std::vector<std::string> images;
    for (int size : iconSizes) {
        images.push_back(iconImage(map, size));
    }
    std::string out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        int size = iconSizes[i];
        out += static_cast<char>(size >= 256 ? 0 : size); // 0 stands for 256
        out += static_cast<char>(size >= 256 ? 0 : size);
        out += '\0'; // no palette
        out += '\0';
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::string& image : images) {
        out += image;
    }
    return out;
}

int run(int argc, char** argv) {
    const BodyMap map = parseBodyMap();
    if (argc == 3 && std::string_view(argv[1]) == "--check") {
        const std::optional<std::string> committed = readFile(argv[2]);
        if (!committed || *committed != iconFile(map)) {
            std::cerr << "make_icon: " << argv[2] << " differs from what the skin template"
                      << " draws; regenerate it with make_icon " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (argc == 2) {
        return writeFile("make_icon", argv[1], iconFile(map)) ? 0 : 1;
    }
    std::cerr << "usage: make_icon dorvinex.ico\n"
                 "       make_icon --check dorvinex.ico\n";
    return 2;
}

} // namespace
} // namespace dorvinex::skin

int main(int argc, char** argv) {
    return dorvinex::skin::run(argc, argv);
}
