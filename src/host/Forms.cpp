/*
 * Turns the numbers the backend reports into objects: a timer id is an index into a list, a dialog
 * id is searched for among the registered forms, and a control number indexes the controls of its
 * dialog. Constructing Forms connects it to the backend, and a timer registers itself in its own
 * constructor. Incoming events are dropped when their numbers lead nowhere or no handler is set.
 * Popup menus work the same way, with entry ids that index a list built for the one call.
 */
#include "host/Forms.h"

#include "host/DialogForm.h"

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
        // The size before the push is the place the item is about to take, and a parent takes its
        // place before its children: an item A with child B, followed by C, gives 0, 1 and 2.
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

} // namespace

Forms::Forms(Backend& backend) : host(backend), clockWindow(backend) {
    host.connect(*this);
}

void Forms::popupMenu(MenuItem& menu, bool rightButtonToo) {
    std::vector<MenuItem*> items;
    std::vector<MenuEntry> entries = entriesOf(menu.children, items);
    std::optional<int> chosen = host.popupMenu(entries, rightButtonToo);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) {
        return;
    }
    // The tests below read the item as it is now, not the entry that was shown, so an item
    // disabled while the menu was open does not run.
    MenuItem& item = *items[static_cast<size_t>(*chosen)];
    // A separator, a disabled item or one that opens a submenu is never chosen.
    if (item.caption == "-" || !item.enabled || !item.children.empty()) {
        return;
    }
    if (item.onClick) {
        item.onClick();
    }
}

TimerId Forms::add(Timer& timer) {
    timers.push_back(&timer);
    return static_cast<TimerId>(timers.size() - 1);
}

void Forms::remove(const Timer& timer) {
    // The slot is emptied, not erased: erasing it would shift the later timers away from their
    // ids.
    timers[static_cast<size_t>(timer.id)] = nullptr;
}

void Forms::add(DialogForm& dialog) {
    dialogs.push_back(&dialog);
}

void Forms::remove(const DialogForm& dialog) {
    std::erase(dialogs, &dialog);
}

DialogForm* Forms::dialogOf(DialogId id) {
    for (DialogForm* d : dialogs) {
        if (d->id == id && d->inBeing()) {
            return d;
        }
    }
    return nullptr;
}

void Forms::timerFired(TimerId timer) {
    if (timer < 0 || timer >= static_cast<TimerId>(timers.size())) {
        return;
    }
    Timer* t = timers[static_cast<size_t>(timer)];
    // The state is tested again here, so a firing that arrives after the timer was switched off
    // runs nothing.
    if (t && t->enabled() && t->interval() > 0 && t->onTimer) {
        t->onTimer();
    }
}

void Forms::clockPressed(MouseButton button) {
    if (clockWindow.onPress) {
        clockWindow.onPress(button);
    }
}

void Forms::clockResizedByUser() {
    if (clockWindow.onResize) {
        clockWindow.onResize();
    }
}

void Forms::clockCloseRequested() {
    if (clockWindow.onUnload) {
        clockWindow.onUnload();
    }
}

void Forms::trayPressed(MouseButton button) {
    if (clockWindow.onTrayPress) {
        clockWindow.onTrayPress(button);
    }
}

// The dialog events below come from windows the user sees; an event for a dialog that has been
// destroyed in the meantime, or for a control of another kind, is dropped.

template <class T>
T* Forms::controlOf(DialogId dialog, int control) {
    DialogForm* d = dialogOf(dialog);
    if (!d || control < 0 || control >= static_cast<int>(d->controls.size())) {
        return nullptr;
    }
    return dynamic_cast<T*>(d->controls[static_cast<size_t>(control)].get());
}

void Forms::textEdited(DialogId dialog, int control, std::string text) {
    if (auto* box = controlOf<TextBox>(dialog, control)) {
        box->edited(std::move(text));
    }
}

void Forms::checkClicked(DialogId dialog, int control, int16_t value) {
    if (auto* box = controlOf<CheckBox>(dialog, control)) {
        box->clicked(value);
    }
}

void Forms::listPicked(DialogId dialog, int control, int item) {
    if (auto* list = controlOf<ListBox>(dialog, control)) {
        list->picked(item);
    }
}

void Forms::buttonPressed(DialogId dialog, int control) {
    auto* b = controlOf<Button>(dialog, control);
    if (b && b->onClick) {
        b->onClick();
    }
}

void Forms::escapePressed(DialogId dialog) {
    if (DialogForm* d = dialogOf(dialog)) {
        d->pressEscape();
    }
}

void Forms::closePressed(DialogId dialog) {
    if (DialogForm* d = dialogOf(dialog)) {
        d->close();
    }
}

// The owner hands out the id; apply() waits for the body because it needs the id, the interval and
// the switch all set.
Timer::Timer(Forms& owner, int32_t ms, bool enabled, std::function<void()> handler)
    : forms(owner), id(owner.add(*this)), intervalMs(ms), on(enabled), onTimer(std::move(handler)) {
    apply();
}

Timer::~Timer() {
    forms.backend().stopTimer(id);
    forms.remove(*this);
}

void Timer::setInterval(int32_t ms) {
    // An equal value returns early, so a running period is not started afresh.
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

void Timer::apply() {
    if (on && intervalMs > 0) {
        forms.backend().startTimer(id, intervalMs);
    } else {
        // Also reached for a timer that never ran, so the backend must accept a stop for an id it
        // has not started.
        forms.backend().stopTimer(id);
    }
}

} // namespace dorvinex
