// The Windows backend on real windows: these tests need a display, so the end-to-end stage
// runs them under Wine on its virtual one.
#include "backends/win32/Win32Backend.h"

#include "Recorder.h"
#include "SampleDialog.h"
#include "backends/win32/NativeClockWindow.h"
#include "backends/win32/NativeDialogs.h"
#include "backends/win32/PopupMenu.h"
#include "backends/win32/TrayIcon.h"
#include "dialogs/Layouts.h"
#include "settings/win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dorvinex::win32 {
namespace {

void pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Hands on the messages that come within that time, as the event loop would.
void pumpFor(std::chrono::milliseconds time) {
    auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()) + 1,
                                  QS_ALLINPUT);
        pumpMessages();
    }
}

RECT clientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

TEST(Win32ClockWindow, TheFrameIsFourPixelsAndEverySizeDownToOneComesThrough) {
    NativeClockWindow clock;
    Recorder events;
    clock.connect(events);
    struct Case {
        int32_t width, height;
    };
    for (Case c : {Case{135, 61}, Case{29, 23}, Case{9, 9}, Case{1, 1}}) {
        clock.setSize(c.width, c.height);
        clock.setPlace(40, 30);
        Geometry g = clock.geometry();
        EXPECT_EQ(g, (Geometry{40, 30, c.width, c.height})) << c.width << " x " << c.height;
        RECT client = clientOf(clock.handle());
        EXPECT_EQ(client.right, std::max(c.width - 8, 0)) << c.width;
        EXPECT_EQ(client.bottom, std::max(c.height - 8, 0)) << c.height;
    }
    // The backend's own moves and sizes never come back as the user's or the system's.
    EXPECT_TRUE(events.log.empty()) << events.log.front();
}

