#include "forms/DialogLayout.h"

#include "numbers/Rounding.h"
#include "numbers/Twips.h"

namespace dorvinex {

int32_t twipsToPixels(int twips) {
    return roundedClamped(static_cast<double>(twips) / twipsPerPixel);
}

} // namespace dorvinex
