#include "backends/win32/MessageBoxes.h"

#include "backends/win32/Foreground.h"
#include "settings/win32/SystemFunction.h"
#include "settings/win32/WideText.h"

#include <commdlg.h>

#include <string>

namespace dorvinex::win32 {

void showMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options) {
    UINT flags = MB_OK | (options.onTop ? MB_SYSTEMMODAL : 0u) |
                 (options.toForeground ? MB_SETFOREGROUND : 0u);
    // Owned by no window, so that none of the program's windows is disabled under it. As the
    // box goes, the system activates the program's next window, the topmost clock, which must
    // not keep the keyboard.
    ForegroundKeeper keyboard;
    MessageBoxW(nullptr, utf8ToWide(text).c_str(), utf8ToWide(title).c_str(), flags);
    keyboard.giveBack();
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
