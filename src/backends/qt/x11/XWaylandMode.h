#pragma once

#include "backends/qt/x11/PressPlace.h"

#include <QRect>
#include <Qt>

#include <memory>

class QPainter;
class QWidget;

namespace dorvinex::qt {

class TopOfXStack;

// The clock window's ways under XWayland, asked by the clock window; elsewhere each call does
// nothing and the window is the face. There the window is one that the compositor does not
// manage, and while the user sizes it by its frame it spreads over the screen.
class XWaylandMode {
public:
    explicit XWaylandMode(QWidget& clock);
    ~XWaylandMode();
    XWaylandMode(const XWaylandMode&) = delete;
    XWaylandMode& operator=(const XWaylandMode&) = delete;

    // Whether the window is the unmanaged one: then the window moves itself, no window manager
    // does.
    bool unmanaged() const { return active; }
    // Before the window exists: adds the flags and attributes of an unmanaged window; false,
    // with nothing changed, where the window is a managed one.
    bool prepare(Qt::WindowFlags& flags);
    // Once the window exists.
    void windowMade();
    // At the start of each paint: the pixels outside the face stay clear.
    void clearOutsideFace(QPainter& painter);
    // When the pointer enters the window or moves over it, and when it leaves: a press that
    // follows at once goes down where the pointer is.
    void pointerCame();
    void pointerLeft();

    // The face's place and size on the screen: the window's, except while it is spread.
    QRect face() const;
    // Whether the window covers more than the face, for the sizing drag.
    bool spread() const { return !spreadFace.isNull(); }
    // At the start of the sizing drag by those edges: spreads the unmanaged window.
    void spreadForSizing(Qt::Edges edges);
    // While spread: the face is drawn at this place and size.
    void placeFace(QRect place);
    // While spread: the window is the face again, where the face is now.
    void gather();

private:
    QWidget& window;
    const bool active;
    // The face's place on the screen while the window is spread; null while it is the face.
    QRect spreadFace;
    // WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): the compositor draws the window above
    // the others, but XWayland hands a press to the X window on top of the X order, which a
    // focused X window of another program is; the window keeps on top of that order too.
    std::unique_ptr<TopOfXStack> topOfStack;
    PressPlace pressPlace;
};

} // namespace dorvinex::qt
