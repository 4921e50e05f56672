#pragma once

#include "host/Backend.h"

#include <array>
#include <functional>
#include <string>

namespace dorvinex {

// L1(0), L1(1): a text line on the clock face. It sizes itself to its caption in its font and
// shows every change at once.
class Label {
public:
    Label(Backend& host, int line);

    void setCaption(std::string caption);
    void setFontName(std::string name);
    // Sizes that no font can take (0 or below, not a number) are never passed here.
    void setFontSize(float points);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setColour(int32_t packed);
    void setLeft(double pixels);
    void setTop(int32_t pixels);
    // The size the present caption takes, in pixels.
    LabelSize size() const;

private:
    void show();

    Backend& backend;
    int index;
    LineView view;
};

// F1's window: place and size in twips as the handlers see them, pixels underneath.
class ClockWindow {
public:
    explicit ClockWindow(Backend& host);

    int twipsPerPixel() const { return backend.twipsPerPixel(); }
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double twips);
    void setTop(double twips);
    // Setting the width or the height runs onResize before the setter returns.
    void setWidth(double twips);
    void setHeight(double twips);

    bool visible() const { return backend.clockVisible(); }
    void setVisible(bool visible) { backend.setClockVisible(visible); }
    void raiseTopmost() { backend.raiseClockTopmost(); }
    void setRegion(Rect region) { backend.setClockRegion(region); }
    void setSurfaceVisible(bool visible) { backend.setSurfaceVisible(visible); }
    void showBody(const BodyImage& image) { backend.showBody(image); }
    // Modal: returns when the user has released the button, the window at its new place.
    void moveWithPointer() { backend.moveClockWithPointer(); }

    Label& line(int index) { return lines[static_cast<size_t>(index)]; }

    // Handlers; the forms layer raises them.
    std::function<void()> onResize;
    std::function<void(MouseButton)> onPress;
    std::function<void(MouseButton)> onTrayPress;
    std::function<void()> onUnload;

private:
    int32_t toPixels(double twips) const;
    void resized();

    Backend& backend;
    std::array<Label, 2> lines;
};

} // namespace dorvinex
