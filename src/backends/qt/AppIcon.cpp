#include "backends/qt/AppIcon.h"

#include "face/IconPicture.h"
#include "face/SkinTemplate.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace dorvinex::qt {

namespace {

QImage iconImage(const BodyMap& map, int side) {
    const IconPicture picture = drawIcon(map, side);
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                    reinterpret_cast<QRgb*>(icon.scanLine(y)));
    }
    return icon;
}

// The parsed skin is made in place on the heap: through make_unique its 390 KB would pass
// through the stack, whose pages then stay resident for the program's life.
std::unique_ptr<BodyMap> parsedSkin() {
    return std::unique_ptr<BodyMap>(new BodyMap(parseBodyMap()));
}

} // namespace

QImage clockIconImage(int side) {
    return iconImage(*parsedSkin(), side);
}

// The skin is parsed for these pictures only and let go: the clock keeps a map of its own.
QIcon clockIcon() {
    std::unique_ptr<BodyMap> map = parsedSkin();
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128}) {
        icon.addPixmap(QPixmap::fromImage(iconImage(*map, side)));
    }
    return icon;
}

} // namespace dorvinex::qt
