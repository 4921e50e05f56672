// idle_probe: a bare Win32 program with one 100 ms timer, the yardstick of what an idle clock
// costs. "timer": the timer does nothing; "poll": it asks for the pointer and the Ctrl key as
// the clock's tick must, and shows a window of the clock's first size and place painted in the
// clock's face colour, the yardstick of the clock's first frame. It runs until it is ended.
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
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH face = CreateSolidBrush(RGB(247, 160, 2));
        FillRect(dc, &paint.rcPaint, face);
        DeleteObject(face);
        EndPaint(window, &paint);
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
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"idle_probe", L"idle_probe",
                                  WS_POPUP, 50, 50, 135, 61, nullptr, nullptr, instance, nullptr);
    if (pollInput) {
        ShowWindow(window, SW_SHOWNA);
    }
    SetTimer(window, 1, 100, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
