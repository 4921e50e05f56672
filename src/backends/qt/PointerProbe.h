#pragma once

#include "face/Values.h"

#include <cstdint>

namespace dorvinex::qt {

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7), where the X server sees the pointer only over
// X windows. A fully transparent X window, never drawn, that the compositor does not manage and
// that takes no focus. Under XWayland the X server sees the pointer wherever such a window lies:
// shown over the hidden clock's place for a moment, it tells whether the pointer still moves
// there; across the screen it is the ScreenCover.
class PointerProbe {
public:
    // name: the window's title, which tells it apart to anyone looking at the X server.
    explicit PointerProbe(const char* name) : title(name) {}
    ~PointerProbe();
    PointerProbe(const PointerProbe&) = delete;
    PointerProbe& operator=(const PointerProbe&) = delete;

    // Makes the window on the first call; false where there is none: off X11, or where the
    // server offers no visual with alpha, since an opaque probe would show.
    bool ready();
    // Over the area, in device pixels, above the windows shown before it.
    void show(Rect area);
    void hide();

private:
    const char* title;
    uint32_t window = 0;
    bool tried = false;
};

} // namespace dorvinex::qt
