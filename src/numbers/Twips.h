#pragma once

namespace dorvinex {

// t: twips per logical pixel, the same on every host. The clock window's place and size and the
// dialogs' layouts count in twips.
constexpr int twipsPerPixel = 15;

} // namespace dorvinex
