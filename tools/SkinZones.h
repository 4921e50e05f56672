#pragma once

#include "face/SkinTemplate.h"

namespace dorvinex::skin {

// The skin template built zone by zone from the outside in: outer bevel, edge lines, bezel
// surface, recess walls and face.
BodyMap buildSkinTemplate();

} // namespace dorvinex::skin
