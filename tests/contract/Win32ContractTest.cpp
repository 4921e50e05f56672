// The contract suite on the Win32 backend, with real windows: win32_contract.sh runs it under
// Wine on a virtual display, with unmanaged windows and with managed ones under a window
// manager.

#include "ContractHost.h"
#include "backends/win32/Win32Backend.h"
#include "settings/win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

class Win32Host final : public ContractHost {
public:
    ~Win32Host() override {
        if (pendingClose.timer != 0) {
            KillTimer(nullptr, pendingClose.timer);
            pendingClose = {};
        }
    }

    Backend& backend() override { return win32; }

    std::optional<std::string> cannotShow(Seam seam) override {
        switch (seam) {
        case Seam::keyboardFocus:
        case Seam::windowManager:
            if (windowManager().empty()) {
                return "unmanaged Wine windows have no window manager to hand the focus";
            }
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
    void click(DialogId dialog, int control) override {
        PostMessageW(controlWindow(dialog, control), BM_CLICK, 0, 0);
        drain();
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
        PostMessageW(windowOf(dialog), WM_SYSCOMMAND, SC_CLOSE, 0);
        drain();
    }

    bool dialogShown(DialogId dialog) override {
        HWND window = windowOf(dialog);
        return window != nullptr && IsWindowVisible(window) != FALSE;
    }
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

private:
    // Runs what is queued, the messages that the user's action made included, so that one
    // action ends before the next begins.
    void drain() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            win32.dispatch(message);
        }
    }
    // The dialog's window as the user finds it: by its title.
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
};

} // namespace
} // namespace dorvinex::win32

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dorvinex::registerContractCases([] { return std::make_unique<dorvinex::win32::Win32Host>(); });
    return RUN_ALL_TESTS();
}
