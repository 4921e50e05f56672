#pragma once

namespace dorvinex::qt {

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): a popup menu's grab sees no click on a
// native Wayland window. Under XWayland, for as long as it lives, a transparent window that the
// compositor does not manage covers the whole screen, above the windows shown before it. The X
// server then sees the pointer everywhere, and a popup menu's grab gets a click beside the menu, on
// a native window too, which closes the menu. Not for the clock's own move and sizing loops:
// XWayland lets go of every button when the pointer enters another of its windows, which would end
// them. Does nothing elsewhere.
class ScreenCover {
public:
    ScreenCover();
    ~ScreenCover();
    ScreenCover(const ScreenCover&) = delete;
    ScreenCover& operator=(const ScreenCover&) = delete;

    // Whether a cover lies over the screen now.
    static bool up();

private:
    bool shown = false;
};

} // namespace dorvinex::qt
