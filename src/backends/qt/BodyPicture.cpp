#include "backends/qt/BodyPicture.h"

#include <cstddef>

namespace dorvinex::qt {

QImage bodyPicture(const BodyImage& image) {
    QImage picture(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const Colour* source = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            row[x] = 0xFF000000u | source[x].value;
        }
    }
    picture.setDevicePixelRatio(image.scale);
    return picture;
}

} // namespace dorvinex::qt
