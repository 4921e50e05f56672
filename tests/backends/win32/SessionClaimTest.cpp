// The single-clock claim of a session: a clock that holds it answers later starts, and a
// mutex of its name that some other program holds keeps no clock from running.
#include "backends/win32/SessionClaim.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace dorvinex::win32 {
namespace {

TEST(SessionClaim, ALaterStartFindsTheClockAndAsksItIntoView) {
    int asked = 0;
    SessionClaim running([&] { ++asked; });
    ASSERT_TRUE(running.held());
    SessionClaim later([] {});
    EXPECT_FALSE(later.held());
    EXPECT_EQ(asked, 1);
}

TEST(SessionClaim, AMutexOfItsNameWithNoClockToAnswerKeepsNoClockFromRunning) {
    HANDLE othersMutex = CreateMutexW(nullptr, FALSE, L"Local\\dorvinex.clock");
    ASSERT_NE(othersMutex, nullptr);
    SessionClaim clock([] {});
    EXPECT_TRUE(clock.held());
    CloseHandle(othersMutex);
}

} // namespace
} // namespace dorvinex::win32
