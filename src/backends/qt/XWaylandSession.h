#pragma once

namespace dorvinex {

// Whether the X display is XWayland, the X server of a Wayland session. There the compositor,
// not an X window manager, places and stacks windows, and the X server knows the pointer only
// while it is over an X window. Asked of the X server once; false off X11.
bool underXWayland();

} // namespace dorvinex
