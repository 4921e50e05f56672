#pragma once

#include "backends/qt/EventSink.h"
#include "forms/Backend.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace dorvinex::qt {

class ClockWidget;

// The clock window: frameless, above other windows, out of the task bar and never focused.
// It paints the body image and the two lines, reports presses, and runs the move loop and, in
// Resize mode, the sizing frame it draws itself.
class NativeClockWindow {
public:
    explicit NativeClockWindow(EventSink& sink);
    ~NativeClockWindow();
    NativeClockWindow(const NativeClockWindow&) = delete;
    NativeClockWindow& operator=(const NativeClockWindow&) = delete;

    // The window, as the owner of the dialogs.
    QWidget* window();

    Geometry geometry() const;
    void setPlace(int32_t left, int32_t top);
    void setSize(int32_t width, int32_t height);
    bool visible() const;
    void setVisible(bool visible);
    void raiseTopmost();
    void setRegion(Rect region);
    double deviceScale() const;
    void setSurfaceVisible(bool visible);
    void showBody(const BodyImage& image);
    void showLines(const std::array<LineView, 2>& lines);
    void moveWithPointer();
    // Ends a sizing drag the user is making, so that the pointer and the keys are free; false
    // when the user was making none.
    bool endUserSizing();
    // Runs at each press of a button on the window, before the press is reported.
    void onPressed(std::function<void()> pressed);

private:
    std::unique_ptr<ClockWidget> widget;
};

} // namespace dorvinex::qt
