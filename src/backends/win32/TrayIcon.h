#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

namespace dorvinex::win32 {

// The notification-area icon, named by its window and id. Mouse activity on it comes to the
// window as callbackMessage with the mouse message in lParam.
class TrayIcon {
public:
    static constexpr UINT callbackMessage = WM_APP + 1;

    TrayIcon(HWND window, HICON icon) : owner(window), picture(icon) {}

    // The result of NIM_ADD: false when the shell refused the icon.
    bool add(std::string_view tip);
    void remove();
    // The shell came up (Explorer restarted, or started after the program) without the icon.
    void addAgain();

private:
    NOTIFYICONDATAW data() const;

    HWND owner;
    HICON picture;
    std::wstring tipText;
    bool wanted = false; // added and not removed since, whether the shell took it or not
};

} // namespace dorvinex::win32
