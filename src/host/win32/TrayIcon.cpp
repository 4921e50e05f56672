/*
 * Keeps one icon in the notification area, building the full description afresh for each call to
 * the shell; the added flag decides whether remove() and addAgain() do anything.
 */
#include "host/win32/TrayIcon.h"

#include "host/win32/WideText.h"

namespace dorvinex::win32 {

NOTIFYICONDATAW TrayIcon::data() const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = owner;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = callbackMessage;
    icon.hIcon = picture;
    // A long tip is cut to leave room for the closing zero, which the zeroed structure already
    // supplies.
    tipText.substr(0, std::size(icon.szTip) - 1).copy(icon.szTip, std::size(icon.szTip) - 1);
    return icon;
}

bool TrayIcon::add(std::string_view tip) {
    tipText = utf8ToWide(tip);
    NOTIFYICONDATAW icon = data();
    added = Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
    return added;
}

void TrayIcon::remove() {
    if (!added) {
        return;
    }
    NOTIFYICONDATAW icon = data();
    Shell_NotifyIconW(NIM_DELETE, &icon);
    added = false;
}

void TrayIcon::addAgain() {
    if (added) {
        NOTIFYICONDATAW icon = data();
        Shell_NotifyIconW(NIM_ADD, &icon);
    }
}

} // namespace dorvinex::win32
