#include "backends/win32/Win32Backend.h"

#include "backends/win32/Clipboard.h"
#include "backends/win32/Dpi.h"
#include "backends/win32/LineFonts.h"
#include "backends/win32/LocalClock.h"
#include "backends/win32/MessageBoxes.h"
#include "backends/win32/PopupMenu.h"
#include "backends/win32/ResourceIds.h"
#include "settings/win32/SystemFunction.h"

#include <commctrl.h>
#include <string>

namespace dorvinex::win32 {
namespace {

// Posted to the service window to free the dialogs destroyed inside their own messages.
constexpr UINT freeClosedDialogs = WM_APP + 2;

// Posted to the service window once the clock has shown its first frame.
constexpr UINT firstFrameShown = WM_APP + 3;

// Posted to the service window by the raw input's thread as the pointer moves.
constexpr UINT pointerMovedMessage = WM_APP + 4;

// The service window's timer that tries the tray icon again while the shell has not taken it,
// below the forms layer's ids.
constexpr UINT_PTR trayRetryTimer = 1;
constexpr UINT trayRetryPeriodMs = 2000;

// The icon for the notification area, at the size the shell shows there and drawn from the
// resource's own picture of that size rather than shrunk from a larger one. A system without
// LoadIconMetric gets the icon at the small icon size.
HICON trayPicture() {
    using LoadIconMetricCall = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, HICON*);
    static const auto loadIconMetric =
        systemFunction<LoadIconMetricCall>(L"comctl32.dll", "LoadIconMetric");
    HICON icon = nullptr;
    if (loadIconMetric != nullptr &&
        SUCCEEDED(
            loadIconMetric(programInstance(), MAKEINTRESOURCEW(IDI_DORVINEX), LIM_SMALL, &icon))) {
        return icon;
    }
    return static_cast<HICON>(LoadImageW(programInstance(), MAKEINTRESOURCEW(IDI_DORVINEX),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0));
}

} // namespace

Win32Backend::ServiceWindow::ServiceWindow(Win32Backend& owner) : backend(owner) {
    create(L"dorvinex.service", 0, nullptr, WS_EX_TOOLWINDOW, L"", WS_POPUP, 0, 0, 0, 0, nullptr);
}

LRESULT Win32Backend::ServiceWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && Timers::owns(wParam)) {
        std::optional<TimerId> fired = backend.timers.woke(wParam);
        if (fired && backend.events != nullptr) {
            backend.events->timerFired(*fired);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == trayRetryTimer) {
        backend.tray.tryAgain();
        backend.keepTryingTheTray();
        return 0;
    }
    if (message == TrayIcon::callbackMessage) {
        backend.pressTray(wParam, lParam);
        return 0;
    }
    if (message == freeClosedDialogs) {
        backend.closing.clear();
        return 0;
    }
    if (message == firstFrameShown) {
        backend.addWaitingTrayIcon();
        return 0;
    }
    if (message == pointerMovedMessage) {
        backend.report(&BackendEvents::pointerMoved);
        return 0;
    }
    // Sent to every top-level window when the system's clock is set, and by the date and time
    // settings when they change the time zone.
    if (message == WM_TIMECHANGE) {
        backend.report(&BackendEvents::systemTimeChanged);
        return 0;
    }
    if (message == backend.tray.shellStarted() && message != 0) {
        backend.tray.addAgain();
        backend.keepTryingTheTray();
        return 0;
    }
    return byDefault(message, wParam, lParam);
}

Win32Backend::Win32Backend() : service(*this), timers(service.handle()), tray(service.handle()) {
    clock.afterFirstFrame(service.handle(), firstFrameShown);
    if (!clock.made()) {
        showFailure(L"make its window", clock.creationError());
    } else if (!service.made()) {
        showFailure(L"make its window", service.creationError());
    }
}

void Win32Backend::failAndEnd(const wchar_t* what, DWORD error) {
    tray.remove();
    showFailure(what, error);
    ExitProcess(failureExitCode);
}

void Win32Backend::connect(BackendEvents& sink) {
    events = &sink;
    clock.connect(sink);
}

int Win32Backend::run() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

