// The contract suite on the Win32 backend, with real windows: win32_contract.sh runs it under
// Wine on a virtual display, with unmanaged windows and with managed ones under a window
// manager.

#include "ContractHost.h"
#include "SampleDialog.h"
#include "backends/win32/TrayIcon.h"
#include "backends/win32/Win32Backend.h"
#include "settings/win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace dorvinex::win32 {
namespace {

// The window manager the script started, or empty for unmanaged windows.
std::string windowManager() {
    const char* name = std::getenv("CONTRACT_WINDOW_MANAGER");
    return name != nullptr ? name : "";
}

std::wstring classOf(HWND window) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return name;
}

// The modal window of this thread open now: a message box or the colour dialog ("#32770"), or
// a menu ("#32768").
HWND openModal() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM into) -> BOOL {
            std::wstring name = classOf(window);
            if (IsWindowVisible(window) != FALSE && (name == L"#32770" || name == L"#32768")) {
                *reinterpret_cast<HWND*>(into) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void cancel(HWND modal) {
    if (classOf(modal) == L"#32768") {
        EndMenu();
    } else {
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }
}

// The one pending close of a modal call: thread timers carry no data of their own.
struct ModalClose {
    std::function<bool()> done;
    ULONGLONG since = 0;
    UINT_PTR timer = 0;
};
ModalClose pendingClose;

void CALLBACK pollModal(HWND, UINT, UINT_PTR, DWORD) {
    HWND modal = openModal();
    ULONGLONG held = GetTickCount64() - pendingClose.since;
    if (modal != nullptr && (held > 5000 || pendingClose.done())) {
        cancel(modal);
    } else if (held < 10000) {
        return;
    }
    KillTimer(nullptr, pendingClose.timer);
    pendingClose = {};
}

bool loopStopped = false;

void CALLBACK stopLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    loopStopped = true;
    PostQuitMessage(1);
}

// The one pending click in a menu.
struct MenuClick {
    std::wstring caption;
    MouseButton button = MouseButton::left;
    bool clicked = false;
    ULONGLONG since = 0;
    UINT_PTR timer = 0;
};
MenuClick pendingClick;

HWND openMenu() {
    HWND modal = openModal();
    return modal != nullptr && classOf(modal) == L"#32768" ? modal : nullptr;
}

// Clicks the entry once the menu is open. The menu's loop holds the mouse capture and reads
// the point of every mouse message of the thread in screen coordinates, as a captured click's
// comes.
void CALLBACK clickMenu(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = openMenu();
    ULONGLONG held = GetTickCount64() - pendingClick.since;
    if (window != nullptr && !pendingClick.clicked) {
        auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64]{};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            RECT entry{};
            if (pendingClick.caption != text ||
                GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &entry) == FALSE) {
                continue;
            }
            POINT at{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2};
            bool right = pendingClick.button == MouseButton::right;
            PostMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0,
                         MAKELPARAM(at.x, at.y));
            PostMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            pendingClick.clicked = true;
            pendingClick.since = GetTickCount64();
            return;
        }
    }
    if (window != nullptr && pendingClick.clicked && held > 200) {
        EndMenu();
    } else if (held < 5000 && (window != nullptr || !pendingClick.clicked)) {
        return;
    }
    KillTimer(nullptr, pendingClick.timer);
    pendingClick = {};
}

// The user's hand: the pointer's moves and the left button's presses as input of the system.
INPUT moveTo(POINT place) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute places run from 0 to 65535 across the virtual desktop.
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    input.mi.dx = MulDiv(place.x - left, 65536, width) + 32768 / width;
    input.mi.dy = MulDiv(place.y - top, 65536, height) + 32768 / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    return input;
}

INPUT buttonInput(DWORD flag) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    return input;
}

