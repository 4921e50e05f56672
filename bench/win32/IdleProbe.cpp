// idle_probe: a bare Win32 program with one 100 ms timer, the yardstick of what an idle clock
// costs. "timer": the timer does nothing; "poll": it asks for the pointer and the Ctrl key as
// the clock's tick must. It runs until it is ended.
#include <windows.h>

#include <cwchar>

namespace {

bool pollInput = false;

LRESULT CALLBACK probeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && pollInput) {
        POINT at{};
        GetCursorPos(&at);
        GetAsyncKeyState(VK_CONTROL);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    pollInput = std::wcsstr(commandLine, L"poll") != nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = probeWindow;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"idle_probe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"idle_probe", L"idle_probe", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    SetTimer(window, 1, 100, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
