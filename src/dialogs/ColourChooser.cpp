#include "dialogs/ColourChooser.h"

#include <cmath>

namespace dorvinex {

std::optional<int32_t> pickc(Forms& forms, DialogForm& owner, int32_t colour) {
    // The slots start white at every call; what the user puts there is dropped afterwards.
    CustomColours custom;
    custom.fill(Colour::rgb(255, 255, 255));
    std::optional<Colour> picked = forms.chooseColour(owner, Colour::fromPacked(colour), custom);
    if (!picked) {
        return std::nullopt;
    }
    return picked->packed();
}

Rgb splitColour(int32_t packed) {
    return {packed % 256, static_cast<int32_t>(std::floor((packed % 65536) / 256.0)),
            static_cast<int32_t>(std::floor(packed / 65536.0))};
}

} // namespace dorvinex
