#pragma once

#include "backends/win32/GdiHandles.h"
#include "backends/win32/WindowBase.h"
#include "forms/Backend.h"

#include <string_view>
#include <vector>

namespace dorvinex::win32 {

// One of the program's dialogs as a native window: a fixed border with a close box, its native
// controls made from the layout's table, modeless and owned by the clock window. The main loop
// gives it its keyboard messages through IsDialogMessageW.
class NativeDialog final : public WindowBase {
public:
    NativeDialog(DialogId id, const DialogLayout& layout, HWND owner, BackendEvents* events);

    void show();
    void hide();
    // The outer place and size, border and title bar included, in logical pixels.
    Geometry frame() const;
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
    void build(const DialogLayout& layout);
    void command(int control, int notification);
    HWND controlWindow(int control) const;

    DialogId dialogId;
    BackendEvents* events;
    std::vector<ControlKind> kinds;
    std::vector<HWND> controls;
    OwnedFont dialogFont;
    std::vector<OwnedFont> captionFonts;
};

} // namespace dorvinex::win32
