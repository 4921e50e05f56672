#include "backends/win32/MessageBoxes.h"

#include "backends/win32/Foreground.h"
#include "settings/win32/SystemFunction.h"
#include "settings/win32/WideText.h"

#include <commdlg.h>

#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::win32 {

namespace {

// A message box open now, with the window that had the keyboard as it came up; the innermost
// box last.
struct OpenBox {
    HWND box = nullptr; // known once the box has been made
    ForegroundKeeper keyboard;
};
std::vector<OpenBox> openBoxes;
HHOOK boxWatch = nullptr;

bool isMessageBox(HWND window) {
    wchar_t name[8]{};
    GetClassNameW(window, name, 8);
    return std::wstring_view(name) == L"#32770" && GetWindow(window, GW_OWNER) == nullptr;
}

// A box that hides while it has the foreground hands the keyboard back first, as a dialog of
// the program does: once it is hidden, the system would activate a window of its own choice.
LRESULT CALLBACK watchBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WORKAROUND: Wine 8.0 without a window manager: a box activated as it is made asks the X
    // server for the focus before its window is on the screen, which the server refuses, and
    // asks again only from its own message loop, with a time that the server, on a loaded
    // machine, may not have reached yet and so ignores. Once the box is on the screen it asks
    // again with the time of the input that brought it up.
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED && !openBoxes.empty() &&
        call->hwnd == openBoxes.back().box &&
        (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_SHOWWINDOW) != 0) {
        askForKeyboardAgain(call->hwnd);
    }
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGING && !openBoxes.empty()) {
        OpenBox& innermost = openBoxes.back();
        if (innermost.box == nullptr && isMessageBox(call->hwnd)) {
            innermost.box = call->hwnd;
        }
        const auto* change = reinterpret_cast<const WINDOWPOS*>(call->lParam);
        if (call->hwnd == innermost.box && (change->flags & SWP_HIDEWINDOW) != 0 &&
            GetForegroundWindow() == innermost.box) {
            innermost.keyboard.giveBackAfterClose();
        }
    }
    return CallNextHookEx(boxWatch, code, wParam, lParam);
}

} // namespace

void showMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options) {
    UINT flags = MB_OK | (options.onTop ? MB_SYSTEMMODAL : 0u) |
                 (options.toForeground ? MB_SETFOREGROUND : 0u);
    openBoxes.emplace_back();
    if (boxWatch == nullptr) {
        boxWatch = SetWindowsHookExW(WH_CALLWNDPROC, watchBoxes, nullptr, GetCurrentThreadId());
    }
    // Owned by no window, so that none of the program's windows is disabled under it.
    MessageBoxW(nullptr, utf8ToWide(text).c_str(), utf8ToWide(title).c_str(), flags);
    ForegroundKeeper keyboard = openBoxes.back().keyboard;
    openBoxes.pop_back();
    if (openBoxes.empty() && boxWatch != nullptr) {
        UnhookWindowsHookEx(boxWatch);
        boxWatch = nullptr;
    }
    // Also where the box went without the foreground and the system gave it to the clock.
    keyboard.giveBackAfterClose();
}

void showFailure(const wchar_t* what, DWORD error) {
    std::wstring text = L"dorvinex cannot ";
    text += what;
    text += L" (error " + std::to_wstring(error);
    wchar_t* reason = nullptr;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr) != 0) {
        std::wstring_view words = reason;
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r')) {
            words.remove_suffix(1);
        }
        text += L": ";
        text += words;
        LocalFree(reason);
    }
    text += L").";
    // Also on the standard error of a console the program was started from: with no display
    // the box itself cannot come up.
    HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    if (console != nullptr && console != INVALID_HANDLE_VALUE) {
        std::string line = wideToUtf8(text) + "\n";
        DWORD written = 0;
        WriteFile(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    MessageBoxW(nullptr, text.c_str(), L"dorvinex", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

namespace {

using ChooseColourCall = BOOL(WINAPI*)(LPCHOOSECOLORW);

// The colour dialog's library is loaded at the first pick rather than at start-up, where it
// would bring the printing system's libraries into every run for a dialog most runs never
// open.
ChooseColourCall chooseColourCall() {
    static const auto call = systemFunction<ChooseColourCall>(L"comdlg32.dll", "ChooseColorW");
    return call;
}

} // namespace

std::optional<Colour> pickColour(HWND owner, Colour initial, CustomColours& custom) {
    ChooseColourCall chooseColour = chooseColourCall();
    if (chooseColour == nullptr) {
        return std::nullopt;
    }
    auto toColorref = [](Colour c) { return RGB(c.red(), c.green(), c.blue()); };
    COLORREF slots[16];
    for (size_t i = 0; i < custom.size(); ++i) {
        slots[i] = toColorref(custom[i]);
    }
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.rgbResult = toColorref(initial);
    request.lpCustColors = slots;
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_PREVENTFULLOPEN;
    BOOL picked = chooseColour(&request);
    for (size_t i = 0; i < custom.size(); ++i) {
        custom[i] = Colour::rgb(GetRValue(slots[i]), GetGValue(slots[i]), GetBValue(slots[i]));
    }
    if (picked == FALSE) {
        return std::nullopt;
    }
    return Colour::rgb(GetRValue(request.rgbResult), GetGValue(request.rgbResult),
                       GetBValue(request.rgbResult));
}

} // namespace dorvinex::win32
