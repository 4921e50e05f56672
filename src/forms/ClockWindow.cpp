#include "forms/ClockWindow.h"

#include "numbers/Rounding.h"

namespace dorvinex {

Label::Label(HostLink& host, int line) : link(host), index(line) {}

void Label::setCaption(std::string caption) {
    view().caption = std::move(caption);
    changed();
}

void Label::setFontName(std::string name) {
    view().font.name = std::move(name);
    changed();
}

void Label::setFontSize(float points) {
    view().font.size = points;
    changed();
}

void Label::setBold(bool bold) {
    view().font.bold = bold;
    changed();
}

void Label::setItalic(bool italic) {
    view().font.italic = italic;
    changed();
}

void Label::setColour(int32_t packed) {
    view().colour = Colour::fromPacked(packed);
    changed();
}

void Label::setLeft(double pixels) {
    view().left = roundedClamped(pixels);
    changed();
}

void Label::setTop(int32_t pixels) {
    view().top = pixels;
    changed();
}

LabelSize Label::size() const {
    return link.backend.measureLine(view().font, view().caption);
}

ClockWindow::ClockWindow(HostLink& host) : link(host), lines{Label(host, 0), Label(host, 1)} {}

void ClockWindow::takeDesignSize() {
    // A body of 126 x 52 pixels. Start-up sets the width first and the height after it, so the
    // height the first resize handling sees is this one, inside the limits.
    link.write([](Backend& b) { b.setClockSize(135, 61); });
}

double ClockWindow::left() const {
    return static_cast<double>(geometry().left) * twipsPerPixel;
}

double ClockWindow::top() const {
    return static_cast<double>(geometry().top) * twipsPerPixel;
}

double ClockWindow::width() const {
    return static_cast<double>(geometry().width) * twipsPerPixel;
}

double ClockWindow::height() const {
    return static_cast<double>(geometry().height) * twipsPerPixel;
}

void ClockWindow::setLeft(double twips) {
    Geometry g = geometry();
    link.write([&](Backend& b) { b.setClockPlace(toPixels(twips), g.top); });
}

void ClockWindow::setTop(double twips) {
    Geometry g = geometry();
    link.write([&](Backend& b) { b.setClockPlace(g.left, toPixels(twips)); });
}

void ClockWindow::setWidth(double twips) {
    Geometry g = geometry();
    link.write([&](Backend& b) { b.setClockSize(toPixels(twips), g.height); });
    resized();
}

void ClockWindow::setHeight(double twips) {
    Geometry g = geometry();
    link.write([&](Backend& b) { b.setClockSize(g.width, toPixels(twips)); });
    resized();
}

void ClockWindow::setVisible(bool visible) {
    link.write([&](Backend& b) { b.setClockVisible(visible); });
}

void ClockWindow::raiseTopmost() {
    link.write([](Backend& b) { b.raiseClockTopmost(); });
}

void ClockWindow::setRegion(Rect region) {
    link.write([&](Backend& b) { b.setClockRegion(region); });
}

void ClockWindow::setSurfaceVisible(bool visible) {
    link.write([&](Backend& b) { b.setSurfaceVisible(visible); });
}

void ClockWindow::showBody(const BodyImage& image) {
    link.write([&](Backend& b) { b.showBody(image); });
}

void ClockWindow::moveWithPointer() {
    link.modal([](Backend& b) { b.moveClockWithPointer(); });
}

int32_t ClockWindow::toPixels(double twips) {
    // Sizes such as 400 twips (26.67 pixels) land on the nearest whole pixel.
    return roundedClamped(twips / twipsPerPixel);
}

void ClockWindow::resized() {
    if (onResize) {
        onResize();
    }
}

} // namespace dorvinex
