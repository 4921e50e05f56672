#pragma once

#include "face/Values.h"

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

namespace dorvinex::qt {

inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8Text(const QString& text) {
    return text.toStdString();
}

inline QColor qtColour(Colour c) {
    return QColor(c.red(), c.green(), c.blue());
}

inline Colour colourOf(const QColor& c) {
    QColor rgb = c.toRgb();
    return Colour::rgb(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
                       static_cast<uint8_t>(rgb.blue()));
}

} // namespace dorvinex::qt
