// Prints the clock's menu as the program shows it, one entry a line from the top, a separator
// as "-". The end-to-end scripts find an entry's place by its caption here, so that a change of
// the menu's order changes where they press rather than what they choose.

#include "TempFolder.h"
#include "backends/fake/FakeBackend.h"
#include "clock/Clock.h"
#include "settings/Settings.h"

#include <cstdio>

int main() {
    dorvinex::test::TempFolder folder;
    dorvinex::FakeBackend fake;
    dorvinex::Clock clock(fake, dorvinex::Settings(folder / "dorvinex.ini"));
    fake.dismissNextMenu();
    fake.pressTray(dorvinex::MouseButton::right);
    if (fake.menus.empty()) {
        std::fputs("menu_entries: the clock showed no menu\n", stderr);
        return 1;
    }
    for (const dorvinex::MenuEntry& entry : fake.menus.back().entries) {
        std::puts(entry.separator ? "-" : entry.caption.c_str());
    }
    return 0;
}
