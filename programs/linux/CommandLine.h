#pragma once

#include <filesystem>
#include <optional>

namespace dorvinex {

// The program's arguments: none starts the clock (no value); --help and --version answer on
// standard output with status 0; anything else gets the usage on standard error, status 2.
std::optional<int> answerArguments(int argc, char** argv, const std::filesystem::path& settings);

} // namespace dorvinex
