#include "backends/win32/PointerMotion.h"

#include "backends/win32/WindowBase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace dorvinex::win32 {
namespace {

// The generic desktop page's mouse, as RegisterRawInputDevices names it.
constexpr USHORT genericDesktopPage = 0x01;
constexpr USHORT mouseUsage = 0x02;

// The packet after this one in a buffer GetRawInputBuffer filled, at the next pointer-aligned
// place (NEXTRAWINPUTBLOCK, which mingw-w64's header cannot expand).
RAWINPUT* nextBlock(RAWINPUT* packet) {
    constexpr uintptr_t align = sizeof(ULONG_PTR);
    uintptr_t end = reinterpret_cast<uintptr_t>(packet) + packet->header.dwSize;
    return reinterpret_cast<RAWINPUT*>((end + align - 1) & ~(align - 1));
}

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool movesPointer(const RAWMOUSE& packet, std::optional<POINT>& lastAbsolute) {
    if ((packet.usFlags & MOUSE_MOVE_ABSOLUTE) == 0) {
        return packet.lLastX != 0 || packet.lLastY != 0;
    }
    POINT at{packet.lLastX, packet.lLastY};
    bool moved = !lastAbsolute || lastAbsolute->x != at.x || lastAbsolute->y != at.y;
    lastAbsolute = at;
    return moved;
}

// The thread's message-only window, the target of the raw input; it ends the thread's loop at
// WM_CLOSE.
class PointerMotion::SinkWindow final : public WindowBase {
public:
    explicit SinkWindow(PointerMotion& owner) : motion(owner) {
        create(L"dorvinex.motion", 0, nullptr, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INPUT) {
            motion.packetCame(lParam);
            // Input that came while the program had the foreground is the system's to clean up.
            return byDefault(message, wParam, lParam);
        }
        if (message == WM_CLOSE) {
            PostQuitMessage(0);
            return 0;
        }
        return byDefault(message, wParam, lParam);
    }

    PointerMotion& motion;
};

PointerMotion::PointerMotion(HWND window, UINT message) : reportTo(window), reportMessage(message) {
    std::promise<HWND> started;
    sink = started.get_future();
    thread = std::thread(&PointerMotion::run, this, std::move(started));
}

PointerMotion::~PointerMotion() {
    if (HWND window = sink.get(); window != nullptr) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    thread.join();
}

void PointerMotion::run(std::promise<HWND> started) {
    SinkWindow window(*this);
    RAWINPUTDEVICE mouse{genericDesktopPage, mouseUsage, RIDEV_INPUTSINK, window.handle()};
    bool registered = window.made() && RegisterRawInputDevices(&mouse, 1, sizeof mouse) != FALSE;
    started.set_value(registered ? window.handle() : nullptr);
    if (!registered) {
        return;
    }
    // While the mouse moves, its packets wait in the queue for the rest of the gap after each
    // report and are then taken all at once: one wakeup in each gap rather than one for each of
    // the mouse's hundreds of packets a second.
    bool open = true;
    while (open && takeMessages(true)) {
        while (open && justReported) {
            justReported = false;
            int64_t rest = *lastReportMs + reportGapMs - steadyMs();
            Sleep(static_cast<DWORD>(std::max<int64_t>(rest, 0)));
            takeWaitingPackets();
            open = takeMessages(false);
        }
    }
    RAWINPUTDEVICE removed{genericDesktopPage, mouseUsage, RIDEV_REMOVE, nullptr};
    RegisterRawInputDevices(&removed, 1, sizeof removed);
}

bool PointerMotion::takeMessages(bool wait) {
    MSG message{};
    if (wait) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            return false;
        }
        DispatchMessageW(&message);
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            return false;
        }
        DispatchMessageW(&message);
    }
    return true;
}

void PointerMotion::takeWaitingPackets() {
    std::array<RAWINPUT, 64> buffer{};
    for (;;) {
        UINT bytes = sizeof buffer;
        UINT count = GetRawInputBuffer(buffer.data(), &bytes, sizeof(RAWINPUTHEADER));
        if (count == 0 || count == static_cast<UINT>(-1)) {
            return;
        }
        RAWINPUT* packet = buffer.data();
        for (UINT i = 0; i < count; ++i) {
            packetCame(*packet);
            packet = nextBlock(packet);
        }
    }
}

void PointerMotion::packetCame(LPARAM rawInput) {
    RAWINPUT packet{};
    UINT size = sizeof packet;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(rawInput), RID_INPUT, &packet, &size,
                        sizeof(RAWINPUTHEADER)) != static_cast<UINT>(-1)) {
        packetCame(packet);
    }
}

void PointerMotion::packetCame(const RAWINPUT& packet) {
    if (packet.header.dwType != RIM_TYPEMOUSE || !movesPointer(packet.data.mouse, lastAbsolute)) {
        return;
    }
    moved.fetch_add(1, std::memory_order_release);
    int64_t now = steadyMs();
    if (!lastReportMs || now - *lastReportMs >= reportGapMs) {
        lastReportMs = now;
        justReported = true;
        PostMessageW(reportTo, reportMessage, 0, 0);
    }
}

} // namespace dorvinex::win32
