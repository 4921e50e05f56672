#include "backends/qt/NativeClockWindow.h"

#include "backends/qt/BodyPicture.h"
#include "backends/qt/LineFonts.h"
#include "backends/qt/MapExposure.h"
#include "backends/qt/PointerQuery.h"
#include "backends/qt/QtText.h"
#include "backends/qt/x11/X11Display.h"
#include "backends/qt/x11/XWaylandMode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dorvinex::qt {

namespace {

// How often the move loop and the manual sizing follow the pointer: about the display's rate.
constexpr int followPeriodMs = 16;

// How long a place or size the program did not ask for has to stay before it is the system's.
constexpr int systemSettleMs = 150;

// A nested event loop that calls step with the pointer's place until the left button is up,
// the place at the release included, so that a release right after a move is not lost. It
// reads the pointer from the display rather than from this window's events, so it goes on when
// the window is hidden under the pointer or another client holds the pointer.
class PointerFollow {
public:
    explicit PointerFollow(std::function<void(Point)> onPointer) : step(std::move(onPointer)) {
        poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll, &QTimer::timeout, &loop, [this] {
            std::optional<PointerState> state = queryPointer();
            if (!state) {
                end();
                return;
            }
            if (!state->leftButton) {
                release(state->place);
                return;
            }
            step(state->place);
        });
    }

    void run() {
        poll.start(followPeriodMs);
        loop.exec();
    }
    // The button is up at that place: the last step, then the end.
    void release(Point place) {
        if (poll.isActive()) {
            step(place);
            end();
        }
    }
    // Ends the follow at once, with no further step.
    void end() {
        poll.stop();
        loop.quit();
    }

private:
    std::function<void(Point)> step;
    QEventLoop loop;
    QTimer poll;
};

// A window manager's move loop ends with the button's release, and its last placement
// reaches the window a moment later. The window's geometry is read back once it has stayed the
// same for a few polls, or after half a second at most.
void waitUntilPlaced(const QWidget& window) {
    constexpr int stillPolls = 4;
    constexpr int mostPolls = 500 / followPeriodMs;
    QEventLoop loop;
    QTimer poll;
    QRect last = window.geometry();
    int still = 0;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        still = window.geometry() == last ? still + 1 : 0;
        last = window.geometry();
        if (still >= stillPolls || ++polls >= mostPolls) {
            loop.quit();
        }
    });
    poll.start(followPeriodMs);
    loop.exec();
}

// Raises the program's open popups, a menu and the submenus opened from it, above every other
// window, the innermost last. With no window manager the clock's raise puts it over every
// window, the popups of its own menu too, and they must stay above it while they are open.
void keepPopupsAbove() {
    std::vector<QWidget*> chain;
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
         popup = popup->parentWidget()) {
        if (popup->isWindow() && popup->windowType() == Qt::Popup && popup->isVisible()) {
            chain.push_back(popup);
        }
    }
    for (auto popup = chain.rbegin(); popup != chain.rend(); ++popup) {
        (*popup)->raise();
    }
}

struct FrameGrab {
    Qt::Edges edges;
    bool any() const { return edges != Qt::Edges(); }
};

} // namespace

class ClockWidget final : public QWidget {
public:
    explicit ClockWidget(EventSink& events);

    void setRegion(Rect region);
    void setSurfaceVisible(bool visible);
    void showBody(const BodyImage& image);
    void showLines(const std::array<LineView, 2>& lines);
    void setPlace(QPoint place);
    void setSize(QSize size);
    void moveWithPointer();
    // Ends a sizing drag the user is making, so that the pointer and the keys are free; false
    // when the user was making none.
    bool endUserSizing();
    bool userSizing() const { return sizing; }
    std::function<void()> pressed;
    // The face's place and size on the screen: the window's, except while it is spread.
    QRect faceGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct DrawnLine {
        LineView view;
        QFont font;
        TextLines text; // how its text lines stand in the label
        QString caption;
    };

