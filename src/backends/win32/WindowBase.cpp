#include "backends/win32/WindowBase.h"

#include "backends/win32/ResourceIds.h"

namespace dorvinex::win32 {

HINSTANCE programInstance() {
    return GetModuleHandleW(nullptr);
}

WindowBase::~WindowBase() {
    if (hwnd != nullptr) {
        // The derived object is gone by now: the window's last messages go to DefWindowProcW.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
}

bool WindowBase::create(const wchar_t* className, UINT classStyle, HBRUSH background, DWORD exStyle,
                        const wchar_t* title, DWORD style, int left, int top, int width, int height,
                        HWND owner) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(programInstance(), className, &existing) == FALSE) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = thunk;
        windowClass.hInstance = programInstance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = className;
        windowClass.hIcon = LoadIconW(programInstance(), MAKEINTRESOURCEW(IDI_DORVINEX));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(programInstance(), MAKEINTRESOURCEW(IDI_DORVINEX), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        if (RegisterClassExW(&windowClass) == 0) {
            return false;
        }
    }
    CreateWindowExW(exStyle, className, title, style, left, top, width, height, owner, nullptr,
                    programInstance(), this);
    return hwnd != nullptr;
}

LRESULT CALLBACK WindowBase::thunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = self->onMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd = nullptr;
    }
    return result;
}

} // namespace dorvinex::win32
