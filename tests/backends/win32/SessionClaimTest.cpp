// The session's one clock, on a message-only window: no display needed.
#include "backends/win32/SessionClaim.h"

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

} // namespace
} // namespace dorvinex::win32