    QRect faceArea() const;
    QRect bodyRect() const;
    FrameGrab frameAt(QPoint place) const;
    void applyMask();
    void gatherToFace();
    void paintFrame(QPainter& painter) const;
    void resizeWithPointer(Qt::Edges edges);
    // The window's frame moved by delta from origin at the dragged edges.
    void sizeFrame(Qt::Edges edges, QRect origin, QPoint delta);
    void followScreens();
    void reportSystemMove();
    void settled();

    EventSink& sink;
    XWaylandMode xwayland{*this};
    QImage body;
    std::array<DrawnLine, 2> lines;
    bool surfaceVisible = false;
    // The sizing frame shows when the region takes in more than the body surface.
    bool frameShown = false;
    // Set while a move or a sizing that the user drives runs: its moves and resizes are not
    // the system's.
    bool moving = false;
    bool sizing = false;
    // The loop that follows the pointer while the window moves or is sized.
    PointerFollow* follow = nullptr;
    // Where the last press went down, in screen coordinates: a loop started from it follows
    // the pointer from there, though the pointer may have moved on before the loop runs.
    QPoint pressPlace;
    // The shape the clock asked for, in face coordinates.
    QRect shape;
    QPoint requestedPlace;
    QSize requestedSize;
    // A window manager confirms each of the program's own places and sizes, some only after
    // later ones were asked for. A place or size other than the one asked for is the system's
    // once it has stayed so for this long.
    QTimer settle;
    std::optional<MapExposure> exposure;
};

ClockWidget::ClockWidget(EventSink& events) : sink(events) {
    // Flags go on once, before the window exists: changing them later remaps the window.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (!xwayland.prepare(flags)) {
        // Every pixel is painted by paintEvent: no background erase before it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("dorvinex"));
    winId();
    offerNoFocus(*windowHandle());
    xwayland.windowMade();
    exposure.emplace(*this);
    followScreens();
    settle.setSingleShot(true);
    settle.setInterval(systemSettleMs);
    connect(&settle, &QTimer::timeout, this, [this] { settled(); });
}

void ClockWidget::followScreens() {
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { reportSystemMove(); });
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { reportSystemMove(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        reportSystemMove();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { reportSystemMove(); });
    // A new screen under the window may have another scale: the body is rendered anew.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { reportSystemMove(); });
}

void ClockWidget::reportSystemMove() {
    sink.send([](BackendEvents& events) { events.clockMovedBySystem(); });
}

QRect ClockWidget::faceGeometry() const {
    return xwayland.face();
}

// The face in the window's own coordinates.
QRect ClockWidget::faceArea() const {
    return faceGeometry().translated(-pos());
}

QRect ClockWidget::bodyRect() const {
    return faceArea().adjusted(clockFrame, clockFrame, -clockFrame, -clockFrame);
}

void ClockWidget::setRegion(Rect region) {
    shape = QRect(QPoint(region.left, region.top), QPoint(region.right - 1, region.bottom - 1));
    bool frame = !bodyRect().contains(shape.translated(faceArea().topLeft()));
    if (frame != frameShown) {
        frameShown = frame;
        // The pointer's shape over the frame edges needs its moves; otherwise they cost only.
        setMouseTracking(frame);
        if (!frame) {
            unsetCursor();
        }
    }
    applyMask();
    update();
}

void ClockWidget::applyMask() {
    if (!xwayland.spread()) {
        setMask(QRegion(shape));
    }
}

void ClockWidget::setSurfaceVisible(bool visible) {
    if (visible != surfaceVisible) {
        surfaceVisible = visible;
        update();
    }
}

void ClockWidget::showBody(const BodyImage& image) {
    // Rendered at device resolution, the image is shown one pixel per device pixel.
    body = bodyPicture(image);
    update();
}

