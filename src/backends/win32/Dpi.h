#pragma once

#include "face/Values.h"

#include <windows.h>

namespace dorvinex::win32 {

// The program keeps every place and size in logical pixels of 1/96 inch; these turn them into a
// window's device pixels and back, rounding as MulDiv does.
inline constexpr UINT logicalDpi = USER_DEFAULT_SCREEN_DPI;

inline int toDevice(int logical, UINT dpi) {
    return MulDiv(logical, static_cast<int>(dpi), static_cast<int>(logicalDpi));
}
inline int toLogical(int device, UINT dpi) {
    return MulDiv(device, static_cast<int>(logicalDpi), static_cast<int>(dpi));
}
inline RECT toDevice(Rect r, UINT dpi) {
    return {toDevice(r.left, dpi), toDevice(r.top, dpi), toDevice(r.right, dpi),
            toDevice(r.bottom, dpi)};
}
inline Rect toLogical(const RECT& r, UINT dpi) {
    return {toLogical(r.left, dpi), toLogical(r.top, dpi), toLogical(r.right, dpi),
            toLogical(r.bottom, dpi)};
}

// The window's dots per inch; 96 when the system cannot tell.
inline UINT dpiOf(HWND window) {
    UINT dpi = window != nullptr ? GetDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : logicalDpi;
}

// A font height for LOGFONT at that resolution: points are 1/72 inch.
inline LONG fontHeight(double points, UINT dpi) {
    return -static_cast<LONG>(points * dpi / 72.0 + 0.5);
}

} // namespace dorvinex::win32
