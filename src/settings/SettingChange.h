#pragma once

#include <string>

namespace dorvinex {

// One write of a setting, as wini takes it.
struct SettingChange {
    std::string section;
    std::string key;
    std::string value;
};

} // namespace dorvinex
