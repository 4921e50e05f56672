#pragma once

#include "backends/win32/Dpi.h"
#include "backends/win32/GdiHandles.h"
#include "backends/win32/LineFonts.h"
#include "backends/win32/MonitorMap.h"
#include "backends/win32/WindowBase.h"
#include "forms/Backend.h"

#include <array>
#include <string_view>

namespace dorvinex::win32 {

// F1 as a native window: a topmost popup with a 4-pixel sizing frame and no taskbar button,
// that never takes the focus. Its body image is blitted whole and its two text lines are drawn
// over it; places and sizes are logical pixels, scaled by the window's resolution.
class NativeClockWindow final : public WindowBase {
public:
    NativeClockWindow();

    void connect(BackendEvents& sink) { events = &sink; }
    // Reports nothing more.
    void disconnect() { events = nullptr; }

    UINT dpi() const { return currentDpi; }
    // The desktop's monitors, as they were at the last change of them.
    const MonitorMap& monitors() const { return desktop; }
    Geometry geometry() const;
    void setPlace(int32_t left, int32_t top);
    void setSize(int32_t width, int32_t height);
    bool visible() const;
    // A hide asked for while the user drags the sizing frame is dropped.
    void setVisible(bool visible);
    void raiseTopmost();
    void setRegion(Rect region);
    void setSurfaceVisible(bool visible);
    void showBody(const BodyImage& image);
    void showLines(const std::array<LineView, 2>& lines);
    LabelSize measure(const LineFont& font, std::string_view caption);
    void moveWithPointer();

    // A modal call (a message box, a menu) is about to run, maybe from inside the user's
    // sizing drag, whose pointer capture would keep the input from it: the drag ends here, and
    // sizes no more once the call has returned.
    void endSizingDrag();

    // The message posted to that window once the body has been painted for the first time.
    void afterFirstFrame(HWND window, UINT message) {
        firstFrameWatcher = window;
        firstFrameMessage = message;
    }
    bool firstFrameShown() const { return painted; }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT frameSize(WPARAM wParam, LPARAM lParam);
    LRESULT hitTest(LPARAM lParam);
    LRESULT pressed(UINT message);
    LRESULT framePressed(WPARAM hit, LPARAM lParam);
    void sizeWithPointer(WPARAM edge, POINT start);
    void sizeTo(WPARAM edge, const RECT& from, POINT start, POINT at);
    LRESULT placeChanged(const WINDOWPOS& change);
    LRESULT dpiChanged(UINT newDpi, const RECT& suggested);
    LRESULT desktopChanged();
    LRESULT sessionEnding(WPARAM ending);
    void paint();
    void drawLine(HDC dc, const LineView& line);
    void applyRegion();
    // SetWindowPos for the program's own moves, which never come back as the user's.
    void placeWindow(HWND after, int left, int top, int width, int height, UINT flags);
    LRESULT report(void (BackendEvents::*event)());

    BackendEvents* events = nullptr;
    UINT currentDpi = logicalDpi;
    MonitorMap desktop = MonitorMap::ofDesktop();
    Rect region{};
    bool hasRegion = false;
    bool surfaceVisible = false;
    OwnedBitmap body; // the body image as a DIB section at device resolution
    SIZE bodySize{};
    std::array<LineView, 2> lines;
    LineFonts fonts;
    bool ownMove = false;      // inside the program's own SetWindowPos
    bool inMoveLoop = false;   // inside moveWithPointer's system move loop
    bool inSizingDrag = false; // the user drags the sizing frame
    bool painted = false;      // the body has been on the screen
    HWND firstFrameWatcher = nullptr;
    UINT firstFrameMessage = 0;
};

} // namespace dorvinex::win32
