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

// Shows the entries as a popup menu, owned by owner, and returns the chosen entry's id. It
// opens at the pointer; given the point of a press, in screen pixels, it opens beside that
// point, never over it. The menu is built for this call and destroyed right after it.
std::optional<int> trackPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                                  bool rightButtonToo, std::optional<POINT> pressedAt);

} // namespace dorvinex::win32
