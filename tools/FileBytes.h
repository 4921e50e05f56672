#pragma once

#include <optional>
#include <string>

namespace dorvinex::skin {

// A whole file's bytes, or none when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Writes the bytes over the file; false, with a message naming the tool, when that fails.
bool writeFile(const std::string& tool, const std::string& path, const std::string& bytes);

} // namespace dorvinex::skin
