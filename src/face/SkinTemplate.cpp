#include "face/SkinTemplate.h"

#include <cassert>
#include <cstring>

namespace dorvinex {

namespace {

[[maybe_unused]] constexpr size_t rowLength = size_t{2} * templateColumns;

int32_t hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    assert(false && "skin template holds a character that is not an upper-case hex digit");
    return 0;
}

} // namespace

// The stored rows are well formed, so a short row is a broken invariant. Even then the parse
// stops at the row's end: the cells it did not reach stay 0 rather than being read from
// whatever follows the text in memory.
BodyMap parseBodyMap(const char* const (&rows)[templateRows]) {
    BodyMap map{};
    for (int r = 0; r < templateRows; ++r) {
        const char* text = rows[r];
        assert(text != nullptr && std::strlen(text) == rowLength);
        for (int c = 0; c < templateColumns && text[0] != '\0' && text[1] != '\0'; ++c) {
            map[r][c] = hexDigit(text[0]) * 16 + hexDigit(text[1]);
            text += 2;
        }
    }
    return map;
}

} // namespace dorvinex
