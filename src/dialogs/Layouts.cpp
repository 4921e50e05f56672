#include "dialogs/Layouts.h"

#include <array>
#include <string_view>

namespace dorvinex {

namespace {

using enum ControlKind;
using enum ControlOption;

constexpr int onDialog = -1;

int add(DialogLayout& layout, ControlLayout entry) {
    layout.controls.push_back(entry);
    return static_cast<int>(layout.controls.size()) - 1;
}

} // namespace

DialogLayout fontSettingLayout() {
    DialogLayout layout;
    layout.caption = "Font Setting";
    layout.clientWidth = 3870;
    layout.clientHeight = 6135;
    constexpr std::array<std::string_view, 2> frameCaptions{"UP State", "DOWN State"};
    constexpr std::array<int, 2> frameTops{120, 2640};
    for (int i = 0; i < 2; ++i) {
        auto at = static_cast<size_t>(i);
        int lineFrame = add(layout, control(frame, "Frame2", i, frameCaptions[at], onDialog,
                                            {120, frameTops[at], 3615, 2415}));
        add(layout, control(label, "Label1", i, "Font Select", lineFrame, {120, 240, 1335, 255}));
        add(layout, control(listBox, "List1", i, "", lineFrame, {120, 480, 1455, 1680}, sorted));
        add(layout,
            control(label, "Label2", i, "DATE/TIME Format", lineFrame, {1680, 240, 1575, 255}));
        // Replaced by the load step before any use.
        std::string_view pattern = i == 0 ? "mm/dd(aaa)\n" : "am/pm h:mm\n";
        add(layout,
            control(textBox, "Text1", i, pattern, lineFrame, {1680, 480, 1815, 735}, multiLine));
        add(layout, control(label, "Label3", i, "Fort Size", lineFrame, {1800, 1560, 1575, 255}));
        add(layout, control(textBox, "Text2", i, "12", lineFrame, {2640, 1530, 495, 270}));
        ControlLayout italic =
            control(checkBox, "Ch1", i, "Italic", lineFrame, {1920, 1920, 735, 255});
        italic.captionFont = CaptionFont{"ＭＳ Ｐゴシック", 9, true, true};
        add(layout, italic);
    }
    int colours =
        add(layout, control(frame, "Frame1", 0, "Chenge Color", onDialog, {120, 5160, 2415, 735}));
    // Left to right Body, Back, Text, while the indices run Body, Text, Back.
    add(layout, control(button, "C1", 0, "Body", colours, {120, 240, 675, 375}));
    add(layout, control(button, "C1", 2, "Back", colours, {840, 240, 675, 375}));
    add(layout, control(button, "C1", 1, "Text", colours, {1560, 240, 675, 375}));
    add(layout, control(button, fontOkButton, 0, "OK", onDialog, {2640, 5160, 1005, 375}));
    add(layout, control(button, fontCancelButton, 0, "cancel", onDialog, {2640, 5640, 1005, 375},
                        escPresses));
    return layout;
}

DialogLayout timerSettingLayout() {
    DialogLayout layout;
    layout.caption = "Timer Setting";
    layout.clientWidth = 3270;
    layout.clientHeight = 5070;
    layout.keepOutOfTaskbar = true;
    add(layout, control(label, "Label4", 0, "hour         minute", onDialog, {1440, 120, 1380, 180},
                        autoSize));
    constexpr std::array<std::string_view, 4> frameCaptions{"Timer 1", "Timer 2", "Timer 3",
                                                            "Timer 4"};
    constexpr std::array<std::string_view, 4> hours{"0", "7", "12", "15"};
    for (int i = 0; i < 4; ++i) {
        auto at = static_cast<size_t>(i);
        int alarmFrame = add(layout, control(frame, "Frame1", i, frameCaptions[at], onDialog,
                                             {120, 360 + 960 * i, 3015, 855}));
        add(layout, control(checkBox, "Check1", i, "ON", alarmFrame, {120, 240, 735, 375}));
        add(layout, control(textBox, "Text1", i, hours[at], alarmFrame, {1200, 240, 615, 375}));
        add(layout, control(label, "", i, ":", alarmFrame, {1920, 360, 375, 375}));
        add(layout, control(textBox, "Text2", i, "0", alarmFrame, {2160, 240, 615, 375}));
    }
    add(layout, control(label, "Label3", 0, "* input hour between 0 - 23", onDialog,
                        {960, 4200, 2145, 180}, autoSize));
    add(layout, control(button, timerOkButton, 0, "OK", onDialog, {840, 4560, 1095, 375}));
    add(layout, control(button, timerCancelButton, 0, "cancel", onDialog, {2040, 4560, 1095, 375}));
    return layout;
}

} // namespace dorvinex
