#pragma once

#include "forms/Backend.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

namespace dorvinex::win32 {

// A press on the icon, as a callback message tells it.
struct TrayPress {
    MouseButton button;
    // Where the shell says the press was, in screen pixels: the pointer's place for a mouse
    // press, the icon's for a key. None from a shell that does not speak version 4.
    std::optional<POINT> anchor;
};

// The notification-area icon, named by its window and id. Activity on it comes to the window
// as callbackMessage; the icon speaks the shell's version 4 wherever the shell knows it, so
// that it also works from the keyboard.
class TrayIcon {
public:
    static constexpr UINT callbackMessage = WM_APP + 1;

    explicit TrayIcon(HWND window) : owner(window) {}

    // The result of NIM_ADD: false when the shell refused the icon, which it then gets again
    // when the shell announces itself.
    bool add(std::string_view tip, HICON icon);
    void remove();
    // The shell came up (Explorer restarted, or started after the program) without the icon.
    void addAgain();

    // The press that a callback message stands for, from its parameters: a left press, or
    // Space or Enter on the icon, is the left one; a right press, or the context-menu key
    // (Shift+F10 or the menu key), the right one. Releases, double clicks and moves stand for
    // none.
    std::optional<TrayPress> pressOf(WPARAM wParam, LPARAM lParam);

private:
    NOTIFYICONDATAW data() const;
    bool addToShell();

    HWND owner;
    HICON picture = nullptr;
    std::wstring tipText;
    bool wanted = false;   // added and not removed since, whether the shell took it or not
    bool version4 = false; // the shell took NOTIFYICON_VERSION_4 at the last add
    // A right press has opened the menu, and the shell's context-menu message that follows
    // at its release stands for the same press.
    bool rightPressReported = false;
};

} // namespace dorvinex::win32
