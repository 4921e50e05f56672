// What each message does to the user's drag of the sizing frame, for the cases a desktop under
// Wine does not give: a window in the background that never sees the release, and Esc pressed
// while another program has the keyboard.
#include "backends/win32/SizingDrag.h"

#include <gtest/gtest.h>

namespace dorvinex::win32 {
namespace {

TEST(SizingDrag, EachMessageIsOneStep) {
    HWND clock = reinterpret_cast<HWND>(0x10);
    HWND dialog = reinterpret_cast<HWND>(0x20);
    struct Row {
        const char* what;
        MSG message;
        bool escapeDown;
        SizingStep step;
    } rows[] = {
        {"a move with the button down",
         {clock, WM_MOUSEMOVE, MK_LBUTTON, 0, 0, {}},
         false,
         SizingStep::follow},
        {"a move with Ctrl and the button down",
         {clock, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 0, 0, {}},
         false,
         SizingStep::follow},
        {"the release", {clock, WM_LBUTTONUP, 0, 0, 0, {}}, false, SizingStep::release},
        {"a move with the button up, its release unseen",
         {clock, WM_MOUSEMOVE, 0, 0, 0, {}},
         false,
         SizingStep::end},
        {"a move with only the right button down",
         {clock, WM_MOUSEMOVE, MK_RBUTTON, 0, 0, {}},
         false,
         SizingStep::end},
        {"Esc in a dialog of the program",
         {dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}},
         false,
         SizingStep::cancel},
        {"Esc down while another program has the keyboard", {}, true, SizingStep::cancel},
        {"Esc down at a move",
         {clock, WM_MOUSEMOVE, MK_LBUTTON, 0, 0, {}},
         true,
         SizingStep::cancel},
        {"another key in a dialog", {dialog, WM_KEYDOWN, 'A', 0, 0, {}}, false, SizingStep::other},
        {"a move over another window",
         {dialog, WM_MOUSEMOVE, 0, 0, 0, {}},
         false,
         SizingStep::other},
        {"a timer", {nullptr, WM_TIMER, 1, 0, 0, {}}, false, SizingStep::other},
        {"no message", {}, false, SizingStep::other},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(sizingStepOf(row.message, clock, row.escapeDown), row.step) << row.what;
    }
}

} // namespace
} // namespace dorvinex::win32
