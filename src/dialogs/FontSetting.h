#pragma once

#include "dialogs/ClockFace.h"
#include "forms/DialogForm.h"
#include "forms/Forms.h"
#include "numbers/BoxNumbers.h"
#include "settings/Settings.h"

#include <cstdint>
#include <string>

namespace dorvinex {

// F2, the Font Setting dialog: font, size, italic and pattern of each line and the three
// colours, previewed on the clock at once; OK writes them, cancel and the close box put the
// clock back as it was at the opening. Its pattern, size and italic boxes are the live store
// of those settings, whether the dialog shows or not.
class FontSetting {
public:
    FontSetting(Forms& forms, const Settings& settings, ClockFace& clock);

    TextBox& Text1(int line); // Text1: the line's date/time pattern
    TextBox& Text2(int line); // Text2: the line's font size
    CheckBox& Ch1(int line);  // Ch1: the line's italic box
    ListBox& List1(int line); // List1: the screen fonts to pick the line's font from

    // The Click of the menu item col, "Font Setting ...": snapshot, then show.
    void open();

private:
    // fontSnap: the clock's appearance at the last opening, which cancel and close restore.
    struct Snapshot {
        Rgb body;
        Rgb moji;
        Rgb back;
        std::string fontUp;
        std::string fontDown;
        std::string textUp;
        std::string textDown;
        BoxSnapshot sizeUp;
        BoxSnapshot sizeDown;
        // The lines' sizes, for a size box that gives its line none.
        float lineSizeUp = 0;
        float lineSizeDown = 0;
        int16_t itaUp = 0;
        int16_t itaDown = 0;
    };

    void load();
    void fontPick(int line);
    void sizeChange(int line);
    void italicChange(int line);
    void patternChange(int line);
    void colourPick(int index);
    void ok();
    void cancel();
    void close();
    // Whether the size box gave the line a size.
    bool applySize(int line);
    void reapplySizes();
    // The size re-application of a restore: a box that gives no size puts the line's size at
    // the opening back instead.
    void restoreSizes();
    void restoreValues();
    // Both lines in the text colour, the line numbered first before the other.
    void recolourLines(int first);

    const Settings& settings;
    ClockFace& clock;
    Forms& forms;
    DialogForm form;
    Snapshot fontSnap;
};

} // namespace dorvinex
