#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// A window object bound to its HWND: it binds itself at WM_NCCREATE and unbinds at
// WM_NCDESTROY, and every message in between goes to onMessage.
class WindowBase {
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND handle() const { return hwnd; }
    // False when the window could not be made; creationError() then holds GetLastError's code.
    bool made() const { return hwnd != nullptr; }
    DWORD creationError() const { return failure; }

protected:
    ~WindowBase();

    // Registers the class on first use and creates the window bound to this object.
    bool create(const wchar_t* className, UINT classStyle, HBRUSH background, DWORD exStyle,
                const wchar_t* title, DWORD style, int left, int top, int width, int height,
                HWND owner);
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT byDefault(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK thunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    DWORD failure = 0;
};

// The program's instance, for classes, resources and windows.
HINSTANCE programInstance();

} // namespace dorvinex::win32
