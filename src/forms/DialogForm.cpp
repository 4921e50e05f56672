#include "forms/DialogForm.h"

#include "base/Check.h"
#include "face/ScreenPlace.h"
#include "forms/Forms.h"

#include <algorithm>
#include <cctype>

namespace dorvinex {

namespace {

// Sorted lists order their entries without regard to letter case, as list boxes do.
bool sortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

const std::string& TextBox::text() {
    form.touch();
    return value;
}

void TextBox::setText(std::string text) {
    form.touch();
    if (text == value) {
        return;
    }
    value = std::move(text);
    form.toWindow([&](Backend& b, DialogId window) { b.setControlText(window, control, value); });
    if (onChange) {
        onChange();
    }
}

void TextBox::userEdited(std::string text) {
    // Controls hand over their own line breaks; inside the program a line ends with LF.
    std::string normal;
    normal.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normal += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            normal += text[i];
        }
    }
    if (normal == value) {
        return;
    }
    value = std::move(normal);
    if (onChange) {
        onChange();
    }
}

void TextBox::fill(Backend& b, DialogId window) {
    b.setControlText(window, control, value);
}

void TextBox::reset() {
    value = std::string(form.layout().controls[static_cast<size_t>(control)].caption);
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
    state = value;
    form.toWindow([&](Backend& b, DialogId window) { b.setControlCheck(window, control, state); });
    if (onClick) {
        onClick();
    }
}

void CheckBox::fill(Backend& b, DialogId window) {
    b.setControlCheck(window, control, state);
}

void CheckBox::userClicked(int16_t value) {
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
    auto place = sorted ? std::upper_bound(entries.begin(), entries.end(), item,
                                           [](const std::string& a, const std::string& b) {
                                               return sortsBefore(a, b);
                                           })
                        : entries.end();
    auto at = static_cast<int>(place - entries.begin());
    entries.insert(place, std::move(item));
    if (selection >= at) {
        ++selection;
    }
    form.toWindow([&](Backend& b, DialogId window) {
        b.insertListItem(window, control, at, entries[static_cast<size_t>(at)]);
    });
}

const std::vector<std::string>& ListBox::items() {
    form.touch();
    return entries;
}

std::string ListBox::text() {
    form.touch();
    return selection >= 0 ? entries[static_cast<size_t>(selection)] : std::string();
}

void ListBox::clearSelection() {
    form.touch();
    if (selection < 0) {
        return;
    }
    selection = -1;
    form.toWindow([&](Backend& b, DialogId window) { b.clearListSelection(window, control); });
}

// A list is made with no selection, and the forms layer holds none for a window not made: only
// the user's pick in a window selects an entry.
void ListBox::fill(Backend& b, DialogId window) {
    for (size_t at = 0; at < entries.size(); ++at) {
        b.insertListItem(window, control, static_cast<int>(at), entries[at]);
    }
}

void ListBox::userPicked(int item) {
    if (item < 0 || item >= static_cast<int>(entries.size()) || item == selection) {
        return;
    }
    selection = item;
    if (onClick) {
        onClick();
    }
}

void ListBox::reset() {
    entries.clear();
    selection = -1;
}

void Button::userPressed() {
    if (onClick) {
        onClick();
    }
}

DialogForm::DialogForm(Forms& owner, DialogLayout layout)
    : forms(owner), host(owner.link()), design(std::move(layout)) {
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
            controls.push_back(
                std::make_unique<ListBox>(*this, at, entry.has(ControlOption::sorted)));
            break;
        case ControlKind::button:
            controls.push_back(std::make_unique<Button>(*this, at));
            break;
        case ControlKind::frame:
        case ControlKind::label:
            controls.push_back(nullptr);
            break;
        }
    }
    forms.attach(*this);
}

DialogForm::~DialogForm() {
    forms.detach(*this);
}

template <class T>
T& DialogForm::find(std::string_view name, int index) {
    int at = design.find(name, index);
    STOP_IF(at < 0); // the program names a control its layout does not hold
    auto* found = dynamic_cast<T*>(controls[static_cast<size_t>(at)].get());
    STOP_IF(found == nullptr); // the control is of another kind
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
    if (loaded) {
        return;
    }
    loaded = true;
    for (auto& c : controls) {
        if (c) {
            c->reset();
        }
    }
    if (onLoad) {
        onLoad();
    }
}

DialogId DialogForm::window() {
    touch();
    if (id == 0) {
        host.write([&](Backend& b) {
            id = b.createDialog(design);
            STOP_IF(id == 0);
            for (auto& c : controls) {
                if (c) {
                    c->fill(b, id);
                }
            }
        });
    }
    return id;
}

// A dialog opens beside the clock, so that a live preview shows on a clock nothing covers, and
// clear of the other dialog on the screen, so that neither hides the other; one on the screen
// already stays where it is, wherever the user put it.
void DialogForm::show() {
    window();
    host.write([&](Backend& b) {
        if (!onScreen) {
            Geometry clock = b.clockGeometry();
            Geometry frame = b.dialogFrame(id);
            Rect avoid{clock.left, clock.top, clock.left + clock.width, clock.top + clock.height};
            if (std::optional<Point> place = placeBeside(
                    avoid, frame.width, frame.height, b.workAreas(), forms.shownDialogFrames(id))) {
                b.placeDialog(id, place->x, place->y);
            }
        }
        b.showDialog(id);
    });
    onScreen = true;
}

void DialogForm::hide() {
    if (id != 0) {
        host.write([&](Backend& b) { b.hideDialog(id); });
    }
    onScreen = false;
}

ControlInput* DialogForm::controlAt(int index) {
    if (index < 0 || index >= static_cast<int>(controls.size()) || !controls[index]) {
        return nullptr;
    }
    return &controls[static_cast<size_t>(index)]->input();
}

void DialogForm::userClosed() {
    if (onUnload) {
        onUnload();
    }
    host.write([&](Backend& b) { b.destroyDialog(id); });
    id = 0;
    loaded = false;
    onScreen = false;
}

void DialogForm::userEscaped() {
    for (size_t i = 0; i < design.controls.size(); ++i) {
        if (design.controls[i].has(ControlOption::escPresses)) {
            if (ControlInput* b = controlAt(static_cast<int>(i))) {
                b->userPressed();
            }
            return;
        }
    }
}

} // namespace dorvinex
