#pragma once

#include "forms/Backend.h"

#include <QPoint>

#include <optional>
#include <vector>

namespace dorvinex::qt {

// Opens the entries as a popup menu at the place, or at the pointer where none is given, kept
// wholly on the screen, and waits until it closes; the chosen entry's id, or none. Without
// rightButtonToo a release of the right button chooses nothing.
std::optional<int> runPopupMenu(const std::vector<MenuEntry>& entries, bool rightButtonToo,
                                std::optional<QPoint> place);

} // namespace dorvinex::qt
