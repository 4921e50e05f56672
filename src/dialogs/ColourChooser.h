#pragma once

#include "face/BodyRenderer.h"
#include "host/Backend.h"

#include <cstdint>

namespace dorvinex {

// pickc: the colour dialog, owned by a dialog window, opened on colour with its panel for
// defining colours open and 16 white user colour slots. Returns 1 when the user confirmed,
// and colour then holds the pick; 0 when the user cancelled, colour left as it was.
int32_t pickc(Backend& backend, DialogId owner, int32_t& colour);

// A packed colour split back into its triple: red = v mod 256, green = (v mod 65536) / 256,
// blue = v / 65536, the divisions rounded down.
Rgb splitColour(int32_t packed);

} // namespace dorvinex
