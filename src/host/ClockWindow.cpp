/*
 * Turns calls on the clock's window and its two text lines into backend calls. A text line keeps
 * its whole look in one view and sends all of it on each change. The window stores no geometry:
 * getters and setters ask the backend afresh and convert between its pixels and the handlers'
 * twips, and a size setter ends by running the resize handler.
 */
#include "host/ClockWindow.h"

#include "host/Rounding.h"

namespace dorvinex {

Label::Label(Backend& host, int line) : backend(host), index(line) {}

void Label::setCaption(std::string caption) {
    view.caption = std::move(caption);
    show();
}

void Label::setFontName(std::string name) {
    view.font.name = std::move(name);
    show();
}

void Label::setFontSize(float points) {
    view.font.size = points;
    show();
}

void Label::setBold(bool bold) {
    view.font.bold = bold;
    show();
}

void Label::setItalic(bool italic) {
    view.font.italic = italic;
    show();
}

void Label::setColour(int32_t packed) {
    view.colour = packed;
    show();
}

void Label::setLeft(double pixels) {
    view.left = pixels;
    show();
}

void Label::setTop(int32_t pixels) {
    view.top = pixels;
    show();
}

LabelSize Label::size() const {
    return backend.measureLine(view.font, view.caption);
}

void Label::show() {
    backend.setLine(index, view);
}

// The size goes straight to the backend, so onResize does not run here.
ClockWindow::ClockWindow(Backend& host) : backend(host), lines{Label(host, 0), Label(host, 1)} {
    // As designed: a body of 126 x 52 pixels. Start-up sets the width first and the height
    // after it, so the height the first resize handling sees is this one, inside the limits.
    backend.setClockSize(135, 61);
}

double ClockWindow::left() const {
    return static_cast<double>(backend.clockGeometry().left) * twipsPerPixel();
}

double ClockWindow::top() const {
    return static_cast<double>(backend.clockGeometry().top) * twipsPerPixel();
}

double ClockWindow::width() const {
    return static_cast<double>(backend.clockGeometry().width) * twipsPerPixel();
}

double ClockWindow::height() const {
    return static_cast<double>(backend.clockGeometry().height) * twipsPerPixel();
}

// A place is set as a pair, so the present top is read and passed back unchanged.
void ClockWindow::setLeft(double twips) {
    Geometry g = backend.clockGeometry();
    backend.setClockPlace(toPixels(twips), g.top);
}

void ClockWindow::setTop(double twips) {
    Geometry g = backend.clockGeometry();
    backend.setClockPlace(g.left, toPixels(twips));
}

// The window already has its new width when onResize runs, so the handler can read it; a handler
// that sets a size re-enters here.
void ClockWindow::setWidth(double twips) {
    Geometry g = backend.clockGeometry();
    backend.setClockSize(toPixels(twips), g.height);
    resized();
}

void ClockWindow::setHeight(double twips) {
    Geometry g = backend.clockGeometry();
    backend.setClockSize(g.width, toPixels(twips));
    resized();
}

int32_t ClockWindow::toPixels(double twips) const {
    // Sizes such as 400 twips (26.67 pixels) land on the nearest whole pixel.
    return roundedClamped(twips / twipsPerPixel());
}

void ClockWindow::resized() {
    // Calling an empty std::function would throw.
    if (onResize) {
        onResize();
    }
}

} // namespace dorvinex
