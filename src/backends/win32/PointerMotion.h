#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <optional>
#include <thread>

namespace dorvinex::win32 {

// Whether one raw mouse packet moved the pointer. A relative packet moves it by its counts; an
// absolute one (a tablet, a remote desktop, SendInput with MOUSEEVENTF_ABSOLUTE) puts it at its
// place, a move only when that differs from the last absolute place, kept in lastAbsolute.
bool movesPointer(const RAWMOUSE& packet, std::optional<POINT>& lastAbsolute);

// The pointer's motion anywhere on the screen, from raw mouse input sent to a message-only
// window of a thread of its own even while another program has the foreground. The user
// interface thread is told with the message posted to the given window: at once at a motion
// more than reportGapMs after the last report, and for the motions within the gap once it is
// over, so at most once in each gap while the mouse moves.
class PointerMotion {
public:
    static constexpr int64_t reportGapMs = 100;

    PointerMotion(HWND window, UINT message);
    ~PointerMotion();
    PointerMotion(const PointerMotion&) = delete;
    PointerMotion& operator=(const PointerMotion&) = delete;

    // How many packets that moved the pointer have come so far; read on any thread.
    uint64_t motions() const { return moved.load(std::memory_order_acquire); }

private:
    class SinkWindow;

    void run(std::promise<HWND> started);
    // Dispatches the messages in the thread's queue, after waiting for the first when wait;
    // false once the thread is to end.
    bool takeMessages(bool wait);
    // Takes the raw packets waiting in the thread's queue, all of them in a few calls.
    void takeWaitingPackets();
    void packetCame(LPARAM rawInput);
    void packetCame(const RAWINPUT& packet);

    HWND reportTo;
    UINT reportMessage;
    std::atomic<uint64_t> moved{0};
    // Touched on the thread only.
    std::optional<int64_t> lastReportMs;
    bool justReported = false;
    std::optional<POINT> lastAbsolute;
    std::future<HWND> sink; // the thread's window, or none when it could not be made
    std::thread thread;
};

} // namespace dorvinex::win32
