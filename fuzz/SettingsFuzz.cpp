// Arbitrary bytes as a settings file: the parser keeps them byte for byte, reads of names taken
// from the bytes do not crash, and a write of a derived key changes only its own line and
// reads back, both in memory and through a real file.

#include "settings/IniDocument.h"
#include "settings/Settings.h"
#include "settings/ValueText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace dorvinex;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The lines of bytes without their breaks: a line ends at an LF, at CRs before an LF (taken
// with it), and at a lone CR.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find_first_of("\r\n");
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        std::size_t afterReturns = bytes.find_first_not_of('\r', end);
        bool returnsBeforeFeed = bytes[end] == '\r' && afterReturns != std::string_view::npos &&
                                 bytes[afterReturns] == '\n';
        bytes.remove_prefix(returnsBeforeFeed ? afterReturns + 1 : end + 1);
    }
    return lines;
}

// Every line of before is in after, in order: one replaced, or one inserted, or two appended.
bool keepsEveryOtherLine(std::string_view before, std::string_view after) {
    std::vector<std::string_view> old = linesOf(before);
    std::vector<std::string_view> now = linesOf(after);
    if (now.size() < old.size() || now.size() > old.size() + 2) {
        return false;
    }
    // Breaks are not compared: a last line without one gets one.
    auto same = [&](std::size_t i, std::size_t j) { return old[i] == now[j]; };
    std::size_t replaced = 0;
    std::size_t inserted = 0;
    for (std::size_t i = 0, j = 0; i < old.size(); ++i, ++j) {
        if (same(i, j)) {
            continue;
        }
        if (now.size() > old.size() && inserted == 0 && j + 1 < now.size() && same(i, j + 1)) {
            ++inserted;
            ++j;
        } else {
            ++replaced;
        }
    }
    return now.size() == old.size() ? replaced <= 1 : replaced == 0;
}

// A section and a key from the bytes themselves, so that existing entries get hit, with the
// letter case flipped now and then; "a" and "k" when the bytes offer none a line can hold.
std::pair<std::string, std::string> namesFrom(std::string_view bytes) {
    std::string section = "a";
    std::string key = "k";
    std::size_t open = bytes.find('[');
    std::size_t close = bytes.find(']', open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        section = std::string(bytes.substr(open + 1, close - open - 1));
    }
    std::size_t equals = bytes.find('=', close == std::string_view::npos ? 0 : close);
    if (equals != std::string_view::npos) {
        std::size_t start = bytes.rfind('\n', equals);
        start = start == std::string_view::npos ? 0 : start + 1;
        key = std::string(bytes.substr(start, equals - start));
    }
    if (!bytes.empty() && (bytes.back() & 1) != 0) {
        for (char& c : section) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
    }
    if (!IniDocument::canHold(section, key)) {
        return {"a", "k"};
    }
    return {section, key};
}

// A folder of this process's own, removed when the fuzzer exits.
struct ScratchFolder {
    ScratchFolder() { std::filesystem::create_directories(folder); }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dorvinex-fuzz-" + std::to_string(getpid()));
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document(std::string(bytes), {});
    check(document.bytes() == bytes);

    auto [section, key] = namesFrom(bytes);
    // The value: the last bytes of the input, line breaks and all.
    std::string value(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 40)));
    document.value(section, key);
    document.setValue(section, key, encodeValue(value));
    std::string written = document.bytes();
    check(keepsEveryOtherLine(bytes, written));
    std::optional<std::string> stored = document.value(section, key);
    check(stored && decodeValue(*stored) == trimBlanks(value));

    // The same through a real file: the store writes what the model wrote.
    static const ScratchFolder scratch;
    const std::filesystem::path file = scratch.folder / "dorvinex.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Settings settings(file);
    settings.rini(section, key, 0);
    settings.rinis(section, key, "");
    settings.wini(section, key, value);
    check(readAll(file) == written);
    check(settings.rinis(section, key, "") == cutToCharacters(trimBlanks(value), 97));
    return 0;
}
