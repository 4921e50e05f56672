#include "backends/qt/Clipboard.h"

#include "backends/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dorvinex::qt {

void putOnClipboard(std::string_view text) {
    QGuiApplication::clipboard()->setText(qtText(text), QClipboard::Clipboard);
}

} // namespace dorvinex::qt
