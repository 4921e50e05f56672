#include "dialogs/ColourChooser.h"

#include <cmath>

namespace dorvinex {

int32_t pickc(Backend& backend, DialogId owner, int32_t& colour) {
    // The slots start white at every call; what the user puts there is dropped afterwards.
    CustomColours custom;
    custom.fill(packColour({255, 255, 255}));
    std::optional<int32_t> picked = backend.chooseColour(owner, colour, custom);
    if (!picked) {
        return 0;
    }
    colour = *picked;
    return 1;
}

Rgb splitColour(int32_t packed) {
    return {packed % 256, static_cast<int32_t>(std::floor((packed % 65536) / 256.0)),
            static_cast<int32_t>(std::floor(packed / 65536.0))};
}

} // namespace dorvinex
