#include "backends/qt/x11/XWaylandMode.h"

#include "backends/qt/x11/TopOfXStack.h"
#include "backends/qt/x11/X11Display.h"

#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace dorvinex::qt {

XWaylandMode::XWaylandMode(QWidget& clock) : window(clock), active(underXWayland()) {}

XWaylandMode::~XWaylandMode() = default;

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): a compositor places an X window it manages
// where it likes, may stack its own windows above it and lists it in task bars. A window it does
// not manage keeps the place it asks for, stays above and out of task bars, and its moves and
// sizings are its own. Its visual has alpha, so that the area outside the shape, which the
// compositor may not cut away, is transparent.
bool XWaylandMode::prepare(Qt::WindowFlags& flags) {
    if (!active) {
        return false;
    }
    flags |= Qt::X11BypassWindowManagerHint;
    window.setAttribute(Qt::WA_TranslucentBackground);
    return true;
}

void XWaylandMode::windowMade() {
    if (active) {
        // Spreading over the screen and gathering back move and resize the window at once; the
        // face stays where it is on the screen until it is drawn at its place in the new window.
        keepContentsInPlace(*window.windowHandle());
        topOfStack = std::make_unique<TopOfXStack>(*window.windowHandle());
    }
}

void XWaylandMode::clearOutsideFace(QPainter& painter) {
    if (!active) {
        return;
    }
    // The band outside the shape stays clear wherever the compositor shows it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(window.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void XWaylandMode::pointerCame() {
    if (active) {
        pressPlace.pointerCame();
    }
}

void XWaylandMode::pointerLeft() {
    pressPlace.pointerLeft();
}

QRect XWaylandMode::face() const {
    return spread() ? spreadFace : window.geometry();
}

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): the compositor sends the pointer's motion and
// the button's release only to the surface under the pointer, and XWayland lets go of the button
// when the pointer enters another surface, another X window's too. So while the user sizes the
// frame, the window covers the screen, transparent but for the face drawn at its place: the
// pointer stays on the window's own surface to the release.
//
// The compositor places the window's surface by the window's X position and shows its contents
// as they come, and the two reach it apart: a window that moves as it spreads may show its old
// contents at its new place for a frame. Sizing by the right or lower edge, it grows towards the
// lower right only and stays where it is; only the left and upper edges, which the pointer takes
// outwards past the face's corner, need the whole screen. One screen, the clock's: its contents
// are a full image of that size while the drag lasts.
void XWaylandMode::spreadForSizing(Qt::Edges edges) {
    QScreen* screen = window.screen();
    if (!active || screen == nullptr) {
        return;
    }
    QRect cover = screen->geometry();
    if ((edges & (Qt::LeftEdge | Qt::TopEdge)) == 0) {
        cover.setTopLeft(window.geometry().topLeft());
    }
    spreadFace = window.geometry();
    // The spread window takes the pointer all over its surface; the pixels outside the face
    // are clear.
    window.clearMask();
    window.setGeometry(cover.united(spreadFace));
    window.repaint();
}

// Only the face's old and new places are drawn anew, not the whole screen.
void XWaylandMode::placeFace(QRect place) {
    QRect before = spreadFace.translated(-window.pos());
    spreadFace = place;
    window.update(before.united(spreadFace.translated(-window.pos())));
}

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): the gather ends the spread above, at the
// release or before a box that must take the pointer comes up.
void XWaylandMode::gather() {
    QRect place = spreadFace;
    // Still spread while the window takes the face's place: that move and resize change the
    // window, not the face.
    window.setGeometry(place);
    spreadFace = QRect();
}

} // namespace dorvinex::qt
