#pragma once

#include "forms/HostLink.h"
#include "numbers/Twips.h"

#include <array>
#include <functional>
#include <string>

namespace dorvinex {

// L1(0), L1(1): a text line on the clock face. It sizes itself to its caption in its font;
// its changes show when the event that made them ends.
class Label {
public:
    Label(HostLink& host, int line);

    void setCaption(std::string caption);
    void setFontName(std::string name);
    // Sizes that no font can take (0 or below, not a number) are never passed here.
    void setFontSize(float points);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setColour(int32_t packed);
    // A half pixel goes to the even neighbour; this is the one place a line's left is rounded.
    void setLeft(double pixels);
    void setTop(int32_t pixels);
    // The size the present caption takes, in pixels.
    LabelSize size() const;
    // The font as last set.
    const LineFont& font() const { return view().font; }

private:
    LineView& view() const { return link.line(index); }
    void changed() { link.linesChanged(); }

    HostLink& link;
    int index;
};

// F1's window: place and size in twips as the handlers see them, logical pixels underneath.
class ClockWindow {
public:
    explicit ClockWindow(HostLink& host);
    // The window as designed; the forms layer sets it once it hears the backend's events.
    void takeDesignSize();

    // t, as the handlers read it off F1.
    static constexpr int twipsPerPixel = dorvinex::twipsPerPixel;

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double twips);
    void setTop(double twips);
    // Setting the width or the height runs onResize before the setter returns.
    void setWidth(double twips);
    void setHeight(double twips);
    Geometry geometry() const { return link.backend.clockGeometry(); }

    bool visible() const { return link.backend.clockVisible(); }
    void setVisible(bool visible);
    void raiseTopmost();
    void setRegion(Rect region);
    void setSurfaceVisible(bool visible);
    void showBody(const BodyImage& image);
    // Modal: returns when the user has released the button, the window at its new place.
    void moveWithPointer();

    Label& line(int index) { return lines[static_cast<size_t>(index)]; }

    // Handlers; the forms layer raises them.
    std::function<void()> onResize;
    // The user sized the window by its frame; by the left or the upper edge, its corner moved
    // too.
    std::function<void()> onUserResize;
    std::function<void()> onSystemMove;
    std::function<void(MouseButton)> onPress;
    std::function<void(MouseButton)> onTrayPress;
    std::function<void()> onAnotherStart;
    std::function<void()> onUnload;

private:
    static int32_t toPixels(double twips);
    void resized();

    HostLink& link;
    std::array<Label, 2> lines;
};

} // namespace dorvinex