void mouseInput(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

WORD virtualKey(Keystroke key) {
    switch (key) {
    case Keystroke::tab:
    case Keystroke::shiftTab:
    case Keystroke::ctrlTab:
        return VK_TAB;
    case Keystroke::space:
        return VK_SPACE;
    case Keystroke::up:
        return VK_UP;
    case Keystroke::down:
        return VK_DOWN;
    case Keystroke::enter:
        return VK_RETURN;
    case Keystroke::escape:
        return VK_ESCAPE;
    }
    return 0;
}

INPUT keyInput(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

bool cursorAt(POINT place) {
    POINT now{};
    return GetCursorPos(&now) != FALSE && now.x == place.x && now.y == place.y;
}

void escapeKey(bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_ESCAPE;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
}

// The hand's drag under way: the places still to go, one a tick; the last with the release.
// Before the place at escapeAt, Esc goes down at one tick and up at the next.
struct HandDrag {
    std::vector<POINT> places;
    size_t next = 0;
    bool busy = false;
    UINT_PTR timer = 0;
    size_t escapeAt = SIZE_MAX;
    int escapeTicks = 0;
};
HandDrag pendingHand;

void CALLBACK handStep(HWND, UINT, UINT_PTR, DWORD) {
    if (pendingHand.next >= pendingHand.places.size()) {
        return;
    }
    if (pendingHand.next == pendingHand.escapeAt && pendingHand.escapeTicks < 2) {
        escapeKey(pendingHand.escapeTicks++ == 0);
        return;
    }
    POINT place = pendingHand.places[pendingHand.next++];
    if (pendingHand.next < pendingHand.places.size()) {
        mouseInput({moveTo(place)});
        return;
    }
    mouseInput({moveTo(place), buttonInput(MOUSEEVENTF_LEFTUP)});
    KillTimer(nullptr, pendingHand.timer);
    pendingHand.timer = 0;
    pendingHand.busy = false;
}

// The one pending click on a message box's button.
struct BoxClick {
    std::function<bool()> done;
    ULONGLONG since = 0;
    ULONGLONG clickedAt = 0;
    bool tookTheClick = false;
    UINT_PTR timer = 0;
};
BoxClick pendingBoxClick;

HWND openBox() {
    HWND modal = openModal();
    return modal != nullptr && classOf(modal) == L"#32770" ? modal : nullptr;
}

void CALLBACK clickBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = openBox();
    ULONGLONG now = GetTickCount64();
    bool finished = false;
    if (pendingBoxClick.clickedAt != 0) {
        if (box == nullptr) {
            pendingBoxClick.tookTheClick = true;
            finished = true;
        } else if (now - pendingBoxClick.clickedAt > 2000) {
            cancel(box);
            finished = true;
        }
    } else if (box != nullptr && !pendingHand.busy && pendingBoxClick.done()) {
        RECT button{};
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        mouseInput(
            {moveTo(middle), buttonInput(MOUSEEVENTF_LEFTDOWN), buttonInput(MOUSEEVENTF_LEFTUP)});
        pendingBoxClick.clickedAt = now;
    } else if (now - pendingBoxClick.since > 10000) {
        if (box != nullptr) {
            cancel(box);
        }
        finished = true;
    }
    if (finished) {
        KillTimer(nullptr, pendingBoxClick.timer);
        pendingBoxClick.timer = 0;
        pendingBoxClick.done = nullptr;
    }
}

class Win32Host final : public ContractHost {
public:
    ~Win32Host() override {
        if (pendingHand.busy) {
            KillTimer(nullptr, pendingHand.timer);
            mouseInput({buttonInput(MOUSEEVENTF_LEFTUP)});
            pendingHand = {};
        }
        if (pendingBoxClick.timer != 0) {
            KillTimer(nullptr, pendingBoxClick.timer);
        }
        pendingBoxClick = {};
        if (pendingClick.timer != 0) {
            KillTimer(nullptr, pendingClick.timer);
            pendingClick = {};
        }
        if (otherProgram != nullptr) {
            DestroyWindow(otherProgram);
        }
        if (pendingClose.timer != 0) {
            KillTimer(nullptr, pendingClose.timer);
            pendingClose = {};
        }
    }

    Backend& backend() override { return win32; }

    // WORKAROUND: Wine 8.0: the seams that its windows on a virtual display cannot show.
    std::optional<std::string> cannotShow(Seam seam) override {
        switch (seam) {
        case Seam::windowManager:
            if (windowManager().empty()) {
                return "unmanaged Wine windows have no window manager";
            }
            return std::nullopt;
        case Seam::programMoveLoop:
            if (!windowManager().empty()) {
                return "Wine hands the move of a managed window to the window manager";
            }
            return std::nullopt;
        case Seam::movedByHand:
            if (!windowManager().empty()) {
                return "Wine ends a managed window's move once the X pointer's button is up, "
                       "and this host's hand presses no X button";
            }
            return std::nullopt;
        case Seam::minimising:
            return std::nullopt;
        }
        return std::nullopt;
    }

    bool runUntil(const std::function<bool()>& done, int limitMs) override {
        ULONGLONG start = GetTickCount64();
        while (!done()) {
            if (GetTickCount64() - start >= static_cast<ULONGLONG>(limitMs)) {
                return false;
            }
            drain();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }

    void closeNextModalWhen(std::function<bool()> done) override {
        if (pendingClose.timer != 0) {
            KillTimer(nullptr, pendingClose.timer);
        }
        pendingClose.done = std::move(done);
        pendingClose.since = GetTickCount64();
        pendingClose.timer = SetTimer(nullptr, 0, 10, pollModal);
    }

    bool runProgramLoop(int limitMs) override {
        loopStopped = false;
        UINT_PTR guard = SetTimer(nullptr, 0, static_cast<UINT>(limitMs), stopLoop);
        win32.run();
        KillTimer(nullptr, guard);
        return !loopStopped;
    }

    int64_t nowMs() override { return static_cast<int64_t>(GetTickCount64()); }

    void pressClock(MouseButton button) override {
        HWND clock = FindWindowW(L"dorvinex.clock", nullptr);
        ASSERT_NE(clock, nullptr) << "the clock window";
        if (!takesInput(clock)) {
            return;
        }
        UINT down = button == MouseButton::left    ? WM_LBUTTONDOWN
                    : button == MouseButton::right ? WM_RBUTTONDOWN
                                                   : WM_MBUTTONDOWN;
        PostMessageW(clock, down, 0, MAKELPARAM(20, 20));
        PostMessageW(clock, down + 1, 0, MAKELPARAM(20, 20));
        drain();
    }

    void dragOnClock(Point grab, const std::vector<Point>& steps, int stepMs) override {
        drag(grab, steps, SIZE_MAX, stepMs);
    }

    void dragOnClockPressingEscape(Point grab, const std::vector<Point>& before,
                                   const std::vector<Point>& after, int stepMs) override {
        std::vector<Point> all = before;
        all.insert(all.end(), after.begin(), after.end());
        drag(grab, all, before.size(), stepMs);
    }

    // The hand is the system's input: the backend's own loops take its messages as a mouse's
    // and its keys as a keyboard's.
    void drag(Point grab, const std::vector<Point>& steps, size_t escapeAt, int stepMs) {
        HWND clock = FindWindowW(L"dorvinex.clock", nullptr);
        ASSERT_NE(clock, nullptr) << "the clock window";
        RECT outer{};
        GetWindowRect(clock, &outer);
        POINT place{outer.left + grab.x, outer.top + grab.y};
        mouseInput({moveTo(place)});
        runUntil([&] { return cursorAt(place); }, 2000);
        pendingHand = {{}, 0, true, 0, escapeAt, 0};
        for (Point step : steps) {
            place = {place.x + step.x, place.y + step.y};
            pendingHand.places.push_back(place);
        }
        mouseInput({buttonInput(MOUSEEVENTF_LEFTDOWN)});
        if (steps.empty()) {
            mouseInput({buttonInput(MOUSEEVENTF_LEFTUP)});
            pendingHand.busy = false;
        } else {
            pendingHand.timer = SetTimer(nullptr, 0, static_cast<UINT>(stepMs), handStep);
        }
        EXPECT_TRUE(runUntil([] { return !pendingHand.busy; },
                             stepMs * static_cast<int>(steps.size() + 2) + 10000));
    }

    void hoverOverClock(Point place) override {
        HWND clock = FindWindowW(L"dorvinex.clock", nullptr);
        ASSERT_NE(clock, nullptr) << "the clock window";
        RECT outer{};
        GetWindowRect(clock, &outer);
        POINT at{outer.left + place.x, outer.top + place.y};
        mouseInput({moveTo(at)});
        runUntil([&] { return cursorAt(at); }, 2000);
    }

    void clickNextBoxWhen(std::function<bool()> done) override {
        if (pendingBoxClick.timer != 0) {
            KillTimer(nullptr, pendingBoxClick.timer);
        }
        pendingBoxClick = {std::move(done), GetTickCount64(), 0, false, 0};
        pendingBoxClick.timer = SetTimer(nullptr, 0, 20, clickBox);
    }
    bool boxTookTheClick() override { return pendingBoxClick.tookTheClick; }

    void clickInNextMenu(std::string caption, MouseButton button) override {
        if (pendingClick.timer != 0) {
            KillTimer(nullptr, pendingClick.timer);
        }
        pendingClick = {utf8ToWide(caption), button, false, GetTickCount64(), 0};
        pendingClick.timer = SetTimer(nullptr, 0, 10, clickMenu);
    }

    // A plain window of this process stands for the other program: it takes the keyboard as
    // one would, and the clock could take it from it as from one.
    void focusAnotherProgram() override {
        if (otherProgram == nullptr) {
            otherProgram = CreateWindowExW(0, L"STATIC", L"another program",
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 100,
                                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        }
        ShowWindow(otherProgram, SW_SHOW);
        SetForegroundWindow(otherProgram);
        SetFocus(otherProgram);
        runUntil([&] { return anotherProgramFocused(); }, 5000);
    }
    bool anotherProgramFocused() override {
        return otherProgram != nullptr && GetForegroundWindow() == otherProgram;
    }

    void pressKey(DialogId dialog, int control, Key key) override {
        HWND target = toEnd(controlWindow(dialog, control));
        PostMessageW(target, WM_KEYDOWN, key == Key::enter ? VK_RETURN : VK_ESCAPE, 1);
        drain();
    }
    void typeText(DialogId dialog, int control, std::string_view text) override {
        HWND target = toEnd(controlWindow(dialog, control));
        for (wchar_t c : utf8ToWide(text)) {
            PostMessageW(target, WM_CHAR, c, 1);
            drain();
        }
    }
    // A user's click reaches only a window that takes input: the messages below would reach
    // a disabled one too.
    void click(DialogId dialog, int control) override {
        HWND target = controlWindow(dialog, control);
        if (takesInput(target)) {
            PostMessageW(target, BM_CLICK, 0, 0);
            drain();
        }
    }
    void focusControl(DialogId dialog, int control) override {
        SetFocus(controlWindow(dialog, control));
        drain();
    }
    void pick(DialogId dialog, int control, int item) override {
        HWND list = controlWindow(dialog, control);
        RECT entry{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&entry));
        LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        drain();
    }
    void pressCloseBox(DialogId dialog) override {
        if (HWND window = windowOf(dialog); takesInput(window)) {
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            drain();
        }
    }

    // The keys are the system's input, as a keyboard's: they go to the window with the focus.
    void strike(Keystroke key) override {
        WORD modifier = key == Keystroke::shiftTab  ? VK_SHIFT
                        : key == Keystroke::ctrlTab ? VK_CONTROL
                                                    : 0;
        std::vector<INPUT> inputs;
        if (modifier != 0) {
            inputs.push_back(keyInput(modifier, 0));
        }
        inputs.push_back(keyInput(virtualKey(key), 0));
        inputs.push_back(keyInput(virtualKey(key), KEYEVENTF_KEYUP));
        if (modifier != 0) {
            inputs.push_back(keyInput(modifier, KEYEVENTF_KEYUP));
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        // An open menu's own loop reads its keys from the queue: they are left to it.
        if (openMenu() == nullptr) {
            drain();
        }
    }
    int keyboardControl(DialogId dialog) override {
        HWND window = windowOf(dialog);
        HWND focus = GetFocus();
        if (window == nullptr || focus == nullptr || GetForegroundWindow() != window ||
            GetParent(focus) != window) {
            return -1;
        }
        return GetDlgCtrlID(focus) - firstControlId;
    }

    bool dialogShown(DialogId dialog) override {
        HWND window = windowOf(dialog);
        return window != nullptr && IsWindowVisible(window) != FALSE;
    }
    bool clockOnScreen() override { return onScreen(FindWindowW(L"dorvinex.clock", nullptr)); }
    bool dialogOnScreen(DialogId dialog) override { return onScreen(windowOf(dialog)); }

    // The system menu's Minimize, which the title bar's button, the task bar and Wine's X11
    // driver for a window manager's minimise send as well.
    void minimiseClock() override { minimise(FindWindowW(L"dorvinex.clock", nullptr)); }
    void minimiseDialog(DialogId dialog) override { minimise(windowOf(dialog)); }
    std::string controlText(DialogId dialog, int control) override {
        HWND window = controlWindow(dialog, control);
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return wideToUtf8(text);
    }
    std::vector<std::string> listEntries(DialogId dialog, int control) override {
        HWND list = controlWindow(dialog, control);
        std::vector<std::string> entries;
        auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (WPARAM i = 0; static_cast<LRESULT>(i) < count; ++i) {
            std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                              L'\0');
            auto length = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
            entries.push_back(wideToUtf8(text));
        }
        return entries;
    }
    int listSelection(DialogId dialog, int control) override {
        LRESULT at = SendMessageW(controlWindow(dialog, control), LB_GETCURSEL, 0, 0);
        return at == LB_ERR ? -1 : static_cast<int>(at);
    }

    int16_t checkShown(DialogId dialog, int control) override {
        LRESULT state = SendMessageW(controlWindow(dialog, control), BM_GETCHECK, 0, 0);
        return state == BST_INDETERMINATE ? 2 : state == BST_CHECKED ? 1 : 0;
    }
    std::string clipboardText() override {
        std::string text;
        if (OpenClipboard(nullptr) == FALSE) {
            return text;
        }
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
            if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = wideToUtf8(wide);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    Rect clockShape() override {
        RECT box{};
        GetWindowRgnBox(FindWindowW(L"dorvinex.clock", nullptr), &box);
        return {box.left, box.top, box.right, box.bottom};
    }

private:
    // Runs what is queued, the messages that the user's action made included, so that one
    // action ends before the next begins.
    void drain() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            win32.dispatch(message);
        }
    }
    static bool takesInput(HWND window) {
        return IsWindowEnabled(GetAncestor(window, GA_ROOT)) != FALSE &&
               IsWindowEnabled(window) != FALSE;
    }
    // The dialog's window as the user finds it: by its title.
    static bool onScreen(HWND window) {
        return window != nullptr && IsWindowVisible(window) != FALSE && IsIconic(window) == FALSE;
    }
    void minimise(HWND window) {
        ASSERT_NE(window, nullptr) << "the window on the screen";
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        drain();
    }
    HWND windowOf(DialogId dialog) {
        return FindWindowW(nullptr, utf8ToWide(layoutOf(dialog).caption).c_str());
    }
    HWND controlWindow(DialogId dialog, int control) {
        HWND window = GetDlgItem(windowOf(dialog), firstControlId + control);
        EXPECT_NE(window, nullptr) << "control " << control << " on the screen";
        return window;
    }
    // The user clicks into a text box after its last character.
    static HWND toEnd(HWND control) {
        SetFocus(control);
        int length = GetWindowTextLengthW(control);
        SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(length), length);
        return control;
    }

    // A dialog's controls carry their layout index from this id on.
    static constexpr int firstControlId = 100;
    Win32Backend win32;
    HWND otherProgram = nullptr;
};

