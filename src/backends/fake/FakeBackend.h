#pragma once

#include "forms/Backend.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dorvinex {

// The fake's window decorations around a dialog's client area, in pixels.
inline constexpr int32_t dialogBorder = 3;
inline constexpr int32_t dialogTitleBar = 23;
// Where the fake puts a new window that nobody placed, as Wine does.
inline constexpr Point newWindowPlace{3, 22};

// A message box as it was shown.
struct MessageRecord {
    std::string text;
    std::string title;
    MessageBoxOptions options;
    int64_t atMs = 0; // the fake's time when it came up
};

// A popup menu as it was shown.
struct MenuRecord {
    std::vector<MenuEntry> entries;
    bool rightButtonToo = false;
};

// A call of the colour dialog.
struct ColourRequest {
    DialogId owner = 0;
    Colour initial;
    CustomColours custom{}; // the user colour slots as they came in
};

// A key as the user strikes it, with the modifier its name says held down.
enum class FakeKey { tab, shiftTab, ctrlTab, space, up, down, enter, escape };

// A dialog window of the fake, mirroring what the user would see in its controls.
struct FakeDialog {
    DialogId id = 0;
    DialogLayout layout;
    bool visible = false;
    int shownCount = 0;
    // Outer place and size: the client area from the layout in a border of dialogBorder on each
    // side and a title bar of dialogTitleBar above; new windows come where this host puts them.
    Geometry frame;
    int focusedControl = -1;        // the control the keyboard goes to while the dialog has it
    DialogId focusBefore = -1;      // the window that had the keyboard when it was shown
    std::vector<std::string> texts; // per control: a text box's text
    std::vector<int16_t> checks;    // per control: a check box's value
    std::vector<std::vector<std::string>> lists; // per control: a list's entries
    std::vector<int> selections;                 // per control: a list's selection, or -1

    int control(std::string_view name, int index) const;
    const std::string& text(std::string_view name, int index) const;
    int16_t check(std::string_view name, int index) const;
    const std::vector<std::string>& list(std::string_view name, int index) const;
};

// The in-memory backend. Tests set the inputs, act as the user, advance time and read back
// what the clock did. Time only moves in advance(), and every modal call runs its scripted
// answer, which may advance time itself so that timers fire inside the box, menu or drag.
//
// Text metrics: a line of n code points in a font of s points is n * round(s * 2 / 3) pixels
// wide; a caption of k lines is k * round(s * 4 / 3) pixels high, an empty caption one line.
//
// It is as strict as a real host. In echo mode (the default) it reports every write back as an
// edit, as real controls do: a text (CRLF in a multi-line box), a check, a list insert that
// moves the selection, a size as a user resize and a place as a system move. And it records as
// a violation what a real host would not take: a user's action in a dialog whose colour dialog
// is open, a call that names a dialog not in being (never made or destroyed) or a control it
// does not hold, any call after the end of the program, an event or a timer still due once the
// event that ended it has returned (until then, events already on their way still come, as from a
// real queue), more than one repaint of the lines in one handler, and a body image that does
// not fill the window less its 4-pixel frame. A test that acts in a dialog that is not on the
// screen, or names a control, list entry or menu entry that is not there, is recorded the same
// way and does nothing, so that the test fails with what it got wrong.
class FakeBackend final : public Backend {
public:
    FakeBackend();

    // --- inputs
    Point pointer{-1000, -1000}; // far from the clock
    // What the host can tell of the pointer; its place counts only when it is seen.
    PointerReading::Sight pointerSight = PointerReading::Sight::seen;
    bool ctrl = false;
    // Whether the host watches the pointer's motion; off, the program polls as a host with no
    // such watch makes it.
    bool motionWatched = false;
    bool echo = true;
    double scale = 1;
    std::vector<Rect> screens{{0, 0, 1920, 1040}}; // work areas
    std::vector<std::string> fonts{"Times New Roman", "Arial", "ms pゴシック", "Courier New"};
    DateTimeSeparators separators;
    void setLocalTime(const Moment& moment);
    // How many percent of its period each period of a coarse timer runs long, as on a host
    // that gathers wake-ups (Qt's coarse timers: up to 5). Precise timers keep their times.
    int32_t coarseTimerLatePercent = 0;
    // Moves time on, firing each timer as it falls due, earliest first.
    void advance(int64_t ms);
    int64_t now() const { return clockMs; }

    // --- scripted answers of the modal calls, each used once in the order given
    // The next popup menu chooses the entry at this caption path (one caption, or a submenu's
    // caption and an entry's), pressed with that button, after holdMs have passed inside it.
    void chooseNext(std::vector<std::string> path, MouseButton with = MouseButton::left,
                    int64_t holdMs = 0);
    // The next popup menu closes without a choice after holdMs.
    void dismissNextMenu(int64_t holdMs = 0);
    // The next drag carries the window's top-left corner there, taking holdMs.
    void dragNextTo(Point topLeft, int64_t holdMs = 0);
    // The next colour dialog answers with this function's result (none: cancelled); the
    // function may change the user colour slots as a user would.
    void answerColourNext(std::function<std::optional<int32_t>(CustomColours&)> answer);
    void answerColourNext(std::optional<int32_t> colour);
    // Runs inside every message box while it is open; the box is dismissed when it returns.
    std::function<void(const MessageRecord&)> onMessageBox;
    // The next modal call of any kind stays open, time moving on 10 ms at a time, until done
    // holds or 5 s have passed; its scripted answer comes after.
    void holdNextModal(std::function<bool()> done);

