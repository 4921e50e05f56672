#pragma once

#include "forms/DialogLayout.h"

namespace dorvinex::sample {

// Indexes of the controls of dialog().
enum Control { frame, pattern, size, italic, fonts, okButton };

// A small dialog with a control of each kind the dialogs use, all but the button inside a
// frame: a multi-line pattern box, a size box, a check box and a sorted list.
inline DialogLayout dialog() {
    DialogLayout layout;
    layout.caption = "Font Setting";
    layout.clientWidth = 3000;
    layout.clientHeight = 2400;
    layout.controls = {
        control(ControlKind::frame, "Frame1", 0, "up", -1, {150, 150, 2700, 1800}),
        control(ControlKind::textBox, "Text1", 0, "", 0, {150, 300, 1500, 600},
                ControlOption::multiLine),
        control(ControlKind::textBox, "Text2", 0, "9", 0, {150, 1000, 600, 300}),
        control(ControlKind::checkBox, "Ch1", 0, "italic", 0, {900, 1000, 900, 300}),
        control(ControlKind::listBox, "List1", 0, "", 0, {1800, 300, 800, 1200},
                ControlOption::sorted),
        control(ControlKind::button, "OkButton", 0, "OK", -1, {150, 2000, 900, 300}),
    };
    return layout;
}

} // namespace dorvinex::sample
