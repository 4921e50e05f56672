#pragma once

#include "backends/qt/EventSink.h"
#include "forms/Backend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

class QWidget;

namespace dorvinex {

class DialogWindow;

// The dialog windows made from layouts, with native widgets, owned by the clock window. A
// dialog's window and widgets are made when it is first shown; the writes before that are kept
// and played back in their order then, so a dialog that is never opened costs no widgets.
class DialogWindows {
public:
    DialogWindows(EventSink& events, QWidget* clockWindow) : sink(events), owner(clockWindow) {}
    ~DialogWindows();
    DialogWindows(const DialogWindows&) = delete;
    DialogWindows& operator=(const DialogWindows&) = delete;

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
    using Write = std::function<void(DialogWindow&)>;
    // A write kept for the window to come. A control's text or check is a value, and the last
    // write of it stands for all before: a dialog written to often and never shown keeps one
    // write a control.
    struct PendingWrite {
        int control = 0;
        bool lastWins = false;
        Write write;
    };
    struct Dialog {
        DialogLayout layout;
        std::vector<PendingWrite> pending; // the writes made before the window was
        DialogWindow* window = nullptr;
    };

    // The dialog's window, made now if it is not yet; null for a dialog not in being.
    DialogWindow* made(DialogId dialog);
    // The dialog's window if it is made already.
    DialogWindow* existing(DialogId dialog) const;
    void write(DialogId dialog, PendingWrite write);
    // After a dialog has gone from the screen: the keyboard goes back to the program that had
    // it before the dialogs took it, once none of them is shown.
    void returnFocus();

    EventSink& sink;
    QWidget* owner;
    DialogId lastId = 0;
    // The other program's window that held the keyboard focus when a dialog was shown.
    unsigned long focusBefore = 0;
    std::map<DialogId, Dialog> dialogs;
};

} // namespace dorvinex
