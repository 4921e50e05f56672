#include "backends/win32/PointerMotion.h"

#include "backends/win32/LocalClock.h"

#include <gtest/gtest.h>

#include <optional>

namespace dorvinex::win32 {
namespace {

TEST(Win32PointerMotion, APacketMovesThePointerByItsCountsOrToAnotherPlace) {
    struct Case {
        const char* what;
        USHORT flags;
        LONG x, y;
        bool moves;
    };
    const Case cases[] = {
        {"a relative move", MOUSE_MOVE_RELATIVE, 3, -1, true},
        {"a relative move up only", MOUSE_MOVE_RELATIVE, 0, -2, true},
        {"a button with no move", MOUSE_MOVE_RELATIVE, 0, 0, false},
        {"the first absolute place", MOUSE_MOVE_ABSOLUTE, 0, 0, true},
        {"the same absolute place", MOUSE_MOVE_ABSOLUTE, 0, 0, false},
        {"another absolute place", MOUSE_MOVE_ABSOLUTE, 32768, 16384, true},
        {"on the virtual desktop, the same place", MOUSE_MOVE_ABSOLUTE | MOUSE_VIRTUAL_DESKTOP,
         32768, 16384, false},
        {"a relative move between", MOUSE_MOVE_RELATIVE, 1, 0, true},
        {"back to the first place", MOUSE_MOVE_ABSOLUTE, 0, 0, true},
    };
    std::optional<POINT> lastAbsolute;
    for (const Case& c : cases) {
        RAWMOUSE packet{};
        packet.usFlags = c.flags;
        packet.lLastX = c.x;
        packet.lLastY = c.y;
        EXPECT_EQ(movesPointer(packet, lastAbsolute), c.moves) << c.what;
    }
}

// The milliseconds are the system's: a few readings apart in time are not all on a whole second.
TEST(Win32LocalClock, TheMomentHasTheMillisecond) {
    bool offTheSecond = false;
    for (int i = 0; i < 5; ++i) {
        Moment now = localMoment();
        EXPECT_GE(now.millisecond, 0);
        EXPECT_LE(now.millisecond, 999);
        offTheSecond = offTheSecond || now.millisecond != 0;
        Sleep(7);
    }
    EXPECT_TRUE(offTheSecond);
}

} // namespace
} // namespace dorvinex::win32
