#include "face/DateTimeFormat.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The first bytes choose the moment and the separators; the rest is the pattern.
constexpr size_t headerSize = 11;

constexpr std::array<std::string_view, 5> separatorChoices{"/", ":", "", "年", "--"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dorvinex;
    Moment moment;
    DateTimeSeparators separators;
    std::string_view pattern(reinterpret_cast<const char*>(data), size);
    if (size >= headerSize) {
        int32_t year = 0;
        std::memcpy(&year, data, sizeof year);
        moment = Moment{year,         1 + data[4] % 12, 1 + data[5] % 31, data[6] % 7,
                        data[7] % 24, data[8] % 60,     data[9] % 60};
        separators.date = separatorChoices[data[10] % separatorChoices.size()];
        separators.time = separatorChoices[data[10] / 16 % separatorChoices.size()];
        pattern.remove_prefix(headerSize);
    }

    size_t perByte = std::max({size_t{3}, separators.date.size(), separators.time.size()});
    if (formatDateTime(moment, pattern, separators).size() > perByte * pattern.size()) {
        std::abort();
    }
    int64_t value = 0;
    std::memcpy(&value, data, std::min(size, sizeof value));
    // At most one digit per pattern byte beyond the value's own sign and 19 digits.
    if (formatNumber(value, pattern).size() > std::max(pattern.size(), size_t{19}) + 1) {
        std::abort();
    }
    return 0;
}
