#pragma once

#include "forms/Backend.h"

#include <QPoint>

#include <optional>
#include <vector>

namespace dorvinex::qt {

// Opens the entries as a popup menu and waits until it closes; the chosen entry's id, or none.
// It opens at the pointer, kept wholly on the screen; given the point of a press, it opens
// beside that point instead, never over it. Without rightButtonToo a release of the right
// button chooses nothing.
std::optional<int> runPopupMenu(const std::vector<MenuEntry>& entries, bool rightButtonToo,
                                std::optional<QPoint> pressedAt);

} // namespace dorvinex::qt
