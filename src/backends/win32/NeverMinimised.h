#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// The clock and the dialogs are never left minimised: the clock has no task-bar button to be
// restored from, and a dialog asks for no minimise box, though a window manager may offer one
// all the same. A minimise, by the system menu, by another program or by the window manager,
// is undone once it is over, and the window comes back where it was without being activated.

// The message a minimised window posts itself, for its window procedure to pass on to
// restoreFromMinimise.
inline constexpr UINT restoreMessage = WM_APP + 4;

// At WM_WINDOWPOSCHANGED: posts the restore when the window has been minimised.
void undoMinimise(HWND window);

// At restoreMessage: shows the window again if it is still minimised.
void restoreFromMinimise(HWND window);

} // namespace dorvinex::win32