    // --- acting as the user
    void pressClock(MouseButton button);
    void pressTray(MouseButton button);
    // The user chooses the entry at this caption path in the menu the tray host shows itself,
    // as the program last set it.
    void chooseInTrayMenu(const std::vector<std::string>& path);
    // The program started once more on this desktop, which asks the running clock into view.
    void startAgain();
    void resizeClock(int32_t width, int32_t height);
    // The user's drag of the sizing frame: the host's sizing loop, modal, takes the sizes one
    // after another, each reported as the user's resize, with stepMs passing after each. A
    // message box that comes up inside it ends the loop first, as the box needs the pointer:
    // the sizes still to come are not taken. A hide asked for inside it is dropped.
    // With escapeAfter, the user presses Esc once that many steps are taken: the window takes
    // back its place and size at the press, reported as the user's, and the drag ends there.
    void dragFrame(const std::vector<std::pair<int32_t, int32_t>>& sizes, int64_t stepMs,
                   std::optional<size_t> escapeAfter = std::nullopt);
    // The same drag by any edge or corner: a drag of the left or the upper edge moves the
    // window's corner with its size, so each step is the whole frame.
    void dragFrame(const std::vector<Geometry>& frames, int64_t stepMs,
                   std::optional<size_t> escapeAfter = std::nullopt);
    bool sizingNow() const { return sizing; }
    void closeClock();
    // The dialog window with this caption, or none when it is not made: before the forms layer
    // first shows the dialog, and after the dialog is destroyed.
    const FakeDialog* dialog(std::string_view caption) const;
    // Whether the user can reach the dialog: it is shown, and no colour dialog it owns is open.
    // An action on one that is not is a violation and reaches no handler.
    bool reachable(std::string_view caption) const;
    // The whole text at once, as a paste does.
    void type(std::string_view dialog, std::string_view control, int index, std::string text);
    // Appends the text one keystroke (one code point) at a time, each reported as an edit.
    void typeKeys(std::string_view dialog, std::string_view control, int index,
                  std::string_view text);
    // Enter in a text box: a line break in a multi-line box; nothing in a single-line one.
    void pressEnter(std::string_view dialog, std::string_view control, int index);
    // The user moves the pointer there. A host that watches the motion reports it, leaving out
    // every motion within 100 ms of its last report, as the most sparing host may.
    void movePointer(Point to);
    // The user sets the system's clock, or its zone, to this local time.
    void setSystemTime(const Moment& moment);
    // A system move of the window, as a window manager or a removed monitor makes it.
    void moveBySystem(Geometry to);
    // Ticks or clears a check box, or presses a button.
    void click(std::string_view dialog, std::string_view control, int index = 0);
    void pick(std::string_view dialog, std::string_view control, int index, std::string_view item);
    // The keyboard focus: another program's window has it until a dialog of the clock is shown,
    // and gets it back when that dialog goes; showing or raising the clock never takes it.
    // A dialog shown takes it for its first control that takes input; Tab moves it on in
    // reading order, and a control that it reaches reports nothing.
    void focusOtherProgram();
    bool otherProgramFocused() const { return focusedDialog == 0; }
    DialogId focusedWindow() const { return focusedDialog; }
    // A key struck on the keyboard goes where the keyboard is: to an open popup menu, else to
    // the focused control of the dialog that has the keyboard, else to another program, which
    // the clock never hears of. In a dialog: Tab and Ctrl+Tab move the focus on, Shift+Tab
    // back, both wrapping; Space ticks or clears a check box and presses a button; the arrows
    // move a list's selection, reported as a pick, the first stroke selecting the first entry
    // of a list with none; Enter breaks the line in a multi-line box; Esc is the dialog's. In
    // a menu: the arrows move the highlight over the entries that can be chosen, wrapping;
    // Enter chooses the highlighted one and Esc closes the menu with no choice.
    void strike(FakeKey key);
    // Drags a dialog by its title bar, its outer top-left corner to there.
    void moveDialog(std::string_view dialog, Point topLeft);
    void pressEscape(std::string_view dialog);
    void pressClose(std::string_view dialog);

