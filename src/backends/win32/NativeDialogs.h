#pragma once

#include "backends/win32/GdiHandles.h"
#include "backends/win32/WindowBase.h"
#include "forms/Backend.h"

#include <string_view>
#include <vector>

namespace dorvinex::win32 {

// One of the program's dialogs as a native window: a fixed border with a close box, its native
// controls made from the layout's table, modeless and owned by the clock window. The window
// and its controls are made, hidden, with the object: the forms layer makes it at the dialog's
// first show and fills its controls before showing it. The main loop gives it its keyboard
// messages through IsDialogMessageW.
class NativeDialog final : public WindowBase {
public:
    NativeDialog(DialogId id, DialogLayout layout, HWND owner, BackendEvents* events);

    // Shows the dialog and gives it the keyboard; the window that had it gets it back when the
    // dialog is hidden.
    void show();
    void hide();
    // The outer place and size, border and title bar included, in logical pixels.
    Geometry frame();
    void place(int32_t left, int32_t top);
    // Reports nothing more.
    void disconnect() { events = nullptr; }
    void setText(int control, std::string_view text);
    void setCheck(int control, int16_t value);
    void insertItem(int control, int position, std::string_view item);
    void clearSelection(int control);

    // Gives a keyboard message for this dialog or one of its controls its dialog meaning:
    // Esc reports escapePressed, Tab moves the focus. True when the message was used.
    bool translate(MSG& message);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void build();
    // Sizes the window's client area and places every control from the layout, with the
    // fonts made for that resolution.
    void layOut(UINT dpi);
    LRESULT dpiChanged(UINT newDpi, const RECT& suggested);
    void command(int control, int notification);
    // The keyboard focus to the next control in Tab's order, or the one before; wrapping.
    void moveFocus(bool backwards);
    void activated(bool active);
    HWND controlWindow(int control) const;

    DialogId dialogId;
    DialogLayout layout;
    HWND ownerWindow;
    BackendEvents* events;
    std::vector<HWND> controls;
    OwnedFont dialogFont;
    std::vector<OwnedFont> captionFonts; // by control, empty for the dialog's own font
    HWND keyboardBefore = nullptr;       // the foreground window when the dialog came up
    HWND focusWithin = nullptr;          // the control that had the focus at the deactivation
};

} // namespace dorvinex::win32
