#include "backends/qt/AppIcon.h"

#include "backends/qt/BodyPicture.h"
#include "face/BodyRenderer.h"
#include "face/SkinTemplate.h"

#include <QPainter>

#include <memory>

namespace dorvinex {

namespace {

// The default body and face colours of a clock with no settings.
constexpr Rgb defaultBody{79, 79, 79};
constexpr Rgb defaultBack{247, 160, 2};

// The default body's proportions, 127 by 53 pixels.
constexpr int defaultBodyWidth = 127;
constexpr int defaultBodyHeight = 53;

QImage iconImage(const BodyMap& map, int side) {
    int height = std::max(1, side * defaultBodyHeight / defaultBodyWidth);
    BodyImage body;
    renderBody(map, side - 1, height - 1, defaultBody, defaultBack, body);
    QImage picture = bodyPicture(body);
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.drawImage(0, (side - height) / 2, picture);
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

} // namespace dorvinex