TEST(Win32ClockWindow, TheRegionIsTheRectangleAndOffersSizingOnlyOverTheFrame) {
    NativeClockWindow clock;
    clock.setSize(135, 61);
    clock.setPlace(100, 100);
    clock.setVisible(true);
    auto hit = [&](int x, int y) {
        return SendMessageW(clock.handle(), WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y));
    };

    clock.setRegion({4, 4, 131, 57});
    RECT box{};
    EXPECT_EQ(GetWindowRgnBox(clock.handle(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, 131);
    EXPECT_EQ(box.bottom, 57);
    EXPECT_EQ(hit(50, 30), HTCLIENT);
    EXPECT_EQ(hit(1, 30), HTBORDER);

    // Resize mode lays the frame open, and the frame sizes.
    clock.setRegion({0, 0, 134, 60});
    struct Case {
        int x, y;
        LRESULT expected;
    };
    for (Case c : {Case{50, 30, HTCLIENT}, Case{1, 30, HTLEFT}, Case{133, 30, HTRIGHT},
                   Case{50, 1, HTTOP}, Case{50, 59, HTBOTTOM}, Case{1, 1, HTTOPLEFT},
                   Case{133, 59, HTBOTTOMRIGHT}, Case{4, 4, HTCLIENT}}) {
        EXPECT_EQ(hit(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(Win32ClockWindow, ScreenChangesAreSystemMovesAndANewScaleRescalesTheWindow) {
    NativeClockWindow clock;
    Recorder events;
    clock.connect(events);
    clock.setSize(135, 61);
    clock.setPlace(50, 50);
    clock.setRegion({4, 4, 131, 57});

    SendMessageW(clock.handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    SendMessageW(clock.handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    SendMessageW(clock.handle(), WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"system move", "system move"}));

    // Moved to a monitor at 144 dots per inch: the system's suggested place and size are taken,
    // the region and frame follow the new scale, and the logical size stays.
    events.log.clear();
    RECT suggested{75, 75, 75 + 203, 75 + 92};
    SendMessageW(clock.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(events.log, (std::vector<std::string>{"system move"}));
    EXPECT_EQ(clock.dpi(), 144u);
    // The size is the window's own scale's; the place is its monitor's, which here, the one
    // monitor, is still at 96 dots per inch.
    EXPECT_EQ(clock.geometry(), (Geometry{75, 75, 135, 61}));
    RECT box{};
    GetWindowRgnBox(clock.handle(), &box);
    EXPECT_EQ(box.left, 6);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 197);
    EXPECT_EQ(box.bottom, 86);
    RECT client = clientOf(clock.handle());
    EXPECT_EQ(client.right, 203 - 12); // a frame of 6 device pixels on each side
    EXPECT_EQ(client.bottom, 92 - 12);
}

TEST(Win32ClockWindow, LabelsMeasureAsAnAutoSizingLabel) {
    NativeClockWindow clock;
    LineFont font{"Arial", 12, false, false};
    LabelSize one = clock.measure(font, "12:34");
    LabelSize empty = clock.measure(font, "");
    LabelSize two = clock.measure(font, "12:34\n5");
    LabelSize longer = clock.measure(font, "12:34:56");
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, one.height); // an empty caption is one line high
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(two.width, one.width); // the widest line
    EXPECT_GT(longer.width, one.width);
    LabelSize bigger = clock.measure({"Arial", 24, false, false}, "12:34");
    EXPECT_GT(bigger.height, one.height);
}

// The fonts that stand in for the default fonts where these are missing (under Wine a sans
// serif font for both) measure as the fonts they stand in for: 12 and 24 pixels a line at the
// default sizes.
TEST(Win32ClockWindow, TheDefaultFontsMeasureAsTheFontsTheyStandInFor) {
    NativeClockWindow clock;
    EXPECT_EQ(clock.measure({"ms pゴシック", 9, false, false}, "01/03/30(金)").height, 12);
    EXPECT_EQ(clock.measure({"times new roman", 16, false, true}, " pm 3:07").height, 24);
    EXPECT_EQ(clock.measure({"times new roman", 16, false, true}, "pm\n3:07").height, 48);
}

TEST(Win32PopupMenu, EntriesBecomeItemsWithTheirMarksInOrder) {
    std::vector<MenuEntry> entries{
        {7, "Resize mode", false, true, true, {}},
        {8, "Off", false, false, false, {}},
        {0, "", true, false, true, {}},
        {0, "", true, false, true, {}},
        {0, "Quick Timer", false, false, true, {{21, "10 sec", false, false, true, {}}}},
        {9, "exit", false, false, true, {}},
    };
    std::vector<int> ids;
    OwnedMenu menu = buildPopupMenu(entries, ids);
    ASSERT_EQ(GetMenuItemCount(menu.get()), 6); // two separators in a row stay two
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 21, 9}));

    auto state = [&](UINT position) { return GetMenuState(menu.get(), position, MF_BYPOSITION); };
    EXPECT_TRUE(state(0) & MF_CHECKED);
    EXPECT_FALSE(state(1) & MF_CHECKED);
    EXPECT_TRUE(state(1) & MF_GRAYED);
    EXPECT_TRUE(state(2) & MF_SEPARATOR);
    EXPECT_TRUE(state(3) & MF_SEPARATOR);
    HMENU quick = GetSubMenu(menu.get(), 4);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(GetMenuItemID(quick, 0), 3u); // command ids count from 1; 0 is "cancelled"
    EXPECT_EQ(GetMenuItemID(menu.get(), 0), 1u);
    EXPECT_EQ(GetMenuItemID(menu.get(), 5), 4u);
}

// The menu opens beside where the shell says the press was: for a key on the focused icon
// that is the icon, wherever the pointer is. Places are signed: a monitor may lie left of or
// above the primary one.
TEST(Win32TrayIcon, APressComesWithThePlaceTheShellGivesForIt) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    TrayIcon tray(window);
    ASSERT_TRUE(tray.add("Morlo", LoadIconW(nullptr, IDI_APPLICATION)));
    auto at = [](int x, int y) {
        return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    };
    struct Row {
        const char* what;
        WPARAM wParam;
        UINT event;
        std::optional<MouseButton> button;
        POINT anchor;
    };
    const Row rows[] = {
        {"the context-menu key", at(1013, 756), WM_CONTEXTMENU, MouseButton::right, {1013, 756}},
        {"Enter on the icon", at(-1200, 300), NIN_KEYSELECT, MouseButton::left, {-1200, 300}},
        {"a right press", at(40, -20), WM_RBUTTONDOWN, MouseButton::right, {40, -20}},
        {"the shell's context menu after it", at(40, -20), WM_CONTEXTMENU, std::nullopt, {}},
        {"a release", at(40, -20), WM_RBUTTONUP, std::nullopt, {}},
    };
    for (const Row& row : rows) {
        std::optional<TrayPress> press = tray.pressOf(row.wParam, MAKELPARAM(row.event, 1));
        ASSERT_EQ(press.has_value(), row.button.has_value()) << row.what;
        if (!press) {
            continue;
        }
        EXPECT_EQ(press->button, *row.button) << row.what;
        ASSERT_TRUE(press->anchor.has_value()) << row.what;
        EXPECT_EQ(press->anchor->x, row.anchor.x) << row.what;
        EXPECT_EQ(press->anchor->y, row.anchor.y) << row.what;
    }
    tray.remove();
    DestroyWindow(window);
}

