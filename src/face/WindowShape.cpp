#include "face/WindowShape.h"

namespace dorvinex {

Rect regionFor(bool resizeMode, bool noFrame, int sx, int sy) {
    if (resizeMode) {
        return {0, 0, sx + 8, sy + 8};
    }
    if (noFrame) {
        // The face's left and top margins in the template, applied on both sides.
        int kx = (57 * sx) / 412;
        int ky = (43 * sy) / 236;
        return {kx + 5, ky + 5, sx - kx + 3, sy - ky + 3};
    }
    return {4, 4, sx + 5, sy + 5};
}

} // namespace dorvinex
