#include "backends/win32/Win32Backend.h"

#include "backends/win32/Dpi.h"
#include "backends/win32/PopupMenu.h"
#include "backends/win32/ResourceIds.h"
#include "backends/win32/SystemServices.h"

namespace dorvinex::win32 {
namespace {

// Timer ids on the service window: the forms layer's ids moved up, as SetTimer's 0 is no id.
constexpr UINT_PTR timerBase = 1000;
// Posted to the service window to free the dialogs destroyed inside their own messages.
constexpr UINT freeClosedDialogs = WM_APP + 2;

HICON programIcon() {
    return static_cast<HICON>(LoadImageW(programInstance(), MAKEINTRESOURCEW(IDI_DORVINEX),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0));
}

} // namespace

Win32Backend::ServiceWindow::ServiceWindow(Win32Backend& owner) : backend(owner) {
    create(L"dorvinex.service", 0, nullptr, WS_EX_TOOLWINDOW, L"", WS_POPUP, 0, 0, 0, 0, nullptr);
}

LRESULT Win32Backend::ServiceWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam >= timerBase) {
        if (backend.events != nullptr) {
            backend.events->timerFired(static_cast<TimerId>(wParam - timerBase));
        }
        return 0;
    }
    if (message == TrayIcon::callbackMessage) {
        backend.pressTray(lParam);
        return 0;
    }
    if (message == freeClosedDialogs) {
        backend.closing.clear();
        return 0;
    }
    if (message == backend.taskbarCreated && message != 0) {
        backend.tray.addAgain();
        return 0;
    }
    return byDefault(message, wParam, lParam);
}

Win32Backend::Win32Backend()
    : service(*this), tray(service.handle(), programIcon()),
      taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {}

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
    return trackPopupMenu(service.handle(), entries, rightButtonToo);
}

void Win32Backend::startTimer(TimerId timer, int32_t periodMs) {
    SetTimer(service.handle(), timerBase + static_cast<UINT_PTR>(timer),
             static_cast<UINT>(periodMs), nullptr);
}

void Win32Backend::stopTimer(TimerId timer) {
    KillTimer(service.handle(), timerBase + static_cast<UINT_PTR>(timer));
}

Point Win32Backend::pointerPosition() {
    // On a locked desktop the query fails; the place seen last stands.
    POINT at{};
    if (GetCursorPos(&at) != FALSE) {
        lastPointer = at;
    }
    return {toLogical(lastPointer.x, clock.dpi()), toLogical(lastPointer.y, clock.dpi())};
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
    return monitorWorkAreas(clock.dpi());
}

void Win32Backend::messageBox(std::string_view text, std::string_view title,
                              MessageBoxOptions options) {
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
    tray.add(tip);
}

void Win32Backend::deleteTrayIcon() {
    tray.remove();
}

void Win32Backend::pressTray(LPARAM mouseMessage) {
    if (events == nullptr) {
        return;
    }
    if (mouseMessage == WM_LBUTTONDOWN) {
        events->trayPressed(MouseButton::left);
    } else if (mouseMessage == WM_RBUTTONDOWN) {
        events->trayPressed(MouseButton::right);
    }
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

void Win32Backend::endProgram() {
    tray.remove();
    ExitProcess(0);
}

} // namespace dorvinex::win32
