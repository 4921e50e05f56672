#pragma once

#include "backends/win32/MotionTrust.h"
#include "backends/win32/NativeClockWindow.h"
#include "backends/win32/NativeDialogs.h"
#include "backends/win32/PointerMotion.h"
#include "backends/win32/SessionClaim.h"
#include "backends/win32/Timers.h"
#include "backends/win32/TrayIcon.h"
#include "backends/win32/WindowBase.h"
#include "forms/Backend.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dorvinex::win32 {

// The backend on the Windows API. The clock window exists from construction, hidden; a hidden
// service window beside it owns the timers, the tray icon and the menus, so that hiding the
// clock never closes a menu or loses a tray press.
class Win32Backend final : public Backend {
public:
    Win32Backend();

    // False when the clock's window or the backend's own could not be made; a message box has
    // then said why, and the program ends with failureExitCode.
    bool started() const { return clock.made() && service.made(); }
    static constexpr int failureExitCode = 1;

    // Makes this the one clock of the user's session; false when another clock runs there,
    // which has been asked into view instead.
    bool claimSession() {
        claim = std::make_unique<SessionClaim>([this] {
            if (events != nullptr) {
                events->anotherStartAsked();
            }
        });
        return claim->held();
    }

    // Runs the event loop until the program ends; the exit code.
    int run();
    // Hands one message taken from the queue to its window, a dialog's keys with their dialog
    // meaning, as the event loop does.
    void dispatch(MSG& message);

    void connect(BackendEvents& events) override;

    Geometry clockGeometry() override { return clock.geometry(); }
    void setClockPlace(int32_t left, int32_t top) override { clock.setPlace(left, top); }
    void setClockSize(int32_t width, int32_t height) override { clock.setSize(width, height); }
    bool clockVisible() override { return clock.visible(); }
    void setClockVisible(bool visible) override { clock.setVisible(visible); }
    void raiseClockTopmost() override { clock.raiseTopmost(); }
    void setClockRegion(Rect region) override { clock.setRegion(region); }
    double deviceScale() override;
    void setSurfaceVisible(bool visible) override { clock.setSurfaceVisible(visible); }
    void showBody(const BodyImage& image) override { clock.showBody(image); }
    LabelSize measureLine(const LineFont& font, std::string_view caption) override {
        return clock.measure(font, caption);
    }
    void showLines(const std::array<LineView, 2>& lines) override { clock.showLines(lines); }
    void moveClockWithPointer() override { clock.moveWithPointer(); }
    std::optional<int> popupMenu(const std::vector<MenuEntry>& entries,
                                 bool rightButtonToo) override;

    void startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) override;
    void stopTimer(TimerId timer) override;

    PointerReading readPointer(Rect watched) override;
    bool ctrlDown() override;
    bool pointerMotionWatched() override { return trust.trusted(); }
    Moment localTime() override;
    DateTimeSeparators dateTimeSeparators() override;
    std::vector<std::string> screenFontNames() override;
    std::vector<Rect> workAreas() override;

    void messageBox(std::string_view text, std::string_view title,
                    MessageBoxOptions options) override;
    std::optional<Colour> chooseColour(DialogId owner, Colour initial,
                                       CustomColours& custom) override;

    void setClipboardText(std::string_view text) override;
    void addTrayIcon(std::string_view tip) override;
    void deleteTrayIcon() override;
    // Windows' notification area asks the program for the icon's menu (the right press), so
    // there is no menu to keep for it.
    void setTrayMenu(const std::vector<MenuEntry>&) override {}

    DialogId createDialog(const DialogLayout& layout) override;
    void destroyDialog(DialogId dialog) override;
    void showDialog(DialogId dialog) override;
    void hideDialog(DialogId dialog) override;
    Geometry dialogFrame(DialogId dialog) override;
    void placeDialog(DialogId dialog, int32_t left, int32_t top) override;
    void setControlText(DialogId dialog, int control, std::string_view text) override;
    void setControlCheck(DialogId dialog, int control, int16_t value) override;
    void insertListItem(DialogId dialog, int control, int position, std::string_view item) override;
    void clearListSelection(DialogId dialog, int control) override;

    void endProgram() override;

private:
    // Hidden top-level window for timers, tray messages and menus.
    class ServiceWindow final : public WindowBase {
    public:
        explicit ServiceWindow(Win32Backend& owner);

    private:
        LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
        Win32Backend& backend;
    };

    NativeDialog* find(DialogId dialog);
    void report(void (BackendEvents::*event)());
    void pressTray(WPARAM wParam, LPARAM lParam);
    void addWaitingTrayIcon();
    void keepTryingTheTray();
    // A failure the clock cannot run without: says so and ends the program.
    [[noreturn]] void failAndEnd(const wchar_t* what, DWORD error);
    bool translateForDialog(MSG& message);

    BackendEvents* events = nullptr;
    NativeClockWindow clock;
    ServiceWindow service;
    Timers timers;
    // Asked for at the first reading of the pointer.
    std::optional<PointerMotion> motion;
    MotionTrust trust;
    TrayIcon tray;
    std::optional<std::string> waitingTrayTip; // asked for before the clock's first frame
    // While a press on the tray icon is handled: where it was, which the icon's menu opens
    // beside; the icon's place when a key opened it.
    std::optional<POINT> trayPressAt;
    std::map<DialogId, std::unique_ptr<NativeDialog>> dialogs;
    // Dialogs destroyed from inside one of their own messages, freed once it has returned.
    std::vector<std::unique_ptr<NativeDialog>> closing;
    DialogId nextDialog = 1;
    std::unique_ptr<SessionClaim> claim;
};

} // namespace dorvinex::win32
