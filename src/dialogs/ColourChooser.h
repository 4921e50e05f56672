#pragma once

#include "face/BodyRenderer.h"
#include "forms/DialogForm.h"
#include "forms/Forms.h"

#include <cstdint>
#include <optional>

namespace dorvinex {

// pickc: the colour dialog, modal to the owner dialog, opened on a packed colour with its panel
// for defining colours open and 16 white user colour slots. The packed colour the user
// confirmed, or none when the user cancelled.
std::optional<int32_t> pickc(Forms& forms, DialogForm& owner, int32_t colour);

// A packed colour split back into its triple: red = v mod 256, green = (v mod 65536) / 256,
// blue = v / 65536, the divisions rounded down.
Rgb splitColour(int32_t packed);

} // namespace dorvinex
