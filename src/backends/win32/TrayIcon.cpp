#include "backends/win32/TrayIcon.h"

#include "settings/win32/SystemFunction.h"
#include "settings/win32/WideText.h"

#include <windowsx.h>

namespace dorvinex::win32 {

// The shell's library is loaded at the icon's first use, which comes after the clock's first
// frame.
ShellAnswer notifySystemShell(DWORD message, NOTIFYICONDATAW& icon) {
    using NotifyCall = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    static const auto shellNotify = systemFunction<NotifyCall>(L"shell32.dll", "Shell_NotifyIconW");
    if (shellNotify == nullptr) {
        return {false, ERROR_PROC_NOT_FOUND};
    }
    if (shellNotify(message, &icon) == FALSE) {
        return {false, GetLastError()};
    }
    return {true, 0};
}

TrayIcon::TrayIcon(HWND window, NotifyShell notifyShell, AdmitMessage admit)
    : owner(window), notify(std::move(notifyShell)),
      taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {
    if (taskbarCreated != 0) {
        admit(owner, taskbarCreated);
    }
}

NOTIFYICONDATAW TrayIcon::data() const {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = owner;
    icon.uID = 1;
    // Version 4 shows the standard tip only for an icon that asks for it with NIF_SHOWTIP.
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon.uCallbackMessage = callbackMessage;
    icon.hIcon = picture;
    tipText.substr(0, std::size(icon.szTip) - 1).copy(icon.szTip, std::size(icon.szTip) - 1);
    return icon;
}

void TrayIcon::addToShell() {
    NOTIFYICONDATAW icon = data();
    ShellAnswer answer = notify(NIM_ADD, icon);
    if (!answer.done) {
        // The shell found but busy: the call gives up after a few seconds, with the timeout's
        // code or none at all, and the icon may still arrive. No shell window to send to at
        // all gives ERROR_FILE_NOT_FOUND.
        addUnanswered = answer.error == ERROR_TIMEOUT || answer.error == ERROR_SUCCESS;
        inShell = false;
        return;
    }
    takenByShell(icon);
}

void TrayIcon::takenByShell(NOTIFYICONDATAW& icon) {
    inShell = true;
    addUnanswered = false;
    // The version holds for one add only: every add, the one after TaskbarCreated too, sets it.
    // A shell that refuses it sends the plain mouse messages, which pressOf reads as well.
    icon.uVersion = NOTIFYICON_VERSION_4;
    version4 = notify(NIM_SETVERSION, icon).done;
}

bool TrayIcon::add(std::string_view tip, HICON icon) {
    tipText = utf8ToWide(tip);
    picture = icon;
    wanted = true;
    addToShell();
    return inShell;
}

void TrayIcon::remove() {
    if (!wanted) {
        return;
    }
    NOTIFYICONDATAW icon = data();
    notify(NIM_DELETE, icon);
    wanted = false;
    inShell = false;
}

void TrayIcon::addAgain() {
    // Also when the first NIM_ADD failed because the shell was not up yet, as at logon. A new
    // shell holds no icon of the old one's.
    if (wanted) {
        addUnanswered = false;
        addToShell();
    }
}

void TrayIcon::tryAgain() {
    if (!waitingForShell()) {
        return;
    }
    // An add that went unanswered may have landed: a second add of the same icon would fail
    // for good, while a modify finds it.
    if (addUnanswered) {
        NOTIFYICONDATAW icon = data();
        if (notify(NIM_MODIFY, icon).done) {
            takenByShell(icon);
            return;
        }
    }
    addToShell();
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
