// The session's one clock, on a message-only window: no display needed. A clock that holds the
// claim answers later starts, and a mutex of its name that some other program holds keeps no
// clock from running.
#include "backends/win32/SessionClaim.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dorvinex::win32 {
namespace {

TEST(Win32SessionClaim, ALaterStartsRequestReachesTheWindowOfAnElevatedClock) {
    std::vector<std::pair<HWND, UINT>> admitted;
    SessionClaim claim([] {},
                       [&](HWND window, UINT message) { admitted.emplace_back(window, message); });
    ASSERT_TRUE(claim.made());
    EXPECT_TRUE(claim.held());
    EXPECT_EQ(admitted,
              (std::vector<std::pair<HWND, UINT>>{{claim.handle(), SessionClaim::comeIntoView}}));
}

TEST(Win32SessionClaim, ALaterStartFindsTheClockAndAsksItIntoView) {
    int asked = 0;
    SessionClaim running([&] { ++asked; });
    ASSERT_TRUE(running.held());
    SessionClaim later([] {});
    EXPECT_FALSE(later.held());
    EXPECT_EQ(asked, 1);
}

TEST(Win32SessionClaim, AMutexOfItsNameWithNoClockToAnswerKeepsNoClockFromRunning) {
    HANDLE othersMutex = CreateMutexW(nullptr, FALSE, L"Local\\dorvinex.clock");
    ASSERT_NE(othersMutex, nullptr);
    SessionClaim clock([] {});
    EXPECT_TRUE(clock.held());
    CloseHandle(othersMutex);
}

} // namespace
} // namespace dorvinex::win32