// Counts the pointer's motions and the system clock's changes a backend reports.
struct MotionEvents final : BackendEvents {
    int moves = 0;
    int timeChanges = 0;

    void pointerMoved() override { ++moves; }
    void systemTimeChanged() override { ++timeChanges; }
    void timerFired(TimerId) override {}
    void clockPressed(MouseButton) override {}
    void clockResizedByUser() override {}
    void clockMovedBySystem() override {}
    void clockCloseRequested() override {}
    void trayPressed(MouseButton) override {}
    void textEdited(DialogId, int, std::string) override {}
    void checkClicked(DialogId, int, int16_t) override {}
    void listPicked(DialogId, int, int) override {}
    void buttonPressed(DialogId, int) override {}
    void escapePressed(DialogId) override {}
    void closePressed(DialogId) override {}
};

// The mouse moved by a person's few counts, as its driver reports them.
void nudgeMouse(LONG dx, LONG dy) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

// Moves the mouse to and fro until the backend has reported a motion; false when none came.
bool firstMotionReported(MotionEvents& events) {
    for (int i = 0; i < 40 && events.moves == 0; ++i) {
        nudgeMouse(i % 2 == 0 ? 5 : -5, 0);
        pumpFor(std::chrono::milliseconds(50));
    }
    return events.moves > 0;
}

// These come before the dialogs' tests. WORKAROUND: Wine 8.0 sends no raw input to a program
// that holds the foreground with no window active, as after its dialog was destroyed there.

// The mouse moving while the clock is in the background is reported at once, then no more than
// once in 100 ms however fast its packets come; a motion after a pause is reported at once.
TEST(Win32PointerMotion, MovesAreReportedAtOnceThenAtMostOnceIn100Ms) {
    using std::chrono::milliseconds;
    Win32Backend backend;
    MotionEvents events;
    backend.connect(events);
    backend.readPointer({}); // the first reading asks for raw input
    ASSERT_TRUE(firstMotionReported(events));

    pumpFor(milliseconds(150));
    events.moves = 0;
    nudgeMouse(0, 4);
    auto sent = std::chrono::steady_clock::now();
    while (events.moves == 0 && std::chrono::steady_clock::now() - sent < milliseconds(2000)) {
        pumpFor(milliseconds(5));
    }
    EXPECT_EQ(events.moves, 1) << "a motion after a pause";

    pumpFor(milliseconds(150));
    events.moves = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        nudgeMouse(i % 2 == 0 ? 3 : -3, 0);
        pumpFor(milliseconds(10));
    }
    pumpFor(milliseconds(150));
    auto spent = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(events.moves, 2) << "50 packets over " << spent.count() << " ms";
    EXPECT_LE(events.moves, spent.count() / 100 + 1)
        << "50 packets over " << spent.count() << " ms";
    nudgeMouse(0, -4);
}

