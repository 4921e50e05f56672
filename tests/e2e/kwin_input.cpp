// A pointer and keyboard for the KDE Plasma end-to-end test, through KWin's fake input protocol,
// which a KWin started without its permission checks lets any client use. It plays commands
// read from standard input, one a line, answering "ok" once the compositor has taken each (or
// "error"):
//
//   move X Y            the pointer to (X, Y) in the compositor's pixels
//   press|release|click left|right
//   keydown|keyup|key NAME    NAME: ctrl, shift, enter, escape, space, down, a..z, 0..9
//   type TEXT           a..z, 0..9 and spaces, each pressed and released
//
// usage: kwin_input

#include "fake-input-client-protocol.h"
#include "input_names.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void forget(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announce, forget};

// The state argument of both the button and the key request.
uint32_t state(bool down) {
    return down ? 1 : 0;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("kwin_input: no Wayland display\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input* input = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &input);
    wl_display_roundtrip(display);
    if (input == nullptr) {
        std::fputs("kwin_input: the compositor offers no fake input\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "dorvinex end-to-end test", "drives the session");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool understood = true;
        if (command == "move") {
            int x = 0;
            int y = 0;
            understood = static_cast<bool>(words >> x >> y);
            if (understood) {
                org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(x),
                                                                wl_fixed_from_int(y));
            }
        } else if (command == "press" || command == "release" || command == "click") {
            std::string name;
            words >> name;
            std::optional<uint32_t> button = buttonCode(name);
            understood = button.has_value();
            if (understood && command != "release") {
                org_kde_kwin_fake_input_button(input, *button, state(true));
            }
            if (understood && command != "press") {
                org_kde_kwin_fake_input_button(input, *button, state(false));
            }
        } else if (command == "keydown" || command == "keyup" || command == "key") {
            std::string name;
            words >> name;
            std::optional<uint32_t> code = keyCode(name);
            understood = code.has_value();
            if (understood && command != "keyup") {
                org_kde_kwin_fake_input_keyboard_key(input, *code, state(true));
            }
            if (understood && command != "keydown") {
                org_kde_kwin_fake_input_keyboard_key(input, *code, state(false));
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
                org_kde_kwin_fake_input_keyboard_key(input, *code, state(true));
                org_kde_kwin_fake_input_keyboard_key(input, *code, state(false));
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
