#pragma once

// Checks of broken invariants that stay in every build, release builds included: when the
// condition holds, the program says where and what on stderr and stops. For expected failures
// (a file that is missing, a box that holds no number) return a value instead.
#define STOP_IF(broken)                                                                            \
    do {                                                                                           \
        if (broken) [[unlikely]] {                                                                 \
            ::dorvinex::stopBroken(__FILE__, __LINE__, #broken);                                   \
        }                                                                                          \
    } while (false)

namespace dorvinex {

// Writes "file:line: broken invariant: expression" to stderr and aborts.
[[noreturn]] void stopBroken(const char* file, int line, const char* expression);

} // namespace dorvinex