// --- seams of the Win32 backend alone: the shell's forms of the tray callback, the dialog
// window made at once by its creation, and the system's message for a monitor of another scale have
// no counterpart on the other hosts

// Every form of the shell's callback: version 4's event in the low word and the icon in the
// high one, and the older plain mouse message. Presses and their keyboard forms are reported
// once each; a right press's own context-menu message is the same press.
TEST(Win32Seams, TrayCallbacksBecomeOnePressEach) {
    Win32Host host;
    host.backend().connect(host.events);
    HWND service = FindWindowW(L"dorvinex.service", nullptr);
    ASSERT_NE(service, nullptr);
    for (LPARAM callback :
         {MAKELPARAM(WM_LBUTTONDOWN, 1), MAKELPARAM(WM_LBUTTONUP, 1), MAKELPARAM(NIN_SELECT, 1),
          MAKELPARAM(NIN_KEYSELECT, 1), MAKELPARAM(WM_RBUTTONDOWN, 1), MAKELPARAM(WM_RBUTTONUP, 1),
          MAKELPARAM(WM_CONTEXTMENU, 1), MAKELPARAM(WM_CONTEXTMENU, 1),
          MAKELPARAM(WM_LBUTTONDBLCLK, 1), MAKELPARAM(WM_MOUSEMOVE, 1), LPARAM{WM_LBUTTONDOWN},
          LPARAM{WM_RBUTTONDOWN}, LPARAM{WM_RBUTTONUP}}) {
        SendMessageW(service, TrayIcon::callbackMessage, 0, callback);
    }
    EXPECT_EQ(host.events.log, (std::vector<std::string>{"tray left", "tray left", "tray right",
                                                         "tray right", "tray left", "tray right"}));
}

