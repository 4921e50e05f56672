#include "face/SkinTemplate.h"

#include "base/Check.h"

#include <cstring>

namespace dorvinex {

namespace {

constexpr size_t rowLength = size_t{2} * templateColumns;

int32_t hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    STOP_IF(c < 'A' || c > 'F'); // the stored rows hold upper-case hex digits only
    return c - 'A' + 10;
}

} // namespace

// The stored rows are well formed, so a short row is a broken invariant, which stops the
// program before the parse could read past the row's end.
BodyMap parseBodyMap(const char* const (&rows)[templateRows]) {
    BodyMap map{};
    for (int r = 0; r < templateRows; ++r) {
        const char* text = rows[r];
        STOP_IF(text == nullptr || std::strlen(text) != rowLength);
        for (int c = 0; c < templateColumns; ++c) {
            map[r][c] = hexDigit(text[0]) * 16 + hexDigit(text[1]);
            text += 2;
        }
    }
    return map;
}

} // namespace dorvinex
