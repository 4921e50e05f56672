#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dorvinex {

// The settings file's text form: how its bytes encode the program's UTF-8 text, and the line
// break that the lines of a new file get (an existing file keeps the break it already uses).
struct TextCodec {
    // Empty functions leave the text as it is (the file is UTF-8).
    std::function<std::string(std::string_view)> toFile;
    std::function<std::string(std::string_view)> fromFile;
    std::string lineBreak = "\n";
};

} // namespace dorvinex
