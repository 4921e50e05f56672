#include "backends/win32/PopupMenu.h"

#include "backends/win32/Foreground.h"
#include "forms/MenuPlace.h"
#include "settings/win32/WideText.h"

namespace dorvinex::win32 {
namespace {

void addEntries(HMENU menu, const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring caption = utf8ToWide(entry.caption);
        UINT flags = MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED) |
                     (entry.enabled ? MF_ENABLED : MF_GRAYED);
        if (!entry.submenu.empty()) {
            HMENU sub = CreatePopupMenu();
            addEntries(sub, entry.submenu, ids);
            // The parent menu owns the submenu from here on and destroys it with itself.
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
            continue;
        }
        ids.push_back(entry.id);
        AppendMenuW(menu, flags, ids.size(), caption.c_str());
    }
}

// Opens the menu beside the press. The system cannot say how large the menu will be before it
// shows it: the exclusion rectangle makes Windows keep the menu off the press, below it where
// there is room, and the alignment toward the middle of the work area does the same on a host
// that ignores that rectangle and only pushes a menu back onto the screen (Wine 8.0).
UINT trackBeside(HMENU menu, UINT flags, POINT press, HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(press, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    MenuAlignment way =
        menuAlignment({press.x, press.y}, {work.left, work.top, work.right, work.bottom});
    flags |= TPM_VERTICAL | (way.above ? TPM_BOTTOMALIGN : TPM_TOPALIGN) |
             (way.leftward ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    params.rcExclude = {press.x, press.y, press.x + 1, press.y + 1};
    // The bottom and right edges given are the first pixels outside the menu.
    int top = way.above ? press.y : press.y + 1;
    return static_cast<UINT>(TrackPopupMenuEx(menu, flags, press.x, top, owner, &params));
}

} // namespace

OwnedMenu buildPopupMenu(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
    OwnedMenu menu(CreatePopupMenu());
    addEntries(menu.get(), entries, ids);
    return menu;
}

std::optional<int> trackPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                                  bool rightButtonToo, std::optional<POINT> pressedAt) {
    std::vector<int> ids;
    OwnedMenu menu = buildPopupMenu(entries, ids);
    // The owner must be the foreground window, or a click elsewhere would not close the menu;
    // the window that had the keyboard before gets it back once the menu has closed.
    ForegroundKeeper keyboard;
    SetForegroundWindow(owner);
    UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | (rightButtonToo ? TPM_RIGHTBUTTON : 0);
    UINT chosen = 0;
    if (pressedAt) {
        chosen = trackBeside(menu.get(), flags, *pressedAt, owner);
    } else {
        POINT at{};
        GetCursorPos(&at);
        chosen =
            static_cast<UINT>(TrackPopupMenu(menu.get(), flags, at.x, at.y, 0, owner, nullptr));
    }
    PostMessageW(owner, WM_NULL, 0, 0);
    keyboard.giveBack();
    if (chosen == 0 || chosen > ids.size()) {
        return std::nullopt;
    }
    return ids[chosen - 1];
}

} // namespace dorvinex::win32
