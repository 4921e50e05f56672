#pragma once

#include "host/Backend.h"
#include "host/qt/EventSink.h"

#include <cstdint>
#include <map>
#include <string_view>

class QWidget;

namespace dorvinex {

class DialogWindow;

// The dialog windows made from layouts, with native widgets, owned by the clock window.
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
    void setText(DialogId dialog, int control, std::string_view text);
    void setCheck(DialogId dialog, int control, int16_t value);
    void insertItem(DialogId dialog, int control, int position, std::string_view item);
    void clearSelection(DialogId dialog, int control);
    // The dialog's window, or null for one that is not in being.
    QWidget* window(DialogId dialog) const;

private:
    DialogWindow* find(DialogId dialog) const;

    EventSink& sink;
    QWidget* owner;
    DialogId lastId = 0;
    std::map<DialogId, DialogWindow*> dialogs;
};

} // namespace dorvinex
