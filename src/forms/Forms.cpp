#include "forms/Forms.h"

#include "forms/DialogForm.h"

#include <algorithm>

namespace dorvinex {

namespace {

// Flattens the visible items into entries numbered by their place in `items`.
std::vector<MenuEntry> entriesOf(std::vector<MenuItem>& children, std::vector<MenuItem*>& items) {
    std::vector<MenuEntry> entries;
    for (MenuItem& item : children) {
        if (!item.visible) {
            continue;
        }
        MenuEntry entry;
        entry.id = static_cast<int>(items.size());
        items.push_back(&item);
        entry.caption = item.caption;
        entry.separator = item.caption == "-";
        entry.checked = item.checked;
        entry.enabled = item.enabled && !entry.separator;
        entry.submenu = entriesOf(item.children, items);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Runs the Click of the item a menu's entry id names; a separator, a disabled item, one that
// opens a submenu and an id the menu does not have are never chosen.
void runChosen(const std::vector<MenuItem*>& items, std::optional<int> chosen) {
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) {
        return;
    }
    MenuItem& item = *items[static_cast<size_t>(*chosen)];
    if (item.caption == "-" || !item.enabled || !item.children.empty()) {
        return;
    }
    if (item.onClick) {
        item.onClick();
    }
}

} // namespace

Forms::Forms(Backend& backend) : host(backend), clockWindow(host) {
    backend.connect(*this);
    clockWindow.takeDesignSize();
}

void Forms::run(const std::function<void()>& work) {
    HostLink::EventScope scope(host);
    work();
    publishTrayMenu();
}

void Forms::popupMenu(MenuItem& menu, bool rightButtonToo) {
    std::vector<MenuItem*> items;
    std::vector<MenuEntry> entries = entriesOf(menu.children, items);
    std::optional<int> chosen =
        host.modal([&](Backend& b) { return b.popupMenu(entries, rightButtonToo); });
    runChosen(items, chosen);
}

void Forms::messageBox(std::string_view text, std::string_view title, MessageBoxOptions options) {
    host.modal([&](Backend& b) { b.messageBox(text, title, options); });
}

std::optional<Colour> Forms::chooseColour(DialogForm& owner, Colour initial,
                                          CustomColours& custom) {
    DialogId window = owner.window();
    return host.modal([&](Backend& b) { return b.chooseColour(window, initial, custom); });
}

void Forms::setClipboardText(std::string_view text) {
    host.write([&](Backend& b) { b.setClipboardText(text); });
}

void Forms::addTrayIcon(std::string_view tip) {
    host.write([&](Backend& b) { b.addTrayIcon(tip); });
}

void Forms::deleteTrayIcon() {
    host.write([](Backend& b) { b.deleteTrayIcon(); });
}

void Forms::setTrayMenu(MenuItem& menu) {
    trayMenu = &menu;
    publishTrayMenu();
}

void Forms::publishTrayMenu() {
    if (trayMenu == nullptr) {
        return;
    }
    std::vector<MenuItem*> items;
    std::vector<MenuEntry> entries = entriesOf(trayMenu->children, items);
    if (trayEntries == entries) {
        return;
    }
    trayEntries = std::move(entries);
    trayItems = std::move(items);
    host.write([&](Backend& b) { b.setTrayMenu(*trayEntries); });
}

void Forms::endProgram() {
    if (host.over()) {
        return;
    }
    host.backend.endProgram();
    host.end();
}

void Forms::attach(DialogInput& dialog) {
    dialogs.push_back(&dialog);
}

void Forms::detach(DialogInput& dialog) {
    std::erase(dialogs, &dialog);
}

std::vector<Rect> Forms::shownDialogFrames(DialogId except) {
    std::vector<Rect> frames;
    for (DialogInput* d : dialogs) {
        DialogId id = d->liveWindow();
        if (id != 0 && id != except && d->onTheScreen()) {
            Geometry g = host.backend.dialogFrame(id);
            frames.push_back({g.left, g.top, g.left + g.width, g.top + g.height});
        }
    }
    return frames;
}

TimerId Forms::attach(TimerInput& timer) {
    timers.push_back(&timer);
    return static_cast<TimerId>(timers.size() - 1);
}

void Forms::detach(TimerId timer) {
    timers[static_cast<size_t>(timer)] = nullptr;
}

template <class Handler>
void Forms::userEvent(Handler&& handler) {
    if (host.writing() || host.over()) {
        return;
    }
    HostLink::EventScope scope(host);
    std::forward<Handler>(handler)();
    publishTrayMenu();
    if (onUserEvent && !host.over()) {
        onUserEvent();
    }
}

DialogInput* Forms::dialogOf(DialogId id) {
    for (DialogInput* d : dialogs) {
        if (id != 0 && d->liveWindow() == id) {
            return d;
        }
    }
    return nullptr;
}

// Dialog events come from windows the user sees; one for a dialog that has been destroyed in
// the meantime, or for a control of another kind, is dropped.
ControlInput* Forms::controlOf(DialogId dialog, int control) {
    DialogInput* d = dialogOf(dialog);
    return d ? d->controlAt(control) : nullptr;
}

void Forms::timerFired(TimerId timer) {
    if (host.over() || timer < 0 || timer >= static_cast<TimerId>(timers.size())) {
        return;
    }
    if (TimerInput* t = timers[static_cast<size_t>(timer)]) {
        HostLink::EventScope scope(host);
        t->fired();
    }
}

void Forms::clockPressed(MouseButton button) {
    userEvent([&] {
        if (clockWindow.onPress) {
            clockWindow.onPress(button);
        }
    });
}

void Forms::clockResizedByUser() {
    userEvent([&] {
        if (clockWindow.onUserResize) {
            clockWindow.onUserResize();
        }
    });
}

void Forms::clockMovedBySystem() {
    userEvent([&] {
        if (clockWindow.onSystemMove) {
            clockWindow.onSystemMove();
        }
    });
}

void Forms::clockCloseRequested() {
    userEvent([&] {
        if (clockWindow.onUnload) {
            clockWindow.onUnload();
        }
    });
}

void Forms::trayPressed(MouseButton button) {
    userEvent([&] {
        if (clockWindow.onTrayPress) {
            clockWindow.onTrayPress(button);
        }
    });
}

void Forms::trayMenuChosen(int entry) {
    userEvent([&] { runChosen(trayItems, entry); });
}

void Forms::anotherStartAsked() {
    userEvent([&] {
        if (clockWindow.onAnotherStart) {
            clockWindow.onAnotherStart();
        }
    });
}

void Forms::pointerMoved() {
    if (onPointerMoved && !host.over()) {
        HostLink::EventScope scope(host);
        onPointerMoved();
    }
}

void Forms::systemTimeChanged() {
    if (onSystemTimeChanged && !host.over()) {
        HostLink::EventScope scope(host);
        onSystemTimeChanged();
    }
}

void Forms::textEdited(DialogId dialog, int control, std::string text) {
    userEvent([&] {
        if (ControlInput* c = controlOf(dialog, control)) {
            c->userEdited(std::move(text));
        }
    });
}

void Forms::checkClicked(DialogId dialog, int control, int16_t value) {
    userEvent([&] {
        if (ControlInput* c = controlOf(dialog, control)) {
            c->userClicked(value);
        }
    });
}

void Forms::listPicked(DialogId dialog, int control, int item) {
    userEvent([&] {
        if (ControlInput* c = controlOf(dialog, control)) {
            c->userPicked(item);
        }
    });
}

void Forms::buttonPressed(DialogId dialog, int control) {
    userEvent([&] {
        if (ControlInput* c = controlOf(dialog, control)) {
            c->userPressed();
        }
    });
}

void Forms::escapePressed(DialogId dialog) {
    userEvent([&] {
        if (DialogInput* d = dialogOf(dialog)) {
            d->userEscaped();
        }
    });
}

void Forms::closePressed(DialogId dialog) {
    userEvent([&] {
        if (DialogInput* d = dialogOf(dialog)) {
            d->userClosed();
        }
    });
}

Timer::Timer(Forms& owner, int32_t ms, bool enabled, std::function<void()> handler,
             TimerPrecision timing)
    : forms(owner), id(owner.attach(*this)), intervalMs(ms), on(enabled),
      onTimer(std::move(handler)), precision(timing) {
    apply();
}

Timer::~Timer() {
    forms.link().write([&](Backend& b) { b.stopTimer(id); });
    forms.detach(id);
}

void Timer::setInterval(int32_t ms) {
    if (ms == intervalMs) {
        return;
    }
    intervalMs = ms;
    apply();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == on) {
        return;
    }
    on = enabled;
    apply();
}

void Timer::fired() {
    if (on && intervalMs > 0 && onTimer) {
        onTimer();
    }
}

void Timer::apply() {
    forms.link().write([&](Backend& b) {
        if (on && intervalMs > 0) {
            b.startTimer(id, intervalMs, precision);
        } else {
            b.stopTimer(id);
        }
    });
}

} // namespace dorvinex