    // --- what the clock did
    Geometry geometry;
    bool visible = false;
    bool surfaceVisible = false;
    int topmostCalls = 0;
    Rect pointerWatched; // the area the last pointer reading was asked about
    std::vector<Rect> regions;
    BodyImage body;
    int bodyShows = 0;
    std::array<LineView, 2> lines;
    int lineShows = 0;
    std::string clipboard;
    int clipboardWrites = 0;
    bool trayIcon = false;
    std::string trayTip;
    int trayAdds = 0;
    int trayDeletes = 0;
    std::vector<MenuEntry> trayMenu; // as the program last set it for the tray host
    std::vector<MessageRecord> messages;
    std::vector<MenuRecord> menus;
    std::vector<ColourRequest> colourRequests;
    int drags = 0;
    int timerFires = 0; // of every timer, as the host fired them
    bool ended = false;
    // What a real host would not have taken; a test fails when this holds anything.
    std::vector<std::string> violations;
    // Calls in order: "topmost", "region", "body", "surface on", "tray add", "colour 1" (a
    // line's colour set anew), "create Font Setting", "message <text>", ...
    std::vector<std::string> log;

    // --- Backend
    void connect(BackendEvents& events) override { sink = &events; }
    Geometry clockGeometry() override;
    void setClockPlace(int32_t left, int32_t top) override;
    void setClockSize(int32_t width, int32_t height) override;
    bool clockVisible() override;
    void setClockVisible(bool on) override;
    void raiseClockTopmost() override;
    void setClockRegion(Rect region) override;
    double deviceScale() override;
    void setSurfaceVisible(bool on) override;
    void showBody(const BodyImage& image) override;
    LabelSize measureLine(const LineFont& font, std::string_view caption) override;
    void showLines(const std::array<LineView, 2>& shown) override;
    void moveClockWithPointer() override;
    std::optional<int> popupMenu(const std::vector<MenuEntry>& entries,
                                 bool rightButtonToo) override;
    void startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) override;
    void stopTimer(TimerId timer) override;
    PointerReading readPointer(Rect watched) override;
    bool ctrlDown() override;
    bool pointerMotionWatched() override;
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
    void setTrayMenu(const std::vector<MenuEntry>& entries) override;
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
    struct PendingTimer {
        int32_t periodMs; // as the host keeps it: a coarse timer's runs long
        int64_t dueMs;
    };
    struct MenuAnswer {
        std::vector<std::string> path; // empty: no choice
        MouseButton with;
        int64_t holdMs;
    };
    struct DragAnswer {
        Point topLeft;
        int64_t holdMs;
    };

    // Runs an event from the outside world.
    void drive(const std::function<void()>& event);
    // Every call of the program comes through here: none may come after its end.
    void called(std::string_view what);
    // A modal call: what the program repaints before and after it are separate repaints.
    void modal(const std::function<void()>& inside);
    bool multiLine(const FakeDialog& d, int control) const;
    FakeDialog* find(std::string_view caption);
    // The dialog a test acts in by its caption, or none with a violation for what the user did:
    // inBeing when it is not in being, reach also when it is hidden or its colour dialog is open.
    FakeDialog* inBeing(std::string_view caption, std::string_view what);
    FakeDialog* reach(std::string_view caption, std::string_view what);
    // The control a test names, or -1: with a violation when the dialog does not hold it, and
    // without one for no dialog, whose violation is recorded already.
    int controlOf(const FakeDialog* d, std::string_view name, int index, std::string_view what);
    // The dialog a call of the program names, or none with a violation when it is not in being
    // or, given a control, has no such control.
    FakeDialog* live(DialogId dialog, std::string_view call);
    FakeDialog* live(DialogId dialog, int control, std::string_view call);
    // The keyboard back to where it was before the dialog took it, if the dialog has it.
    void giveFocusBack(DialogId dialog);
    // The control after from (before it, backwards), in reading order, that takes the
    // keyboard, wrapping; from -1 the first. -1 for none.
    int nextFocus(const FakeDialog& d, int from, bool backwards = false) const;
    void strikeInMenu(FakeKey key);
    void strikeInDialog(FakeDialog& d, FakeKey key);

    BackendEvents* sink = nullptr;
    int64_t clockMs = 0;
    int64_t localBaseMs = 0; // local time at clockMs 0, in ms since 1970-01-01 00:00
    std::optional<int64_t> lastMotionReport; // clockMs of the last pointerMoved
    std::map<TimerId, PendingTimer> timers;
    std::deque<MenuAnswer> menuAnswers;
    std::deque<DragAnswer> dragAnswers;
    std::deque<std::function<std::optional<int32_t>(CustomColours&)>> colourAnswers;
    std::deque<std::function<bool()>> modalHolds;
    std::map<DialogId, FakeDialog> dialogs;
    DialogId nextDialog = 1;
    DialogId colourOwner = 0;   // the owner of the open colour dialog, or 0
    DialogId focusedDialog = 0; // the dialog with the keyboard focus; 0 for another program
    // The popup menu open now, which has the keyboard while it is.
    struct OpenMenu {
        const std::vector<MenuEntry>* entries = nullptr;
        int highlighted = -1;
        bool closedByKey = false;
        std::optional<int> chosen;
    };
    std::optional<OpenMenu> openMenu;
    bool sizing = false; // the user's sizing drag is on
    int driveDepth = 0;
    int repaintsInHandler = 0;
};

} // namespace dorvinex
