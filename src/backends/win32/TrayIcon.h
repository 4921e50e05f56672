#pragma once

#include "backends/win32/MessageFilter.h"
#include "forms/Backend.h"

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dorvinex::win32 {

// A call of Shell_NotifyIconW: whether it succeeded and, when not, GetLastError() as it was
// right after it.
struct ShellAnswer {
    bool done = false;
    DWORD error = 0;
};
using NotifyShell = std::function<ShellAnswer(DWORD message, NOTIFYICONDATAW& icon)>;

// The system's Shell_NotifyIconW.
ShellAnswer notifySystemShell(DWORD message, NOTIFYICONDATAW& icon);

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

    // The window gets the shell's announcement (shellStarted) also when the program runs
    // elevated and the shell does not.
    explicit TrayIcon(HWND window, NotifyShell notify = notifySystemShell,
                      AdmitMessage admit = admitFromLowerIntegrity);

    // Adds the icon: false when the shell did not take it, which then gets it again at each
    // tryAgain and when the shell announces itself.
    bool add(std::string_view tip, HICON icon);
    void remove();
    // The shell came up (Explorer restarted, or started after the program) without the icon.
    void addAgain();
    // Added, and not yet taken by the shell (which may be busy or not up yet, as at logon).
    bool waitingForShell() const { return wanted && !inShell; }
    // Another try at an icon the shell has not taken yet.
    void tryAgain();

    // The message the shell broadcasts when it starts, "TaskbarCreated".
    UINT shellStarted() const { return taskbarCreated; }

    // The press that a callback message stands for, from its parameters: a left press, or
    // Space or Enter on the icon, is the left one; a right press, or the context-menu key
    // (Shift+F10 or the menu key), the right one. Releases, double clicks and moves stand for
    // none.
    std::optional<TrayPress> pressOf(WPARAM wParam, LPARAM lParam);

private:
    NOTIFYICONDATAW data() const;
    void addToShell();
    void takenByShell(NOTIFYICONDATAW& icon);

    HWND owner;
    NotifyShell notify;
    UINT taskbarCreated;
    HICON picture = nullptr;
    std::wstring tipText;
    bool wanted = false;   // added and not removed since, whether the shell took it or not
    bool inShell = false;  // the shell has it
    bool version4 = false; // the shell took NOTIFYICON_VERSION_4 at the last add
    // The last add may have reached the shell after all: it went unanswered in time.
    bool addUnanswered = false;
    // A right press has opened the menu, and the shell's context-menu message that follows
    // at its release stands for the same press.
    bool rightPressReported = false;
};

} // namespace dorvinex::win32