void ClockWidget::showLines(const std::array<LineView, 2>& views) {
    bool changed = false;
    for (size_t i = 0; i < views.size(); ++i) {
        DrawnLine& line = lines[i];
        if (line.view == views[i] && !line.caption.isNull()) {
            continue;
        }
        if (!(line.view.font == views[i].font) || line.caption.isNull()) {
            line.font = lineFont(views[i].font);
            line.text = textLines(views[i].font, line.font);
        }
        line.view = views[i];
        line.caption = qtText(views[i].caption);
        changed = true;
    }
    if (changed) {
        update();
    }
}

void ClockWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    QRect surface = bodyRect();
    xwayland.clearOutsideFace(painter);
    if (frameShown) {
        paintFrame(painter);
    }
    // The window's own background: all of the surface until start-up shows it, and whatever a
    // new size uncovers until the body is rendered for it.
    painter.fillRect(surface, background);
    if (!surfaceVisible) {
        return;
    }
    painter.drawImage(surface.topLeft(), body);
    // The lines are labels on the surface: clipped by it, transparent over the body.
    painter.setClipRect(surface);
    for (const DrawnLine& line : lines) {
        if (line.caption.isEmpty()) {
            continue;
        }
        painter.setFont(line.font);
        painter.setPen(qtColour(line.view.colour));
        // Line by line, each where the label's measure puts it.
        const QStringList parts = line.caption.split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < parts.size(); ++n) {
            double top = line.view.top + line.text.shift +
                         static_cast<double>(n) * (line.text.lineHeight + line.text.gap);
            QRectF box(surface.left() + line.view.left, surface.top() + top, width() * 4.0,
                       height() * 4.0);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, parts[n]);
        }
    }
}

// A raised sizing border as a resizable window's frame looks: light on the upper and left
// edges, dark on the lower and right ones.
void ClockWidget::paintFrame(QPainter& painter) const {
    const QPalette& colours = palette();
    painter.fillRect(faceArea(), colours.color(QPalette::Button));
    QRect outer = faceArea().adjusted(0, 0, -1, -1);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
}

FrameGrab ClockWidget::frameAt(QPoint place) const {
    QRect face = faceArea();
    if (!frameShown || bodyRect().contains(place)) {
        return {};
    }
    Qt::Edges edges;
    if (place.x() < face.left() + clockFrame) {
        edges |= Qt::LeftEdge;
    } else if (place.x() > face.right() - clockFrame) {
        edges |= Qt::RightEdge;
    }
    if (place.y() < face.top() + clockFrame) {
        edges |= Qt::TopEdge;
    } else if (place.y() > face.bottom() - clockFrame) {
        edges |= Qt::BottomEdge;
    }
    return {edges};
}

void ClockWidget::mouseMoveEvent(QMouseEvent* event) {
    // The sizing cursor stays until the release, wherever on the spread window the pointer is.
    if (xwayland.spread()) {
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        xwayland.pointerCame();
    }
    Qt::Edges edges = frameAt(event->position().toPoint()).edges;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeFDiagCursor);
    } else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeBDiagCursor);
    } else if ((edges & (Qt::LeftEdge | Qt::RightEdge)) != 0) {
        setCursor(Qt::SizeHorCursor);
    } else if ((edges & (Qt::TopEdge | Qt::BottomEdge)) != 0) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

void ClockWidget::enterEvent(QEnterEvent*) {
    xwayland.pointerCame();
}

void ClockWidget::leaveEvent(QEvent*) {
    xwayland.pointerLeft();
}

void ClockWidget::mousePressEvent(QMouseEvent* event) {
    if (pressed) {
        pressed();
    }
    pressPlace = event->globalPosition().toPoint();
    FrameGrab grab = frameAt(event->position().toPoint());
    if (grab.any()) {
        if (event->button() == Qt::LeftButton) {
            resizeWithPointer(grab.edges);
        }
        return;
    }
    MouseButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = MouseButton::left;
        break;
    case Qt::RightButton:
        button = MouseButton::right;
        break;
    case Qt::MiddleButton:
        button = MouseButton::middle;
        break;
    default:
        return;
    }
    sink.send([button](BackendEvents& events) { events.clockPressed(button); });
}

void ClockWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The release, where this window still holds the pointer, tells the exact last place.
    if (follow != nullptr && event->button() == Qt::LeftButton) {
        QPoint place = event->globalPosition().toPoint();
        follow->release({place.x(), place.y()});
    }
}

void ClockWidget::moveWithPointer() {
    moving = true;
    QPoint start = pressPlace;
    QPoint origin = pos();
    // A window manager moves the window itself; the loop only waits for the release. With
    // none, or for a window no one manages, the loop moves the window.
    bool bySystem = !xwayland.unmanaged() && windowHandle()->startSystemMove();
    PointerFollow moves([&](Point pointer) {
        if (!bySystem) {
            move(origin + QPoint(pointer.x, pointer.y) - start);
        }
    });
    follow = &moves;
    moves.run();
    follow = nullptr;
    if (bySystem) {
        waitUntilPlaced(*this);
    }
    requestedPlace = pos();
    moving = false;
}

// The frame is sized here, also under a window manager: its own sizing loop holds the pointer
// and the keyboard until the release and applies its last size then, so a size warning inside
// it could neither take a click nor keep the size it falls back to.
// Esc, whichever window has the keyboard, gives the window back its size at the press and
// ends the drag.
void ClockWidget::resizeWithPointer(Qt::Edges edges) {
    sizing = true;
    QPoint start = pressPlace;
    QRect origin = geometry();
    xwayland.spreadForSizing(edges);
    PointerFollow sizes([&](Point pointer) {
        bool cancelled = escapeKeyDown();
        sizeFrame(edges, origin, cancelled ? QPoint() : QPoint(pointer.x, pointer.y) - start);
        if (cancelled) {
            follow->end();
        }
    });
    follow = &sizes;
    sizes.run();
    follow = nullptr;
    gatherToFace();
    requestedPlace = pos();
    requestedSize = size();
    sizing = false;
}

void ClockWidget::sizeFrame(Qt::Edges edges, QRect origin, QPoint delta) {
    QRect next = origin;
    if ((edges & Qt::LeftEdge) != 0) {
        next.setLeft(std::min(origin.left() + delta.x(), origin.right()));
    }
    if ((edges & Qt::RightEdge) != 0) {
        next.setRight(std::max(origin.right() + delta.x(), origin.left()));
    }
    if ((edges & Qt::TopEdge) != 0) {
        next.setTop(std::min(origin.top() + delta.y(), origin.bottom()));
    }
    if ((edges & Qt::BottomEdge) != 0) {
        next.setBottom(std::max(origin.bottom() + delta.y(), origin.top()));
    }
    if (next == faceGeometry()) {
        return;
    }
    if (!xwayland.spread()) {
        setGeometry(next);
        return;
    }
    bool resized = next.size() != faceGeometry().size();
    xwayland.placeFace(next);
    if (resized) {
        sink.send([](BackendEvents& events) { events.clockResizedByUser(); });
    }
}

// The window is the face again, where the face is now.
void ClockWidget::gatherToFace() {
    if (!xwayland.spread()) {
        return;
    }
    QRect face = faceGeometry();
    requestedPlace = face.topLeft();
    requestedSize = face.size();
    xwayland.gather();
    applyMask();
    repaint();
}

bool ClockWidget::endUserSizing() {
    if (!sizing || follow == nullptr) {
        return false;
    }
    // The window gives the screen back before a box comes up that must take the pointer.
    gatherToFace();
    follow->end();
    // Sizes that come in from here on are no longer the user's.
    sizing = false;
    return true;
}

