#pragma once

// The names the end-to-end tests' input clients take for keys and buttons, as evdev codes.

#include <cstdint>
#include <cstring>
#include <linux/input-event-codes.h>
#include <optional>
#include <string>

// NAME: ctrl, shift, enter, escape, space, down, a..z, 0..9.
inline std::optional<uint32_t> keyCode(const std::string& name) {
    static const char* const letters = "qwertyuiopasdfghjklzxcvbnm";
    static const uint32_t letterCodes[] = {
        KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_A, KEY_S, KEY_D,
        KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return letterCodes[std::strchr(letters, name[0]) - letters];
    }
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        return KEY_1 + static_cast<uint32_t>(name[0] - '1');
    }
    static const struct {
        const char* name;
        uint32_t code;
    } named[] = {{"0", KEY_0},         {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT},
                 {"enter", KEY_ENTER}, {"escape", KEY_ESC},    {"space", KEY_SPACE},
                 {"down", KEY_DOWN}};
    for (const auto& key : named) {
        if (name == key.name) {
            return key.code;
        }
    }
    return std::nullopt;
}

inline std::optional<uint32_t> buttonCode(const std::string& name) {
    if (name == "left") {
        return BTN_LEFT;
    }
    if (name == "right") {
        return BTN_RIGHT;
    }
    return std::nullopt;
}
