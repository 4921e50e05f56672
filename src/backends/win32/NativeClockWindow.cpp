#include "backends/win32/NativeClockWindow.h"

#include "backends/win32/Foreground.h"
#include "backends/win32/NeverMinimised.h"
#include "backends/win32/SizingDrag.h"
#include "backends/win32/TextDrawing.h"
#include "settings/win32/WideText.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace dorvinex::win32 {

namespace {

// The class of the system's popup menu windows.
constexpr wchar_t menuClass[] = L"#32768";

// Puts each open popup menu of this thread back on top of the topmost windows: the clock's own
// raise to the top covers them otherwise, a menu opened over the clock included.
BOOL CALLBACK raiseMenu(HWND window, LPARAM) {
    wchar_t name[std::size(menuClass)] = {};
    if (IsWindowVisible(window) &&
        GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
        std::wcscmp(name, menuClass) == 0) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return TRUE;
}

} // namespace

NativeClockWindow::NativeClockWindow() {
    // Hidden until the clock shows itself; created small, the clock sizes it at once. Never
    // activated: not by a click, and not by the system when the foreground window closes and
    // the next window is to be activated, which would otherwise be the topmost clock. With no
    // caption the minimise box draws no button; it lets Wine pass a window manager's minimise
    // on as SC_MINIMIZE, which the clock undoes, where it would leave the window iconic unseen.
    create(L"dorvinex.clock", 0, nullptr, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
           L"dorvinex", WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 0, 2 * clockFrame + 1,
           2 * clockFrame + 1, nullptr);
    currentDpi = dpiOf(handle());
}

Geometry NativeClockWindow::geometry() const {
    RECT r{};
    GetWindowRect(handle(), &r);
    // The place by the monitor it is on, the size by the window's own resolution.
    Point place = desktop.toLogical({r.left, r.top});
    return {place.x, place.y, toLogical(r.right - r.left, currentDpi),
            toLogical(r.bottom - r.top, currentDpi)};
}

void NativeClockWindow::placeWindow(HWND after, int left, int top, int width, int height,
                                    UINT flags) {
    bool outer = ownMove;
    ownMove = true;
    SetWindowPos(handle(), after, left, top, width, height, flags | SWP_NOACTIVATE);
    ownMove = outer;
}

