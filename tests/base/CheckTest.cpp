#include "base/Check.h"

#include <gtest/gtest.h>

// Built as a release build is, whatever the preset: the check must not depend on NDEBUG.
#ifndef NDEBUG
#error "CheckTest.cpp must be built with NDEBUG"
#endif

namespace dorvinex {
namespace {

TEST(CheckDeathTest, StopsAReleaseBuildSayingWhereAndWhat) {
    int shown = 2;
    STOP_IF(shown != 2);
    EXPECT_DEATH(STOP_IF(shown == 2), "CheckTest\\.cpp:.*: broken invariant: shown == 2");
}

} // namespace
} // namespace dorvinex
