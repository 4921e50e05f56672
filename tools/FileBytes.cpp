/*
 * Moves whole files between disk and memory in binary mode, so bytes pass without newline
 * translation.
 */
#include "FileBytes.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace dorvinex::skin {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const std::string& tool, const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes buffered bytes, so a write that fails only then still shows in the check
    // below.
    out.close();
    if (!out) {
        std::cerr << tool << ": cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace dorvinex::skin
