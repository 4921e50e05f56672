#pragma once

#include <filesystem>
#include <optional>

namespace dorvinex {

// The program's arguments: none starts the clock (no value); -h or --help and -v or --version,
// alone, answer on standard output with status 0; anything else gets a line naming the argument
// refused, then the usage, on standard error, status 2.
std::optional<int> answerArguments(int argc, char** argv, const std::filesystem::path& settings);

} // namespace dorvinex
