#include "forms/DialogLayout.h"

#include "forms/ClockWindow.h"
#include "numbers/Rounding.h"

namespace dorvinex {

int32_t twipsToPixels(int twips) {
    return roundedClamped(static_cast<double>(twips) / ClockWindow::twipsPerPixel);
}

} // namespace dorvinex
