#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dorvinex {

enum class ControlKind { frame, label, textBox, checkBox, listBox, button };

// A font that a control's caption is written in instead of the dialog's own.
struct CaptionFont {
    std::string_view name;
    int points = 9;
    bool italic = false;
    bool japaneseCharset = false;
};

// Options of a control; several are or-ed together.
enum class ControlOption : unsigned {
    none = 0,
    multiLine = 1,  // text box: Enter inserts a line break
    sorted = 2,     // list box: the forms layer keeps its entries sorted
    escPresses = 4, // button: the Esc key presses it
    autoSize = 8,   // label: sizes itself to its caption
};

constexpr ControlOption operator|(ControlOption a, ControlOption b) {
    return static_cast<ControlOption>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// One control of a dialog. Places and sizes are twips relative to the container: the
// dialog's client area, or the frame named by container.
struct ControlLayout {
    ControlKind kind = ControlKind::label;
    std::string_view name;    // the control array's name, such as "Text1"
    int index = 0;            // index within the array; 0 for a single control
    std::string_view caption; // caption, or a text box's design-time text
    int container = -1;       // index of the frame in the same layout, -1 for the dialog
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ControlOption options = ControlOption::none;
    std::optional<CaptionFont> captionFont;

    bool has(ControlOption option) const {
        return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
    }
    // Whether the keyboard focus can rest on it: frames and labels only show.
    bool takesKeyboard() const { return kind != ControlKind::frame && kind != ControlKind::label; }
};

// A dialog's twips in logical pixels, to the nearest pixel, a half to the even neighbour. Every
// backend places and sizes dialog controls through this one function.
int32_t twipsToPixels(int twips);

// A place and size in twips.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline ControlLayout control(ControlKind kind, std::string_view name, int index,
                             std::string_view caption, int container, Box box,
                             ControlOption options = ControlOption::none) {
    ControlLayout entry;
    entry.kind = kind;
    entry.name = name;
    entry.index = index;
    entry.caption = caption;
    entry.container = container;
    entry.left = box.left;
    entry.top = box.top;
    entry.width = box.width;
    entry.height = box.height;
    entry.options = options;
    return entry;
}

// A dialog window as designed: a fixed dialog border with a close box and no minimise or
// maximise buttons, placed where the host puts new windows.
struct DialogLayout {
    std::string_view caption;
    int clientWidth = 0; // twips
    int clientHeight = 0;
    bool keepOutOfTaskbar = false; // otherwise the host decides, as for any owned window
    std::vector<ControlLayout> controls;

    // The layout index of a control, or -1.
    int find(std::string_view name, int index) const {
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name == name && controls[i].index == index) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// Every control's layout index in reading order: top to bottom, then left to right, among the
// controls of one container, a frame followed at once by its own controls, read the same way;
// controls at one place keep the layout's order. Tab walks the controls that take the keyboard
// in this order, and a backend makes its native controls in it.
std::vector<int> readingOrder(const DialogLayout& layout);

} // namespace dorvinex
