#include "base/Check.h"

#include <cstdio>
#include <cstdlib>

namespace dorvinex {

// Out of line, so that each check costs its call site one compare and a rarely taken branch.
void stopBroken(const char* file, int line, const char* expression) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, expression);
    std::fflush(stderr);
    std::abort();
}

} // namespace dorvinex
