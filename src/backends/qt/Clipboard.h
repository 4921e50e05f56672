#pragma once

#include <string_view>

namespace dorvinex::qt {

// Puts the text on the system clipboard; the program's main hands it to a clipboard manager
// as the application goes.
void putOnClipboard(std::string_view text);

} // namespace dorvinex::qt
