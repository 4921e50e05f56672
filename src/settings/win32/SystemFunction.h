#pragma once

#include <windows.h>

namespace dorvinex {

// A function of a Windows library that the program loads when it first needs it rather than
// importing it: each library imported is loaded at the program's start, and some (comctl32,
// shell32 with ole32) cost more there than the rest of the start-up. The library comes from
// the system folder only, never from the program's own. Null when it is not there.
template <typename Function>
Function systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) {
        return nullptr;
    }
    // Through the generic function type, which the compiler accepts between unrelated ones.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace dorvinex