// A dialog's window and controls are made, hidden, by its creation, and every write goes
// straight into them: the controls hold it before the first show.
TEST(Win32Seams, ADialogIsMadeHiddenAtItsCreationAndTakesTheWritesAtOnce) {
    Win32Host host;
    Backend& b = host.backend();
    b.connect(host.events);
    DialogId dialog = host.createDialog(sample::dialog());
    HWND window = FindWindowW(nullptr, L"Font Setting");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IsWindowVisible(window), FALSE);
    b.setControlText(dialog, sample::okButton, "Cancel");
    b.setControlText(dialog, sample::okButton, "OK now");
    b.insertListItem(dialog, sample::fonts, 0, "b");
    b.insertListItem(dialog, sample::fonts, 0, "a");
    EXPECT_EQ(host.controlText(dialog, sample::okButton), "OK now");
    EXPECT_EQ(host.listEntries(dialog, sample::fonts), (std::vector<std::string>{"a", "b"}));
    b.showDialog(dialog);
    ASSERT_TRUE(host.runUntil([&] { return host.dialogShown(dialog); }, 5000));
    EXPECT_EQ(host.controlText(dialog, sample::okButton), "OK now");
    EXPECT_EQ(host.listEntries(dialog, sample::fonts), (std::vector<std::string>{"a", "b"}));
    b.destroyDialog(dialog);
}