void NativeClockWindow::setPlace(int32_t left, int32_t top) {
    POINT place = desktop.toDevice({left, top});
    placeWindow(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void NativeClockWindow::setSize(int32_t width, int32_t height) {
    placeWindow(nullptr, 0, 0, toDevice(width, currentDpi), toDevice(height, currentDpi),
                SWP_NOMOVE | SWP_NOZORDER);
}

bool NativeClockWindow::visible() const {
    return IsWindowVisible(handle()) != FALSE;
}

void NativeClockWindow::setVisible(bool visible) {
    // The pointer is inside the hide rectangle while it drags the left or top edge; the clock
    // stays while the user sizes it, and the next tick after the drag hides it if the pointer
    // is still over it.
    if (!visible && inSizingDrag) {
        return;
    }
    ShowWindow(handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void NativeClockWindow::raiseTopmost() {
    placeWindow(HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    EnumThreadWindows(GetCurrentThreadId(), raiseMenu, 0);
}

void NativeClockWindow::setRegion(Rect logical) {
    region = logical;
    hasRegion = true;
    applyRegion();
}

void NativeClockWindow::applyRegion() {
    if (!hasRegion) {
        return;
    }
    RECT r = toDevice(region, currentDpi);
    OwnedRegion shape(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    // The system owns the region once the window has taken it.
    if (SetWindowRgn(handle(), shape.get(), TRUE) != 0) {
        shape.release();
    }
}

void NativeClockWindow::setSurfaceVisible(bool visible) {
    surfaceVisible = visible;
    InvalidateRect(handle(), nullptr, FALSE);
}

void NativeClockWindow::showBody(const BodyImage& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top-down, as the image is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) {
        return;
    }
    // 0x00RRGGBB words are the DIB's blue, green, red, unused bytes.
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(Colour));
    body = std::move(bitmap);
    bodySize = {image.width, image.height};
    InvalidateRect(handle(), nullptr, FALSE);
}

void NativeClockWindow::showLines(const std::array<LineView, 2>& newLines) {
    lines = newLines;
    InvalidateRect(handle(), nullptr, FALSE);
}

LabelSize NativeClockWindow::measure(const LineFont& font, std::string_view caption) {
    WindowDc dc(handle());
    SelectGuard select(dc.get(), fonts.get(font, currentDpi));
    TextLines text = textLines(dc.get(), font, currentDpi);
    SIZE extent = captionExtent(dc.get(), caption, text.lineHeight);
    double scale = static_cast<double>(currentDpi) / logicalDpi;
    return {extent.cx / scale, extent.cy / scale};
}

// The system's move loop, asked for as the window menu's Move with the mouse: SC_MOVE with
// HTCAPTION follows the pointer until the button's release. A title-bar press
// (WM_NCLBUTTONDOWN) would start the same loop, but its default handling activates the window
// first, taking the keyboard from the user's program; WM_MOUSEACTIVATE covers only the
// system's own clicks. Should the clock still end up in the foreground, the window that had it
// gets it back, as after the menu.
void NativeClockWindow::moveWithPointer() {
    POINT at{};
    GetCursorPos(&at);
    ForegroundKeeper keyboard;
    inMoveLoop = true;
    ReleaseCapture();
    SendMessageW(handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(at.x, at.y));
    inMoveLoop = false;
    keyboard.giveBack();
}

void NativeClockWindow::endSizingDrag() {
    if (inSizingDrag) {
        inSizingDrag = false;
        ReleaseCapture();
    }
}

LRESULT NativeClockWindow::framePressed(WPARAM hit, LPARAM lParam) {
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT) {
        return byDefault(WM_NCLBUTTONDOWN, hit, lParam);
    }
    sizeWithPointer(hit, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
}

// The sizing drag is the program's own loop rather than the system's: a size warning must be
// able to end it before its box comes up, and the system's loop holds the pointer until the
// button is released, so that the box would take no click. The window follows the pointer, the
// place where the button is released included, and every size it takes is the user's. The
// drag also ends when the capture goes elsewhere, at a move with the button already up, and at
// Esc, which gives the window back its size at the press (SizingDrag.cpp says why).
// WORKAROUND: Wine 8.0: its loop holds the pointer grabbed even past a ReleaseCapture, so the
// system's loop cannot be let go of early there either.
void NativeClockWindow::sizeWithPointer(WPARAM edge, POINT start) {
    // How often Esc is looked at while no message comes.
    constexpr DWORD escapePollMs = 50;
    RECT from{};
    GetWindowRect(handle(), &from);
    SetCapture(handle());
    inSizingDrag = true;
    while (inSizingDrag && GetCapture() == handle()) {
        MSG message{};
        bool got = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
        if (got && message.message == WM_QUIT) {
            // The program's end is for the main loop to see.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        bool escapeDown = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
        SizingStep step = sizingStepOf(message, handle(), escapeDown);
        if (step == SizingStep::cancel) {
            sizeTo(edge, from, start, start);
            break;
        }
        if (step == SizingStep::end) {
            break;
        }
        if (step == SizingStep::follow || step == SizingStep::release) {
            POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            ClientToScreen(handle(), &at);
            sizeTo(edge, from, start, at);
            if (step == SizingStep::release) {
                break;
            }
            continue;
        }
        if (!got) {
            MsgWaitForMultipleObjectsEx(0, nullptr, escapePollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    endSizingDrag();
}

void NativeClockWindow::sizeTo(WPARAM edge, const RECT& from, POINT start, POINT at) {
    RECT to = from;
    LONG dx = at.x - start.x;
    LONG dy = at.y - start.y;
    // A window is at least one pixel across, whichever edge is dragged.
    if (edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT) {
        to.left = std::min(from.left + dx, from.right - 1);
    } else if (edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT) {
        to.right = std::max(from.right + dx, from.left + 1);
    }
    if (edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT) {
        to.top = std::min(from.top + dy, from.bottom - 1);
    } else if (edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT) {
        to.bottom = std::max(from.bottom + dy, from.top + 1);
    }
    RECT now{};
    GetWindowRect(handle(), &now);
    if (EqualRect(&now, &to) != FALSE) {
        return;
    }
    SetWindowPos(handle(), nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeClockWindow::paint() {
    PAINTSTRUCT ps{};
    HDC screen = BeginPaint(handle(), &ps);
    RECT client{};
    GetClientRect(handle(), &client);
    // Drawn off-screen first so that the lines never flicker over a bare body.
    OwnedMemoryDc buffer(CreateCompatibleDC(screen));
    OwnedBitmap canvas(CreateCompatibleBitmap(screen, client.right, client.bottom));
    {
        SelectGuard selectCanvas(buffer.get(), canvas.get());
        FillRect(buffer.get(), &client, GetSysColorBrush(COLOR_WINDOW));
        if (surfaceVisible) {
            if (body) {
                OwnedMemoryDc source(CreateCompatibleDC(screen));
                SelectGuard selectBody(source.get(), body.get());
                BitBlt(buffer.get(), 0, 0, bodySize.cx, bodySize.cy, source.get(), 0, 0, SRCCOPY);
            }
            for (const LineView& line : lines) {
                drawLine(buffer.get(), line);
            }
        }
        BitBlt(screen, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
    }
    EndPaint(handle(), &ps);
    if (surfaceVisible && body && !painted) {
        painted = true;
        if (firstFrameWatcher != nullptr) {
            PostMessageW(firstFrameWatcher, firstFrameMessage, 0, 0);
        }
    }
}

void NativeClockWindow::drawLine(HDC dc, const LineView& line) {
    if (line.caption.empty()) {
        return;
    }
    SelectGuard select(dc, fonts.get(line.font, currentDpi));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(line.colour.red(), line.colour.green(), line.colour.blue()));
    TextLines text = textLines(dc, line.font, currentDpi);
    // Line by line, each where the label's measure puts it.
    const int left = toDevice(line.left, currentDpi);
    int top = toDevice(line.top, currentDpi) + text.shift;
    std::string_view rest = line.caption;
    while (true) {
        size_t end = rest.find('\n');
        std::wstring part = utf8ToWide(rest.substr(0, end));
        RECT place{left, top, left + 1, top + 1};
        DrawTextW(dc, part.c_str(), static_cast<int>(part.size()), &place,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS);
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
        top += text.lineHeight;
    }
}

LRESULT NativeClockWindow::report(void (BackendEvents::*event)()) {
    if (events != nullptr) {
        (events->*event)();
    }
    return 0;
}

LRESULT NativeClockWindow::hitTest(LPARAM lParam) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT window{};
    GetWindowRect(handle(), &window);
    int frame = toDevice(clockFrame, currentDpi);
    bool left = at.x < window.left + frame;
    bool right = at.x >= window.right - frame;
    bool top = at.y < window.top + frame;
    bool bottom = at.y >= window.bottom - frame;
    if (!left && !right && !top && !bottom) {
        return HTCLIENT;
    }
    // Sizing is offered only while the region lays the frame open, which is Resize mode.
    bool frameShown = hasRegion && region.left < clockFrame && region.top < clockFrame;
    if (!frameShown) {
        return HTBORDER;
    }
    if (top) {
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    }
    if (bottom) {
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    return left ? HTLEFT : HTRIGHT;
}

LRESULT NativeClockWindow::frameSize(WPARAM wParam, LPARAM lParam) {
    // The frame is exactly 4 logical pixels on every side, whatever the system's own sizing
    // border is.
    auto* r = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                              : reinterpret_cast<RECT*>(lParam);
    int frame = toDevice(clockFrame, currentDpi);
    InflateRect(r, -frame, -frame);
    // A window smaller than its two frames has an empty client area, not an inverted one.
    r->right = std::max(r->right, r->left);
    r->bottom = std::max(r->bottom, r->top);
    return 0;
}

LRESULT NativeClockWindow::pressed(UINT message) {
    if (events != nullptr) {
        events->clockPressed(message == WM_LBUTTONDOWN   ? MouseButton::left
                             : message == WM_RBUTTONDOWN ? MouseButton::right
                                                         : MouseButton::middle);
    }
    return 0;
}

LRESULT NativeClockWindow::placeChanged(const WINDOWPOS& change) {
    // A minimised window lies off the screen until it is restored: that is no place of the clock.
    if (IsIconic(handle()) != FALSE) {
        undoMinimise(handle());
        return 0;
    }
    bool movedOrSized = (change.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
    if (!movedOrSized || ownMove || inMoveLoop) {
        return 0;
    }
    return report(inSizingDrag ? &BackendEvents::clockResizedByUser
                               : &BackendEvents::clockMovedBySystem);
}

LRESULT NativeClockWindow::dpiChanged(UINT newDpi, const RECT& suggested) {
    currentDpi = newDpi;
    desktop = MonitorMap::ofDesktop();
    placeWindow(nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                suggested.bottom - suggested.top, SWP_NOZORDER);
    applyRegion();
    InvalidateRect(handle(), nullptr, FALSE);
    return report(&BackendEvents::clockMovedBySystem);
}

LRESULT NativeClockWindow::desktopChanged() {
    desktop = MonitorMap::ofDesktop();
    return report(&BackendEvents::clockMovedBySystem);
}

LRESULT NativeClockWindow::sessionEnding(WPARAM ending) {
    return ending != FALSE ? report(&BackendEvents::clockCloseRequested) : 0;
}

LRESULT NativeClockWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCALCSIZE:
        return frameSize(wParam, lParam);
    case WM_GETMINMAXINFO:
        // Without this DefWindowProc enlarges the clock's small sizes on every SetWindowPos.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {1, 1};
        return 0;
    case WM_NCHITTEST:
        return hitTest(lParam);
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return pressed(message);
    case WM_NCLBUTTONDOWN:
        return framePressed(wParam, lParam);
    case WM_CAPTURECHANGED:
        // The capture went to another window or was let go: the drag is over, even should the
        // capture come back.
        inSizingDrag = false;
        return 0;
    case WM_WINDOWPOSCHANGED:
        return placeChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
    case restoreMessage:
        restoreFromMinimise(handle());
        return 0;
    case WM_DPICHANGED:
        return dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    case WM_DISPLAYCHANGE:
        return desktopChanged();
    case WM_SETTINGCHANGE:
        return wParam == SPI_SETWORKAREA ? desktopChanged() : 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_CLOSE:
        return report(&BackendEvents::clockCloseRequested);
    case WM_ENDSESSION:
        return sessionEnding(wParam);
    default:
        return byDefault(message, wParam, lParam);
    }
}

} // namespace dorvinex::win32
