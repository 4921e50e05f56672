/*
 * Keeps dialogs and their controls, and makes the native window only when something first needs
 * it. Touching a form creates the window, resets the controls and runs onLoad; closing runs
 * onUnload and destroys the window, so the next touch starts afresh. Controls hold their own copy
 * of what the window shows: a change by code updates the copy, then the backend, then runs the
 * handler, while a user's change skips the backend because the window shows it already.
 */
#include "host/DialogForm.h"

#include "host/Forms.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace dorvinex {

namespace {

// Sorted lists order their entries without regard to letter case, as list boxes do.
bool sortsBefore(std::string_view a, std::string_view b) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    // Letters are compared byte by byte.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Even a read can create the window and run onLoad, so the text returned is what those left.
const std::string& TextBox::text() {
    form.touch();
    return value;
}

void TextBox::setText(std::string text) {
    // Creation resets the text, so this has to come before the comparison.
    form.touch();
    // Equal text raises no onChange, which also ends the recursion when a handler sets the same
    // text again.
    if (text == value) {
        return;
    }
    value = std::move(text);
    form.backend.setControlText(form.id, control, value);
    if (onChange) {
        onChange();
    }
}

void TextBox::edited(std::string text) {
    if (text == value) {
        return;
    }
    value = std::move(text);
    if (onChange) {
        onChange();
    }
}

void TextBox::reset() {
    // The window is made from this same layout, so the copy is set without a backend write.
    value = std::string(form.design.controls[static_cast<size_t>(control)].caption);
}

int16_t CheckBox::value() {
    form.touch();
    return state;
}

void CheckBox::setValue(int16_t value) {
    form.touch();
    if (value == state) {
        return;
    }
    // The state is stored before onClick runs, so the handler reads the new value.
    state = value;
    form.backend.setControlCheck(form.id, control, state);
    if (onClick) {
        onClick();
    }
}

void CheckBox::clicked(int16_t value) {
    if (value == state) {
        return;
    }
    state = value;
    if (onClick) {
        onClick();
    }
}

void ListBox::addItem(std::string item) {
    form.touch();
    // Equal entries keep their order of arrival: "b" added to a, B, c lands at position 2, after
    // B.
    auto place = sorted ? std::upper_bound(entries.begin(), entries.end(), item,
                                           [](const std::string& a, const std::string& b) {
                                               return sortsBefore(a, b);
                                           })
                        : entries.end();
    // Taken before the insertion, which may invalidate the iterator.
    auto at = static_cast<int>(place - entries.begin());
    entries.insert(place, std::move(item));
    // Keeps the selection on its entry: with entry 2 selected, an insertion at 1 moves it to 3. No
    // selection is -1 and never shifts.
    if (selection >= at) {
        ++selection;
    }
    form.backend.insertListItem(form.id, control, at, entries[static_cast<size_t>(at)]);
}

const std::vector<std::string>& ListBox::items() {
    form.touch();
    return entries;
}

std::string ListBox::text() {
    form.touch();
    return selection >= 0 ? entries[static_cast<size_t>(selection)] : std::string();
}

void ListBox::picked(int item) {
    if (item < 0 || item >= static_cast<int>(entries.size())) {
        return;
    }
    // Unlike a text or check change, picking the selected entry again still runs onClick.
    selection = item;
    if (onClick) {
        onClick();
    }
}

void ListBox::reset() {
    entries.clear();
    selection = -1;
}

DialogForm::DialogForm(Forms& owner, DialogLayout layout)
    : forms(owner), backend(owner.backend()), design(std::move(layout)) {
    for (size_t i = 0; i < design.controls.size(); ++i) {
        const ControlLayout& entry = design.controls[i];
        int at = static_cast<int>(i);
        switch (entry.kind) {
        case ControlKind::textBox:
            controls.push_back(std::make_unique<TextBox>(*this, at));
            break;
        case ControlKind::checkBox:
            controls.push_back(std::make_unique<CheckBox>(*this, at));
            break;
        case ControlKind::listBox:
            controls.push_back(std::make_unique<ListBox>(*this, at, entry.has(sorted)));
            break;
        case ControlKind::button:
            controls.push_back(std::make_unique<Button>(*this, at));
            break;
        case ControlKind::frame:
        case ControlKind::label:
            // The empty slot keeps control positions equal to layout indices, which find and
            // pressEscape rely on.
            controls.push_back(nullptr);
            break;
        }
    }
    forms.add(*this);
}

DialogForm::~DialogForm() {
    forms.remove(*this);
}

template <class T>
T& DialogForm::find(std::string_view name, int index) {
    int at = design.find(name, index);
    assert(at >= 0 && "a control the layout holds");
    auto* found = dynamic_cast<T*>(controls[static_cast<size_t>(at)].get());
    assert(found && "a control of the kind asked for");
    return *found;
}

TextBox& DialogForm::textBox(std::string_view name, int index) {
    return find<TextBox>(name, index);
}

CheckBox& DialogForm::checkBox(std::string_view name, int index) {
    return find<CheckBox>(name, index);
}

ListBox& DialogForm::listBox(std::string_view name, int index) {
    return find<ListBox>(name, index);
}

Button& DialogForm::button(std::string_view name, int index) {
    return find<Button>(name, index);
}

void DialogForm::touch() {
    if (inBeing()) {
        return;
    }
    // The id is set before onLoad runs, so controls used in that handler find the window in being
    // and don't create a second one.
    id = backend.createDialog(design);
    assert(id != 0);
    // Resetting comes before onLoad, or it would wipe the values the handler fills in.
    for (auto& c : controls) {
        if (c) {
            c->reset();
        }
    }
    if (onLoad) {
        onLoad();
    }
}

void DialogForm::show() {
    touch();
    backend.showDialog(id);
}

// Unlike show, this never creates a window just to hide it.
void DialogForm::hide() {
    if (inBeing()) {
        backend.hideDialog(id);
    }
}

DialogId DialogForm::window() {
    touch();
    return id;
}

void DialogForm::close() {
    // Runs while the window still exists, so the handler can read the controls without creating a
    // new one.
    if (onUnload) {
        onUnload();
    }
    backend.destroyDialog(id);
    id = 0;
}

void DialogForm::pressEscape() {
    for (size_t i = 0; i < design.controls.size(); ++i) {
        // Only the first control with this flag counts; if it is no button or has no handler,
        // Escape does nothing.
        if (design.controls[i].has(escPresses)) {
            auto* b = dynamic_cast<Button*>(controls[i].get());
            if (b && b->onClick) {
                b->onClick();
            }
            return;
        }
    }
}

} // namespace dorvinex
