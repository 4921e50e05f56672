#pragma once

#include "face/Values.h"

#include <QImage>

namespace dorvinex::qt {

// A copy of a body image as Qt shows it, at the image's device scale. Qt's 32-bit RGB format
// wants the top byte of each pixel set, which the body's colours leave clear.
QImage bodyPicture(const BodyImage& image);

} // namespace dorvinex::qt
