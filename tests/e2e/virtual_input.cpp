// A virtual pointer and keyboard for the Wayland end-to-end test. A compositor's seat with no
// devices has no cursor that a command can move, so this client makes one pointer and one
// keyboard through the compositor's virtual-input protocols and plays commands read from
// standard input, one a line, answering "ok" once the compositor has taken each (or "error"):
//
//   move X Y            the pointer to (X, Y) in layout pixels
//   press|release|click left|right
//   keydown|keyup|key NAME    NAME: ctrl, shift, enter, escape, space, down, a..z, 0..9
//   type TEXT           a..z, 0..9 and spaces, each pressed and released
//
// usage: virtual_input WIDTH HEIGHT   (the layout's size, for absolute moves)

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void forget(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announce, forget};

uint32_t now() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

// The evdev code of a key name.
std::optional<uint32_t> keyCode(const std::string& name) {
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
    if (name == "0") {
        return KEY_0;
    }
    if (name == "ctrl") {
        return KEY_LEFTCTRL;
    }
    if (name == "shift") {
        return KEY_LEFTSHIFT;
    }
    if (name == "enter") {
        return KEY_ENTER;
    }
    if (name == "escape") {
        return KEY_ESC;
    }
    if (name == "space") {
        return KEY_SPACE;
    }
    if (name == "down") {
        return KEY_DOWN;
    }
    return std::nullopt;
}

class Keyboard {
public:
    Keyboard(zwp_virtual_keyboard_v1* keyboard) : device(keyboard) {}

    bool load() {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        keymap = context != nullptr
                     ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                     : nullptr;
        if (keymap == nullptr) {
            return false;
        }
        state = xkb_state_new(keymap);
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        size_t size = std::strlen(text) + 1;
        int fd = memfd_create("keymap", MFD_CLOEXEC);
        bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (written) {
            zwp_virtual_keyboard_v1_keymap(device, XKB_KEYMAP_FORMAT_TEXT_V1, fd,
                                           static_cast<uint32_t>(size));
        }
        if (fd >= 0) {
            close(fd);
        }
        return written;
    }

    void key(uint32_t code, bool down) {
        zwp_virtual_keyboard_v1_key(device, now(), code,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                         : WL_KEYBOARD_KEY_STATE_RELEASED);
        // xkb numbers keys 8 above evdev.
        xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(
            device, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    }

private:
    zwp_virtual_keyboard_v1* device;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

std::optional<uint32_t> buttonCode(const std::string& name) {
    if (name == "left") {
        return BTN_LEFT;
    }
    if (name == "right") {
        return BTN_RIGHT;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: virtual_input WIDTH HEIGHT\n", stderr);
        return 2;
    }
    uint32_t width = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    uint32_t height = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("virtual_input: no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.pointers == nullptr || globals.keyboards == nullptr) {
        std::fputs("virtual_input: the compositor offers no virtual pointer or keyboard\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    Keyboard keyboard(
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat));
    if (!keyboard.load()) {
        std::fputs("virtual_input: no keymap\n", stderr);
        return 1;
    }
    wl_display_roundtrip(display);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool understood = true;
        if (command == "move") {
            uint32_t x = 0;
            uint32_t y = 0;
            understood = static_cast<bool>(words >> x >> y);
            if (understood) {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "press" || command == "release" || command == "click") {
            std::string name;
            words >> name;
            std::optional<uint32_t> button = buttonCode(name);
            understood = button.has_value();
            if (understood && command != "release") {
                zwlr_virtual_pointer_v1_button(pointer, now(), *button,
                                               WL_POINTER_BUTTON_STATE_PRESSED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (understood && command != "press") {
                zwlr_virtual_pointer_v1_button(pointer, now(), *button,
                                               WL_POINTER_BUTTON_STATE_RELEASED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "keydown" || command == "keyup" || command == "key") {
            std::string name;
            words >> name;
            std::optional<uint32_t> code = keyCode(name);
            understood = code.has_value();
            if (understood && command != "keyup") {
                keyboard.key(*code, true);
            }
            if (understood && command != "keydown") {
                keyboard.key(*code, false);
            }
        } else if (command == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            for (char c : text) {
                std::optional<uint32_t> code = keyCode(c == ' ' ? "space" : std::string(1, c));
                if (!code) {
                    understood = false;
                    break;
                }
                keyboard.key(*code, true);
                keyboard.key(*code, false);
            }
        } else {
            understood = false;
        }
        bool taken = wl_display_roundtrip(display) >= 0;
        std::cout << (understood && taken ? "ok" : "error") << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
