#include "backends/win32/Clipboard.h"

#include "backends/win32/TextDrawing.h"

#include <cstring>
#include <string>

namespace dorvinex::win32 {

void putOnClipboard(HWND owner, std::string_view text) {
    std::wstring wide = captionForDrawing(text);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) {
            Sleep(10);
        }
    }
    if (!opened) {
        return;
    }
    EmptyClipboard();
    size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory != nullptr) {
        if (void* target = GlobalLock(memory); target != nullptr) {
            std::memcpy(target, wide.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

} // namespace dorvinex::win32
