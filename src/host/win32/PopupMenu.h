#pragma once

#include "host/Backend.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace dorvinex::win32 {

// Shows the entries as a popup menu at the pointer, owned by owner, and returns the chosen
// entry's id. The menu is built for this call and destroyed right after it.
std::optional<int> trackPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                                  bool rightButtonToo);

} // namespace dorvinex::win32
