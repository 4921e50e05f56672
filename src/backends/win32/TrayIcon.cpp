#include "backends/win32/TrayIcon.h"

#include "settings/win32/WideText.h"

namespace dorvinex::win32 {

NOTIFYICONDATAW TrayIcon::data() const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = owner;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = callbackMessage;
    icon.hIcon = picture;
    tipText.substr(0, std::size(icon.szTip) - 1).copy(icon.szTip, std::size(icon.szTip) - 1);
    return icon;
}

bool TrayIcon::add(std::string_view tip) {
    tipText = utf8ToWide(tip);
    wanted = true;
    NOTIFYICONDATAW icon = data();
    return Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
}

void TrayIcon::remove() {
    if (!wanted) {
        return;
    }
    NOTIFYICONDATAW icon = data();
    Shell_NotifyIconW(NIM_DELETE, &icon);
    wanted = false;
}

void TrayIcon::addAgain() {
    // Also when the first NIM_ADD failed because the shell was not up yet, as at logon.
    if (wanted) {
        NOTIFYICONDATAW icon = data();
        Shell_NotifyIconW(NIM_ADD, &icon);
    }
}

} // namespace dorvinex::win32
