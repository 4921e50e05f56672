#pragma once

#include "backends/qt/EventSink.h"
#include "forms/Backend.h"

#include <cstdint>
#include <map>
#include <string_view>

class QWidget;

namespace dorvinex::qt {

class NativeDialog;

// The dialog windows made from layouts, with native widgets, owned by the clock window. A
// dialog's window and widgets are made, hidden, when it is created: the forms layer creates it
// at its first show and fills its controls before showing it.
class NativeDialogs {
public:
    NativeDialogs(EventSink& events, QWidget* clockWindow) : sink(events), owner(clockWindow) {}
    ~NativeDialogs();
    NativeDialogs(const NativeDialogs&) = delete;
    NativeDialogs& operator=(const NativeDialogs&) = delete;

    DialogId create(const DialogLayout& layout);
    void destroy(DialogId dialog);
    void show(DialogId dialog);
    void hide(DialogId dialog);
    // The outer place and size, the window manager's frame included; for a window never shown
    // the frame is the style's estimate.
    Geometry frame(DialogId dialog);
    void place(DialogId dialog, int32_t left, int32_t top);
    void setText(DialogId dialog, int control, std::string_view text);
    void setCheck(DialogId dialog, int control, int16_t value);
    void insertItem(DialogId dialog, int control, int position, std::string_view item);
    void clearSelection(DialogId dialog, int control);
    // The dialog's window, or null for one that is not in being.
    QWidget* window(DialogId dialog);

private:
    NativeDialog* find(DialogId dialog) const;
    // After a dialog has gone from the screen: the keyboard goes back to the program that had
    // it before the dialogs took it, once none of them is shown.
    void returnFocus();

    EventSink& sink;
    QWidget* owner;
    DialogId lastId = 0;
    // The other program's window that held the keyboard focus when a dialog was shown.
    unsigned long focusBefore = 0;
    std::map<DialogId, NativeDialog*> dialogs;
};

} // namespace dorvinex::qt
