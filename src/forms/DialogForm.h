#pragma once

#include "forms/DialogLayout.h"
#include "forms/HostLink.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dorvinex {

class DialogForm;
class Forms;

// A control of a dialog. Every read or write of its value first brings the dialog into being.
// The control holds its value; a write reaches the host's window only once that is made.
class Control : protected ControlInput {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Back to the value it has as designed, as the dialog comes into being.
    virtual void reset() {}
    // Writes the value it holds into the host's window, just made.
    virtual void fill(Backend&, DialogId) {}
    ControlInput& input() { return *this; }

protected:
    Control(DialogForm& owner, int at) : form(owner), control(at) {}

    DialogForm& form;
    int control; // index in the dialog's layout
};

class TextBox final : public Control {
public:
    TextBox(DialogForm& owner, int at) : Control(owner, at) {}

    const std::string& text();
    // A new text runs onChange, exactly as an edit by the user does.
    void setText(std::string text);
    std::function<void()> onChange;

private:
    void userEdited(std::string text) override;
    void reset() override;
    void fill(Backend& b, DialogId window) override;
    std::string value;
};

class CheckBox final : public Control {
public:
    CheckBox(DialogForm& owner, int at) : Control(owner, at) {}

    // 0 clear, 1 ticked, 2 grey; other values from the settings file are kept as they are.
    int16_t value();
    // A new value runs onClick, exactly as a click by the user does.
    void setValue(int16_t value);
    std::function<void()> onClick;

private:
    void userClicked(int16_t value) override;
    void reset() override { state = 0; }
    void fill(Backend& b, DialogId window) override;
    int16_t state = 0;
};

class ListBox final : public Control {
public:
    ListBox(DialogForm& owner, int at, bool keepsSorted)
        : Control(owner, at), sorted(keepsSorted) {}

    // Adds an entry, in its sorted place when the list keeps its entries sorted.
    void addItem(std::string item);
    const std::vector<std::string>& items();
    // The selected entry, or empty text when there is none.
    std::string text();
    // Leaves the list with no selected entry; this raises no onClick.
    void clearSelection();
    std::function<void()> onClick;

private:
    void userPicked(int item) override;
    void reset() override;
    void fill(Backend& b, DialogId window) override;
    bool sorted;
    std::vector<std::string> entries;
    int selection = -1;
};

class Button final : public Control {
public:
    Button(DialogForm& owner, int at) : Control(owner, at) {}
    std::function<void()> onClick;

private:
    void userPressed() override;
};

// A dialog window built from a layout. It comes into being, hidden, at the first touch of one
// of its controls and runs onLoad before that touch completes; its close box runs onUnload and
// destroys it, and the next touch brings it back and loads it again.
//
// Until its first show the dialog is this object alone, holding every control's value; the
// show makes the host's window and writes every value into it before it comes on the screen,
// so no backend keeps writes for a window it has not made, and a dialog never opened costs the
// host nothing.
class DialogForm final : private DialogInput {
public:
    DialogForm(Forms& owner, DialogLayout layout);
    ~DialogForm();
    DialogForm(const DialogForm&) = delete;
    DialogForm& operator=(const DialogForm&) = delete;

    TextBox& textBox(std::string_view name, int index);
    CheckBox& checkBox(std::string_view name, int index);
    ListBox& listBox(std::string_view name, int index);
    Button& button(std::string_view name, int index = 0);

    bool inBeing() const { return loaded; }
    // Brings the dialog into being if it is not, running onLoad.
    void touch();
    // Shows it modeless, owned by the clock window; a shown dialog comes to the front.
    void show();
    void hide();
    // The host's window, made and filled with every control's value if it is not yet; the
    // dialog is brought into being first.
    DialogId window();
    const DialogLayout& layout() const { return design; }
    // A control's write, passed on to the host's window when that is made; one made later
    // gets the control's value then.
    template <class Write>
    void toWindow(Write&& write) {
        if (id != 0) {
            host.write([&](Backend& b) { std::forward<Write>(write)(b, id); });
        }
    }

    std::function<void()> onLoad;
    std::function<void()> onUnload;

private:
    template <class T>
    T& find(std::string_view name, int index);

    DialogId liveWindow() const override { return id; }
    bool onTheScreen() const override { return onScreen; }
    ControlInput* controlAt(int index) override;
    void userEscaped() override;
    void userClosed() override;

    Forms& forms;
    HostLink& host;
    DialogLayout design;
    std::vector<std::unique_ptr<Control>> controls; // one per layout entry that holds a value

    bool loaded = false;   // in being: loaded, and not closed since
    DialogId id = 0;       // the host's window, or 0 while it is not made
    bool onScreen = false; // shown, and neither hidden nor closed since
};

} // namespace dorvinex
