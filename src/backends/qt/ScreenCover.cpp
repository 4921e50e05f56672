#include "backends/qt/ScreenCover.h"

#include "backends/qt/PointerProbe.h"
#include "backends/qt/x11/X11Display.h"

#include <QGuiApplication>
#include <QScreen>

namespace dorvinex::qt {

namespace {

// One window for every cover: they never overlap in time, and the program ends without
// tearing it down.
PointerProbe& coverWindow() {
    static auto* window = new PointerProbe("dorvinex screen cover");
    return *window;
}

bool coverShown = false;

} // namespace

ScreenCover::ScreenCover() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!underXWayland() || screen == nullptr || !coverWindow().ready()) {
        return;
    }
    // The server counts device pixels.
    QRect all = screen->virtualGeometry();
    double ratio = screen->devicePixelRatio();
    coverWindow().show({static_cast<int32_t>(all.left() * ratio),
                        static_cast<int32_t>(all.top() * ratio),
                        static_cast<int32_t>((all.left() + all.width()) * ratio),
                        static_cast<int32_t>((all.top() + all.height()) * ratio)});
    shown = true;
    coverShown = true;
}

ScreenCover::~ScreenCover() {
    if (shown) {
        coverWindow().hide();
        coverShown = false;
    }
}

bool ScreenCover::up() {
    return coverShown;
}

} // namespace dorvinex::qt