// Moved to a monitor of another scale, a dialog takes the system's rectangle and lays out its
// controls and fonts again for the new resolution.
TEST(Win32Seams, ADialogMovedToAnotherScaleIsLaidOutAgain) {
    Win32Host host;
    Backend& b = host.backend();
    b.connect(host.events);
    DialogId dialog = host.createDialog(sample::dialog());
    b.showDialog(dialog);
    HWND window = FindWindowW(nullptr, L"Font Setting");
    ASSERT_NE(window, nullptr);
    HWND button = GetDlgItem(window, 100 + sample::okButton);
    auto fontHeight = [&] {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        return std::abs(font.lfHeight);
    };
    LONG before = fontHeight();

    RECT suggested{300, 200, 300 + 310, 200 + 280};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, 300);
    EXPECT_EQ(now.top, 200);
    RECT place{};
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    // 150, 2000, 900 and 300 twips at 144 dots per inch.
    EXPECT_EQ(place.left, 15);
    EXPECT_EQ(place.top, 200);
    EXPECT_EQ(place.right - place.left, 90);
    EXPECT_EQ(place.bottom - place.top, 30);
    EXPECT_NEAR(fontHeight(), before * 1.5, 1.0);
    b.destroyDialog(dialog);
}

} // namespace
} // namespace dorvinex::win32

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dorvinex::registerContractCases([] { return std::make_unique<dorvinex::win32::Win32Host>(); });
    return RUN_ALL_TESTS();
}
