#include "backends/win32/PopupMenu.h"

#include "backends/win32/Foreground.h"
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

} // namespace

OwnedMenu buildPopupMenu(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
    OwnedMenu menu(CreatePopupMenu());
    addEntries(menu.get(), entries, ids);
    return menu;
}

std::optional<int> trackPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                                  bool rightButtonToo) {
    std::vector<int> ids;
    OwnedMenu menu = buildPopupMenu(entries, ids);
    POINT at{};
    GetCursorPos(&at);
    // The owner must be the foreground window, or a click elsewhere would not close the menu;
    // the window that had the keyboard before gets it back once the menu has closed.
    ForegroundKeeper keyboard;
    SetForegroundWindow(owner);
    UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | (rightButtonToo ? TPM_RIGHTBUTTON : 0);
    auto chosen =
        static_cast<size_t>(TrackPopupMenu(menu.get(), flags, at.x, at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    keyboard.giveBack();
    if (chosen == 0 || chosen > ids.size()) {
        return std::nullopt;
    }
    return ids[chosen - 1];
}

} // namespace dorvinex::win32
