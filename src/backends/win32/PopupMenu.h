#pragma once

#include "backends/win32/GdiHandles.h"
#include "forms/Backend.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace dorvinex::win32 {

// A popup menu of the entries. Every choosable entry gets the command id 1 + its index in
// ids, which holds the entries' own ids, since TrackPopupMenu's 0 means that nothing was chosen.
OwnedMenu buildPopupMenu(const std::vector<MenuEntry>& entries, std::vector<int>& ids);

// Shows the entries as a popup menu at the pointer, owned by owner, and returns the chosen
// entry's id. The menu is built for this call and destroyed right after it.
std::optional<int> trackPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                                  bool rightButtonToo);

} // namespace dorvinex::win32
