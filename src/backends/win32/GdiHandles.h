#pragma once

#include <windows.h>

#include <utility>

namespace dorvinex::win32 {

// A move-only owner of one handle, freed by Free when the owner goes or takes another.
template <typename Handle, BOOL(WINAPI* Free)(Handle)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : value(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : value(std::exchange(other.value, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        reset(std::exchange(other.value, nullptr));
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    Handle get() const { return value; }
    explicit operator bool() const { return value != nullptr; }
    void reset(Handle handle = nullptr) {
        if (value != nullptr) {
            Free(value);
        }
        value = handle;
    }
    // Gives the handle up, for a call that takes it over (SetWindowRgn).
    Handle release() { return std::exchange(value, nullptr); }

private:
    Handle value = nullptr;
};

template <typename Handle>
inline BOOL WINAPI deleteTyped(Handle handle) {
    return DeleteObject(handle);
}

using OwnedBitmap = OwnedHandle<HBITMAP, deleteTyped<HBITMAP>>;
using OwnedFont = OwnedHandle<HFONT, deleteTyped<HFONT>>;
using OwnedRegion = OwnedHandle<HRGN, deleteTyped<HRGN>>;
using OwnedMenu = OwnedHandle<HMENU, DestroyMenu>;
using OwnedMemoryDc = OwnedHandle<HDC, DeleteDC>;

// A window's device context, from GetDC or BeginPaint's caller, released with the window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : owner(window), dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc != nullptr) {
            ReleaseDC(owner, dc);
        }
    }
    HDC get() const { return dc; }

private:
    HWND owner;
    HDC dc;
};

// Selects an object into a DC and selects the old one back when it goes, so that the object
// can be deleted after it.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : target(dc), old(SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() {
        if (old != nullptr && old != HGDI_ERROR) {
            SelectObject(target, old);
        }
    }

private:
    HDC target;
    HGDIOBJ old;
};

} // namespace dorvinex::win32
