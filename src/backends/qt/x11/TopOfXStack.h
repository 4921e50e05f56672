#pragma once

#include <QAbstractNativeEventFilter>

class QWindow;
struct xcb_connection_t;

namespace dorvinex::qt {

// Keeps a window above every other program's X window in the X server's own stacking order:
// whenever another program maps or restacks one, the window goes back on top. Under XWayland
// the compositor draws an unmanaged window above the others whatever the X order says, but
// XWayland gives the pointer's presses to the X window its order puts on top. The program's own
// windows (its menus) stay above it.
class TopOfXStack final : public QAbstractNativeEventFilter {
public:
    // The window must exist; off X11 nothing is kept.
    explicit TopOfXStack(QWindow& window);
    ~TopOfXStack() override;
    TopOfXStack(const TopOfXStack&) = delete;
    TopOfXStack& operator=(const TopOfXStack&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    // Whether the window is one of this program's: made on its connection.
    bool ours(uint32_t other) const;
    // Puts the window above every window of another program, if one is above it.
    void raise();

    xcb_connection_t* connection;
    uint32_t window;
    uint32_t root = 0;
};

} // namespace dorvinex::qt
