#include "backends/win32/TrayIcon.h"

#include "settings/win32/SystemFunction.h"
#include "settings/win32/WideText.h"

#include <windowsx.h>

namespace dorvinex::win32 {
namespace {

// The shell's library is loaded at the icon's first use, which comes after the clock's first
// frame.
BOOL notifyShell(DWORD message, NOTIFYICONDATAW& icon) {
    using NotifyCall = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    static const auto notify = systemFunction<NotifyCall>(L"shell32.dll", "Shell_NotifyIconW");
    return notify != nullptr ? notify(message, &icon) : FALSE;
}

} // namespace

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

bool TrayIcon::addToShell() {
    NOTIFYICONDATAW icon = data();
    if (notifyShell(NIM_ADD, icon) == FALSE) {
        return false;
    }
    // The version holds for one add only: every add, the one after TaskbarCreated too, sets it.
    // A shell that refuses it sends the plain mouse messages, which pressOf reads as well.
    icon.uVersion = NOTIFYICON_VERSION_4;
    version4 = notifyShell(NIM_SETVERSION, icon) != FALSE;
    return true;
}

bool TrayIcon::add(std::string_view tip, HICON icon) {
    tipText = utf8ToWide(tip);
    picture = icon;
    wanted = true;
    return addToShell();
}

void TrayIcon::remove() {
    if (!wanted) {
        return;
    }
    NOTIFYICONDATAW icon = data();
    notifyShell(NIM_DELETE, icon);
    wanted = false;
}

void TrayIcon::addAgain() {
    // Also when the first NIM_ADD failed because the shell was not up yet, as at logon.
    if (wanted) {
        addToShell();
    }
}

std::optional<TrayPress> TrayIcon::pressOf(WPARAM wParam, LPARAM lParam) {
    // Version 4 puts the event in the low word and the icon's id in the high one, and the
    // event's place in wParam, signed; the older versions send the mouse message alone, which
    // is the low word as well, and the icon's id in wParam.
    std::optional<POINT> anchor;
    if (version4) {
        anchor = POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
    }
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
    case NIN_KEYSELECT:
        rightPressReported = false;
        return TrayPress{MouseButton::left, anchor};
    case WM_RBUTTONDOWN:
        rightPressReported = true;
        return TrayPress{MouseButton::right, anchor};
    case WM_CONTEXTMENU:
        if (rightPressReported) {
            rightPressReported = false;
            return std::nullopt;
        }
        return TrayPress{MouseButton::right, anchor};
    default:
        return std::nullopt;
    }
}

} // namespace dorvinex::win32