void Win32Backend::dispatch(MSG& message) {
    if (translateForDialog(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32Backend::translateForDialog(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || message.hwnd == nullptr) {
        return false;
    }
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    for (auto& [id, dialog] : dialogs) {
        if (dialog->handle() == root) {
            return dialog->translate(message);
        }
    }
    return false;
}

double Win32Backend::deviceScale() {
    return static_cast<double>(clock.dpi()) / logicalDpi;
}

std::optional<int> Win32Backend::popupMenu(const std::vector<MenuEntry>& entries,
                                           bool rightButtonToo) {
    clock.endSizingDrag();
    return trackPopupMenu(service.handle(), entries, rightButtonToo, trayPressAt);
}

void Win32Backend::startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) {
    if (!timers.start(timer, periodMs, precision)) {
        failAndEnd(L"start its timer", GetLastError());
    }
}

void Win32Backend::stopTimer(TimerId timer) {
    timers.stop(timer);
}

// On a locked desktop the query fails: the pointer is lost. The system sees the pointer
// everywhere else, so it is never only outside the watched area.
PointerReading Win32Backend::readPointer(Rect) {
    // Raw input is asked for at the first reading, which comes after start-up: its thread then
    // makes its window while the clock's first frame is already up, not beside it. Its reports
    // are trusted only once later readings have borne them out.
    if (!motion) {
        motion.emplace(service.handle(), pointerMovedMessage);
    }
    POINT at{};
    if (GetCursorPos(&at) == FALSE) {
        trust.reading(std::nullopt, motion->motions());
        return {};
    }
    Point place = clock.monitors().toLogical(at);
    trust.reading(place, motion->motions());
    return PointerReading::at(place);
}

bool Win32Backend::ctrlDown() {
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

Moment Win32Backend::localTime() {
    return localMoment();
}

DateTimeSeparators Win32Backend::dateTimeSeparators() {
    return localeSeparators();
}

std::vector<std::string> Win32Backend::screenFontNames() {
    return fontFamilyNames();
}

std::vector<Rect> Win32Backend::workAreas() {
    return clock.monitors().workAreas();
}

void Win32Backend::messageBox(std::string_view text, std::string_view title,
                              MessageBoxOptions options) {
    // A box must never come up inside the user's sizing drag, whose capture would keep every
    // click from it: the drag ends first.
    clock.endSizingDrag();
    showMessageBox(text, title, options);
}

std::optional<Colour> Win32Backend::chooseColour(DialogId owner, Colour initial,
                                                 CustomColours& custom) {
    NativeDialog* dialog = find(owner);
    return pickColour(dialog != nullptr ? dialog->handle() : clock.handle(), initial, custom);
}

void Win32Backend::setClipboardText(std::string_view text) {
    putOnClipboard(service.handle(), text);
}

void Win32Backend::addTrayIcon(std::string_view tip) {
    // Start-up adds the icon before it shows the clock; the icon comes right after the clock's
    // first frame, which its picture's library would otherwise hold up.
    if (!clock.firstFrameShown()) {
        waitingTrayTip = std::string(tip);
        return;
    }
    tray.add(tip, trayPicture());
    keepTryingTheTray();
}

void Win32Backend::addWaitingTrayIcon() {
    if (waitingTrayTip) {
        tray.add(*waitingTrayTip, trayPicture());
        waitingTrayTip.reset();
        keepTryingTheTray();
    }
}

// A shell that is busy or not up yet at logon may refuse the icon, and TaskbarCreated comes
// only when a shell starts: without these tries a shell already up would never show it.
void Win32Backend::keepTryingTheTray() {
    if (tray.waitingForShell()) {
        SetTimer(service.handle(), trayRetryTimer, trayRetryPeriodMs, nullptr);
    } else {
        KillTimer(service.handle(), trayRetryTimer);
    }
}

void Win32Backend::deleteTrayIcon() {
    waitingTrayTip.reset();
    tray.remove();
    keepTryingTheTray();
}

void Win32Backend::report(void (BackendEvents::*event)()) {
    if (events != nullptr) {
        (events->*event)();
    }
}

void Win32Backend::pressTray(WPARAM wParam, LPARAM lParam) {
    std::optional<TrayPress> press = tray.pressOf(wParam, lParam);
    if (!press || events == nullptr) {
        return;
    }
    POINT at{};
    if (press->anchor) {
        at = *press->anchor;
    } else {
        GetCursorPos(&at);
    }
    trayPressAt = at;
    events->trayPressed(press->button);
    trayPressAt.reset();
}

NativeDialog* Win32Backend::find(DialogId dialog) {
    auto found = dialogs.find(dialog);
    return found != dialogs.end() ? found->second.get() : nullptr;
}

DialogId Win32Backend::createDialog(const DialogLayout& layout) {
    DialogId id = nextDialog++;
    dialogs.emplace(id, std::make_unique<NativeDialog>(id, layout, clock.handle(), events));
    return id;
}

void Win32Backend::destroyDialog(DialogId dialog) {
    auto found = dialogs.find(dialog);
    if (found == dialogs.end()) {
        return;
    }
    // The call may come from inside one of the dialog's own messages (its close box): hide it
    // now and destroy it once that message has returned.
    found->second->hide();
    closing.push_back(std::move(found->second));
    dialogs.erase(found);
    PostMessageW(service.handle(), freeClosedDialogs, 0, 0);
}

void Win32Backend::showDialog(DialogId dialog) {
    if (NativeDialog* d = find(dialog)) {
        d->show();
    }
}

void Win32Backend::hideDialog(DialogId dialog) {
    if (NativeDialog* d = find(dialog)) {
        d->hide();
    }
}

Geometry Win32Backend::dialogFrame(DialogId dialog) {
    NativeDialog* d = find(dialog);
    return d != nullptr ? d->frame() : Geometry{};
}

void Win32Backend::placeDialog(DialogId dialog, int32_t left, int32_t top) {
    if (NativeDialog* d = find(dialog)) {
        d->place(left, top);
    }
}

void Win32Backend::setControlText(DialogId dialog, int control, std::string_view text) {
    if (NativeDialog* d = find(dialog)) {
        d->setText(control, text);
    }
}

void Win32Backend::setControlCheck(DialogId dialog, int control, int16_t value) {
    if (NativeDialog* d = find(dialog)) {
        d->setCheck(control, value);
    }
}

void Win32Backend::insertListItem(DialogId dialog, int control, int position,
                                  std::string_view item) {
    if (NativeDialog* d = find(dialog)) {
        d->insertItem(control, position, item);
    }
}

void Win32Backend::clearListSelection(DialogId dialog, int control) {
    if (NativeDialog* d = find(dialog)) {
        d->clearSelection(control);
    }
}

// WM_QUIT ends every modal loop open (each posts it on) and then the event loop; the program's
// entry point returns after it.
void Win32Backend::endProgram() {
    events = nullptr;
    clock.disconnect();
    for (auto& [id, dialog] : dialogs) {
        dialog->disconnect();
    }
    tray.remove();
    clock.endSizingDrag();
    clock.setVisible(false);
    PostQuitMessage(0);
}

} // namespace dorvinex::win32
