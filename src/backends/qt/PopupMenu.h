#pragma once

#include "forms/Backend.h"

#include <optional>
#include <vector>

namespace dorvinex {

// Opens the entries as a popup menu at the pointer and waits until it closes; the chosen
// entry's id, or none. Without rightButtonToo a release of the right button chooses nothing.
std::optional<int> runPopupMenu(const std::vector<MenuEntry>& entries, bool rightButtonToo);

} // namespace dorvinex