// The backend trusts its reports of the pointer's motion only once the clock's own readings of
// the pointer have found its moves reported: not at the start, and not for a motion alone.
TEST(Win32PointerMotion, MotionIsWatchedOnceTheReadingsFindTheMovesReported) {
    Win32Backend backend;
    MotionEvents events;
    backend.connect(events);
    EXPECT_FALSE(backend.pointerMotionWatched());
    backend.readPointer({}); // the first reading asks for raw input
    ASSERT_TRUE(firstMotionReported(events));
    EXPECT_FALSE(backend.pointerMotionWatched()) << "with no reading after the motion";

    // Polled as the clock's tick polls while the host does not watch: a reading after each move.
    backend.readPointer({});
    for (int i = 0; i < 20 && !backend.pointerMotionWatched(); ++i) {
        nudgeMouse(i % 2 == 0 ? 6 : -6, 0);
        pumpFor(std::chrono::milliseconds(100));
        backend.readPointer({});
    }
    EXPECT_TRUE(backend.pointerMotionWatched());
}

// The system sends every top-level window WM_TIMECHANGE when its clock is set; the backend
// reports it once, however many of its windows get it.
TEST(Win32SystemTime, AChangeOfTheSystemClockIsReportedOnce) {
    Win32Backend backend;
    MotionEvents events;
    backend.connect(events);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    pumpMessages();
    EXPECT_EQ(events.timeChanges, 1);
}