void ClockWidget::setPlace(QPoint place) {
    if (xwayland.spread()) {
        xwayland.placeFace(QRect(place, faceGeometry().size()));
        return;
    }
    requestedPlace = place;
    move(place);
}

void ClockWidget::setSize(QSize size) {
    if (xwayland.spread()) {
        xwayland.placeFace(QRect(faceGeometry().topLeft(), size));
        return;
    }
    requestedSize = size;
    resize(size);
}

void ClockWidget::moveEvent(QMoveEvent*) {
    if (!moving && !sizing && pos() != requestedPlace) {
        settle.start();
    }
}

void ClockWidget::resizeEvent(QResizeEvent*) {
    // Spreading and gathering change the window, not the face.
    if (xwayland.spread()) {
        return;
    }
    if (sizing) {
        requestedSize = size();
        sink.send([](BackendEvents& events) { events.clockResizedByUser(); });
    } else if (size() != requestedSize) {
        settle.start();
    }
}

void ClockWidget::settled() {
    if (moving || sizing || (pos() == requestedPlace && size() == requestedSize)) {
        return;
    }
    requestedPlace = pos();
    requestedSize = size();
    reportSystemMove();
}

// A window manager drops a window's states when it is hidden, and Qt sets again only those it
// manages itself; the show event comes before the window is mapped, in time to set them.
void ClockWidget::showEvent(QShowEvent*) {
    keepOutOfTaskbar(*windowHandle());
}

// The clock has no task-bar button to be restored from: a minimise, its own or the one a window
// manager gives it with a dialog it owns, is undone at once. Mapping the window again is the
// request to leave the iconic state.
void ClockWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    QWidget::changeEvent(event);
}

void ClockWidget::closeEvent(QCloseEvent* event) {
    // The clock decides whether it ends; the window stays until it does.
    event->ignore();
    sink.send([](BackendEvents& events) { events.clockCloseRequested(); });
}

NativeClockWindow::NativeClockWindow(EventSink& sink)
    : widget(std::make_unique<ClockWidget>(sink)) {}

NativeClockWindow::~NativeClockWindow() = default;

QWidget* NativeClockWindow::window() {
    return widget.get();
}

Geometry NativeClockWindow::geometry() const {
    QRect g = widget->faceGeometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void NativeClockWindow::setPlace(int32_t left, int32_t top) {
    widget->setPlace(QPoint(left, top));
}

void NativeClockWindow::setSize(int32_t width, int32_t height) {
    widget->setSize(QSize(width, height));
}

bool NativeClockWindow::visible() const {
    return widget->isVisible();
}

void NativeClockWindow::setVisible(bool visible) {
    // The sizing frame's edge can lag the pointer into the hide rectangle; the clock stays
    // while the user drags it, as it does where the system keeps the edge under the pointer.
    if (!visible && widget->userSizing()) {
        return;
    }
    if (visible != widget->isVisible()) {
        widget->setVisible(visible);
    }
}

void NativeClockWindow::raiseTopmost() {
    if (!widget->isVisible()) {
        widget->show();
    }
    widget->raise();
    keepPopupsAbove();
}

void NativeClockWindow::setRegion(Rect region) {
    widget->setRegion(region);
}

double NativeClockWindow::deviceScale() const {
    return widget->devicePixelRatioF();
}

void NativeClockWindow::setSurfaceVisible(bool visible) {
    widget->setSurfaceVisible(visible);
}

void NativeClockWindow::showBody(const BodyImage& image) {
    widget->showBody(image);
}

void NativeClockWindow::showLines(const std::array<LineView, 2>& lines) {
    widget->showLines(lines);
}

void NativeClockWindow::moveWithPointer() {
    widget->moveWithPointer();
}

bool NativeClockWindow::endUserSizing() {
    return widget->endUserSizing();
}

void NativeClockWindow::onPressed(std::function<void()> pressed) {
    widget->pressed = std::move(pressed);
}

} // namespace dorvinex::qt
