#include "backends/win32/SystemServices.h"

#include "backends/win32/Dpi.h"
#include "backends/win32/TextDrawing.h"
#include "settings/win32/SystemFunction.h"
#include "settings/win32/WideText.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace dorvinex::win32 {

Moment localMoment() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond};
}

namespace {

std::string localeText(LCTYPE item, const char* fallback) {
    wchar_t text[16]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, static_cast<int>(std::size(text))) ==
        0) {
        return fallback;
    }
    return wideToUtf8(text);
}

int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(param);
    std::wstring_view face = font->lfFaceName;
    // Vertical faces of East Asian fonts have their names begin with "@".
    if (face.empty() || face.front() == L'@') {
        return 1;
    }
    std::string name = wideToUtf8(face);
    // Each family comes once for every character set it covers.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
    }
    return 1;
}

} // namespace

DateTimeSeparators localeSeparators() {
    return {localeText(LOCALE_SDATE, "/"), localeText(LOCALE_STIME, ":")};
}

std::vector<std::string> fontFamilyNames() {
    std::vector<std::string> names;
    HDC screen = GetDC(nullptr);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &all, collectFamily, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);
    return names;
}

void putOnClipboard(HWND owner, std::string_view text) {
    std::wstring wide = captionForDrawing(text);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) {
            Sleep(10);
        }
    }
    if (!opened) {
        return;
    }
    EmptyClipboard();
    size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory != nullptr) {
        if (void* target = GlobalLock(memory); target != nullptr) {
            std::memcpy(target, wide.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void showMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options) {
    UINT flags = MB_OK | (options.onTop ? MB_SYSTEMMODAL : 0u) |
                 (options.toForeground ? MB_SETFOREGROUND : 0u);
    // Owned by no window, so that none of the program's windows is disabled under it.
    MessageBoxW(nullptr, utf8ToWide(text).c_str(), utf8ToWide(title).c_str(), flags);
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