TEST(Win32Dialog, ControlsComeFromTheTableInTheirKindPlaceAndOptions) {
    Recorder events;
    DialogLayout layout = sample::dialog();
    NativeDialog dialog(5, layout, nullptr, &events);
    dialog.show();
    RECT client = clientOf(dialog.handle());
    EXPECT_EQ(client.right, twipsToPixels(3000));
    EXPECT_EQ(client.bottom, twipsToPixels(2400));

    auto item = [&](int index) { return GetDlgItem(dialog.handle(), 100 + index); };
    auto className = [](HWND window) {
        wchar_t name[32]{};
        GetClassNameW(window, name, 32);
        return std::wstring(name);
    };
    auto style = [](HWND window) {
        return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    };
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(item(i), nullptr) << "control " << i;
    }
    EXPECT_EQ(GetDlgItem(dialog.handle(), IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(dialog.handle(), IDCANCEL), nullptr);

    EXPECT_EQ(className(item(sample::frame)), L"Button");
    EXPECT_EQ(style(item(sample::frame)) & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(className(item(sample::pattern)), L"Edit");
    EXPECT_TRUE(style(item(sample::pattern)) & ES_MULTILINE);
    EXPECT_TRUE(style(item(sample::pattern)) & ES_WANTRETURN);
    // Shows grey.
    EXPECT_EQ(style(item(sample::italic)) & BS_TYPEMASK, static_cast<DWORD>(BS_3STATE));
    EXPECT_EQ(className(item(sample::fonts)), L"ListBox");
    EXPECT_FALSE(style(item(sample::fonts)) & LBS_SORT); // the forms layer keeps the order
    // No default button.
    EXPECT_EQ(style(item(sample::okButton)) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));

    // A control inside the frame is placed from the frame's corner: 150 + 150 and 150 + 300
    // twips.
    RECT box{};
    GetWindowRect(item(sample::pattern), &box);
    MapWindowPoints(nullptr, dialog.handle(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, twipsToPixels(300));
    EXPECT_EQ(box.top, twipsToPixels(450));
    EXPECT_EQ(box.right - box.left, twipsToPixels(1500));

    dialog.insertItem(sample::fonts, 0, "Times New Roman");
    dialog.insertItem(sample::fonts, 0, "Arial");
    dialog.insertItem(sample::fonts, 1, "Zapf");
    wchar_t text[32]{};
    SendMessageW(item(sample::fonts), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Zapf");
    SendMessageW(item(sample::fonts), LB_SETCURSEL, 2, 0);
    dialog.clearSelection(sample::fonts);
    EXPECT_EQ(SendMessageW(item(sample::fonts), LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST(Win32Dialog, EscAnywhereIsEscapeAndEnterInAPatternBoxIsALineBreak) {
    Recorder events;
    DialogLayout layout = sample::dialog();
    NativeDialog dialog(5, layout, nullptr, &events);
    dialog.show();
    HWND pattern = GetDlgItem(dialog.handle(), 101);
    SetFocus(pattern);
    dialog.setText(1, "ab");
    SendMessageW(pattern, EM_SETSEL, 2, 2);
    pumpMessages();
    events.log.clear();

    auto key = [&](HWND target, WPARAM virtualKey) {
        MSG message{target, WM_KEYDOWN, virtualKey, 1, 0, {}};
        if (!dialog.translate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        pumpMessages();
    };
    key(pattern, VK_RETURN);
    EXPECT_EQ(events.log, (std::vector<std::string>{"text 1 ab\r\n"}));

    events.log.clear();
    key(pattern, VK_ESCAPE);
    key(GetDlgItem(dialog.handle(), 102), VK_ESCAPE);
    EXPECT_EQ(events.log, (std::vector<std::string>{"escape", "escape"}));

    // The close box is the close box.
    events.log.clear();
    SendMessageW(dialog.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"close"}));
}

// How far across a control's picture of itself, at its present size, has ink: one past its
// last column with a pixel of another colour than the top left one.
int inkWidth(HWND control) {
    RECT client = clientOf(control);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = client.right;
    format.bmiHeader.biHeight = -client.bottom; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedBitmap picture(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), picture.get());
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    int inked = 0;
    for (int x = 0; x < client.right; ++x) {
        for (int y = 0; y < client.bottom; ++y) {
            if (pixels[y * client.right + x] != pixels[0]) {
                inked = x + 1;
                break;
            }
        }
    }
    return inked;
}

// Every caption of the program's two dialogs is drawn whole: a font with its glyphs (no box in
// their place), and an auto-sizing label wide enough for its text, which ends no further right
// when the label is given more room.
TEST(Win32Dialog, EveryCaptionOfTheDialogsShowsWhole) {
    for (const DialogLayout& layout : {fontSettingLayout(), timerSettingLayout()}) {
        Recorder events;
        NativeDialog dialog(5, layout, nullptr, &events);
        dialog.show();
        pumpMessages();
        for (size_t i = 0; i < layout.controls.size(); ++i) {
            const ControlLayout& control = layout.controls[i];
            HWND window = GetDlgItem(dialog.handle(), 100 + static_cast<int>(i));
            ASSERT_NE(window, nullptr);
            if (control.kind == ControlKind::textBox || control.kind == ControlKind::listBox ||
                control.caption.empty()) {
                continue;
            }
            std::wstring caption = utf8ToWide(control.caption);
            WindowDc dc(window);
            SelectGuard select(dc.get(),
                               reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
            std::vector<WORD> glyphs(caption.size());
            GetGlyphIndicesW(dc.get(), caption.c_str(), static_cast<int>(caption.size()),
                             glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
            EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}), 0)
                << layout.caption << ": " << control.caption;
            if (control.kind == ControlKind::label && control.has(ControlOption::autoSize)) {
                RECT place{};
                GetWindowRect(window, &place);
                int width = place.right - place.left;
                int height = place.bottom - place.top;
                int inked = inkWidth(window);
                SetWindowPos(window, nullptr, 0, 0, width + 200, height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                EXPECT_EQ(inkWidth(window), inked)
                    << layout.caption << ": " << control.caption << " in " << width << " pixels";
                MapWindowPoints(nullptr, dialog.handle(), reinterpret_cast<POINT*>(&place), 2);
                EXPECT_LE(place.right, clientOf(dialog.handle()).right) << control.caption;
            }
        }
    }
}

} // namespace
} // namespace dorvinex::win32
