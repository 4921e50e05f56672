#pragma once

#include "face/Values.h"
#include "forms/DialogLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex {

// Units: every place and size at this interface is in logical pixels, 1/96 inch, and a twip is
// 1/15 of one on every host. A backend scales geometry, regions, the pointer, work areas and
// text to device pixels itself; the body image comes already rendered at deviceScale().

// The clock window's outer place and size on the screen. The outer window is the body surface
// plus a frame of exactly 4 pixels on each side: a body of (sx + 1) x (sy + 1) pixels sits in
// a window of (sx + 9) x (sy + 9), its top-left corner at window pixel (4, 4).
struct Geometry {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// The frame around the body surface on each side, in pixels.
inline constexpr int32_t clockFrame = 4;
// How much a window's width exceeds sx and its height sy: the frame on both sides and the one
// pixel that sx and sy, a body's extent less one, leave out.
inline constexpr int32_t windowPadding = 2 * clockFrame + 1;

enum class MouseButton { left, right, middle };

// How one of the two text lines is written.
struct LineFont {
    std::string name;
    float size = 12; // points, always above 0
    bool bold = false;
    bool italic = false;
    friend bool operator==(const LineFont&, const LineFont&) = default;
};

// One of the two text lines on the clock face, drawn transparent over the body image.
struct LineView {
    std::string caption; // may hold line breaks
    LineFont font;
    Colour colour;
    int32_t left = 0; // pixels from the body surface's left edge, rounded by the forms layer
    int32_t top = 0;  // pixels from its top edge
    friend bool operator==(const LineView&, const LineView&) = default;
};

// One entry of a popup menu. Ids are chosen by the caller and come back as the choice.
struct MenuEntry {
    int id = 0;
    std::string caption;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuEntry> submenu; // an entry with a submenu is never chosen itself
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// How a message box comes up. Plain boxes are owned by nothing and disable no window of the
// program either way.
struct MessageBoxOptions {
    bool onTop = false;        // above every window of every program
    bool toForeground = false; // brought to the foreground, taking the focus
};

// What the host can tell of the pointer at one reading. A host that cannot see the pointer says
// so and makes up no place for it; the caller decides what that means.
struct PointerReading {
    enum class Sight {
        seen, // the pointer is at place
        // The host cannot see the pointer now (a locked desktop, a display that does not
        // answer) and knows nothing of where it is.
        lost,
        // The host cannot see the pointer, but knows it is outside the watched area: it sees
        // the pointer only over windows of its own kind, and the pointer has left them there.
        outside,
    };
    Sight sight = Sight::lost;
    Point place; // with seen only

    static PointerReading at(Point place) { return {Sight::seen, place}; }
    friend bool operator==(const PointerReading&, const PointerReading&) = default;
};

// The colour dialog's user colour slots.
using CustomColours = std::array<Colour, 16>;

// A native dialog window made from a layout, named by the backend; never 0.
using DialogId = int32_t;
// A timer, named by the forms layer.
using TimerId = int32_t;

// How closely a timer keeps to its times. A coarse timer may fire a little early or late, so
// that the host can wake once for several timers. A precise one fires at each whole period
// after its start, measured on a monotonic clock: never early, within a few milliseconds,
// and with no drift however long it runs or however late one of its fires was handled.
enum class TimerPrecision { coarse, precise };

// What a backend reports to the forms layer. Every call comes on the user-interface thread,
// either from the backend's event loop or from inside one of its modal calls. The forms layer
// drops any user event that arrives while one of its own writes is running, so a backend may
// report its controls' echoes of those writes as it likes.
class BackendEvents {
public:
    virtual void timerFired(TimerId timer) = 0;
    // A press of one mouse button anywhere on the clock's body or its text lines; a press on
    // the sizing frame is not one.
    virtual void clockPressed(MouseButton button) = 0;
    // The user changed the clock window's size with its sizing frame.
    virtual void clockResizedByUser() = 0;
    // The system moved or resized the clock window (a monitor removed, a work area or the
    // scale changed, a window manager placing it).
    virtual void clockMovedBySystem() = 0;
    // The host closes the clock window (for example at the end of the user's logon).
    virtual void clockCloseRequested() = 0;
    // A press of the left or the right button on the notification-area icon; releases, double
    // clicks and moves are not reported.
    virtual void trayPressed(MouseButton button) = 0;
    // The user chose an entry of the menu a tray host shows itself (setTrayMenu), by its id.
    // A receiver that has no use for it may leave it be.
    virtual void trayMenuChosen(int) {}
    // The program was started once more on this desktop; that start ends at once and asks the
    // running clock to come into view. A receiver that has no use for it may leave it be.
    virtual void anotherStartAsked() {}
    // The pointer moved somewhere on the screen. Only a host whose pointerMotionWatched() is true
    // reports it. A motion more than 100 ms after the last report is reported at once; one
    // within 100 ms of it may be left out. A receiver that has no use for it may leave it be.
    virtual void pointerMoved() {}
    // The system's clock was set, or the local time zone changed. A receiver that has no use
    // for it may leave it be.
    virtual void systemTimeChanged() {}

    // The user's edits of dialog controls; control is the index in the dialog's layout. Text
    // may come with CRLF or CR line breaks; the forms layer makes them LF.
    virtual void textEdited(DialogId dialog, int control, std::string text) = 0;
    virtual void checkClicked(DialogId dialog, int control, int16_t value) = 0;
    virtual void listPicked(DialogId dialog, int control, int item) = 0;
    virtual void buttonPressed(DialogId dialog, int control) = 0;
    // Esc anywhere in the dialog, a multi-line text box with the focus included.
    virtual void escapePressed(DialogId dialog) = 0;
    // The dialog's close box, or the host's close command.
    virtual void closePressed(DialogId dialog) = 0;

protected:
    ~BackendEvents() = default;
};

// The platform primitives the forms layer is built on. Text is UTF-8 with "\n" line breaks. The
// clock window exists from the backend's construction, hidden; its body is painted from an image
// and its two text lines are drawn over it.
//
// The implementations: backends/qt (QtBackend, the Linux program), backends/win32
// (Win32Backend, the Windows program), backends/fake (FakeBackend, in memory, for the tests)
// and bench/NullBackend.h (answers at once and keeps nothing, so that a benchmark measures the
// clock's own work and none of a host's).
//
// Contracts every backend keeps:
// - Showing or raising the clock never activates it and never takes the keyboard focus from
//   the user's application.
// - A message box disables no window of the program: under it the clock, its tray icon and its
//   menu keep working. The colour dialog is modal to its owner dialog only: while it is open,
//   that dialog's controls and close box cannot be reached; every other window works.
// - Timers keep firing inside every modal call (message box, colour dialog, menu, move loop),
//   a timer whose own handler opened the modal call included.
// - A message box that comes up during the user's drag of the sizing frame ends the drag
//   first: the box takes the pointer and the keys, and the sizes the pointer passes after it
//   are not taken.
// - While the user drags the sizing frame the clock stays shown: a hide asked for meanwhile is
//   dropped (the next tick asks again if the pointer is still over the clock). A drag's last
//   pointer place, at the release, is applied before the drag ends.
// - The keyboard goes back to the window that had it when a dialog was shown or a menu opened,
//   once the dialog is hidden or destroyed or the menu has closed: the clock, which never
//   takes the keyboard, does not keep it.
// - A list reports a pick only when the user selects an entry, never when the keyboard focus
//   arrives at it. A check box written grey shows grey and reports what it shows after each
//   click; a click never brings the grey state back.
// - Enter in a multi-line text box inserts a line break and presses no button.
// - A list shows its entries in the order they were inserted; a backend never sorts.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void connect(BackendEvents& events) = 0;

    // --- the clock window
    virtual Geometry clockGeometry() = 0;
    virtual void setClockPlace(int32_t left, int32_t top) = 0;
    virtual void setClockSize(int32_t width, int32_t height) = 0;
    virtual bool clockVisible() = 0;
    // Shows or hides the window, without activating it.
    virtual void setClockVisible(bool visible) = 0;
    // Shows the window above all others, keeping its place and size, without activating it.
    virtual void raiseClockTopmost() = 0;
    // The window shows and takes input only inside this rectangle of window pixels.
    virtual void setClockRegion(Rect region) = 0;
    // Device pixels per logical pixel where the clock is now: 1 at 96 dots per inch.
    virtual double deviceScale() = 0;
    // The body surface: hidden until start-up's last step; its image starts at window pixel
    // (4, 4).
    virtual void setSurfaceVisible(bool visible) = 0;
    // Shows a copy of the image; the caller may change or drop its own at once.
    virtual void showBody(const BodyImage& image) = 0;
    // The size a line's caption takes in its font, as an auto-sizing label measures itself. A
    // caption of n line breaks is n + 1 lines high; an empty caption still measures one line
    // high.
    virtual LabelSize measureLine(const LineFont& font, std::string_view caption) = 0;
    // Both text lines as they now are; one call is one repaint.
    virtual void showLines(const std::array<LineView, 2>& lines) = 0;
    // The system's move loop, asked for at a press on the clock: the window follows the pointer
    // from where that press went down until the button is released; the call returns when the
    // move has ended.
    virtual void moveClockWithPointer() = 0;
    // A modal popup menu at the pointer; the chosen entry's id, or none. With rightButtonToo
    // an entry can also be chosen with the right button.
    virtual std::optional<int> popupMenu(const std::vector<MenuEntry>& entries,
                                         bool rightButtonToo) = 0;

    // --- timers: starting a running timer starts its period afresh
    virtual void startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) = 0;
    virtual void stopTimer(TimerId timer) = 0;

    // --- queries
    // The pointer on the screen, or what the host can tell of it when it cannot see it.
    // watched: the area the caller judges the pointer by (the clock's hide rectangle), for a
    // host that can tell only that the pointer has left it.
    virtual PointerReading readPointer(Rect watched) = 0;
    virtual bool ctrlDown() = 0;
    // Whether the host now reports every motion of the pointer anywhere on the screen through
    // pointerMoved, without polling. A host that cannot (or not yet) says no, and the caller
    // polls the pointer instead.
    virtual bool pointerMotionWatched() { return false; }
    virtual Moment localTime() = 0;
    virtual DateTimeSeparators dateTimeSeparators() = 0;
    // Names of the screen fonts, in the host's order.
    virtual std::vector<std::string> screenFontNames() = 0;
    // The work area of each screen (the screen less task bars and docks), in screen pixels.
    virtual std::vector<Rect> workAreas() = 0;

    // --- modal services
    virtual void messageBox(std::string_view text, std::string_view title,
                            MessageBoxOptions options) = 0;
    // The colour dialog, modal to the owner dialog, opened on initial with its panel for
    // defining colours open. The picked colour, or none when the user cancelled.
    virtual std::optional<Colour> chooseColour(DialogId owner, Colour initial,
                                               CustomColours& custom) = 0;

    // --- the rest of the desktop
    // Clears the clipboard and puts plain text on it.
    virtual void setClipboardText(std::string_view text) = 0;
    virtual void addTrayIcon(std::string_view tip) = 0;
    virtual void deleteTrayIcon() = 0;
    // The menu for a tray host that draws the icon's menu itself from a description (a
    // StatusNotifierItem host, which reads it over D-Bus) rather than asking the program to open
    // it; set again whenever it changes. A choice there comes back as trayMenuChosen. A host
    // whose tray asks the program for its menu keeps nothing.
    virtual void setTrayMenu(const std::vector<MenuEntry>& entries) = 0;

    // --- dialog windows, made hidden from a layout; places and sizes through twipsToPixels
    // The forms layer creates a dialog's window at its first show, not before: until then it
    // holds every control's value itself, and it writes them all into the window it has just
    // made, before the frame is asked and before the show, so the controls are filled before
    // the first paint. Every call below names a window that is made and not yet destroyed; a
    // backend keeps no writes for a window to come.
    // Makes the window and its controls, hidden, each showing its layout caption, every check
    // box clear and every list empty.
    virtual DialogId createDialog(const DialogLayout& layout) = 0;
    // Hides the window and frees it; its id is not used again.
    virtual void destroyDialog(DialogId dialog) = 0;
    // Shows the dialog modeless, owned by the clock window; a shown one comes to the front.
    virtual void showDialog(DialogId dialog) = 0;
    virtual void hideDialog(DialogId dialog) = 0;
    // The dialog's outer place and size on the screen, its border and title bar included; for
    // one made but never shown, the size it will have when it shows.
    virtual Geometry dialogFrame(DialogId dialog) = 0;
    // Puts the dialog's outer top-left corner there, shown or not, keeping its size.
    virtual void placeDialog(DialogId dialog, int32_t left, int32_t top) = 0;
    virtual void setControlText(DialogId dialog, int control, std::string_view text) = 0;
    virtual void setControlCheck(DialogId dialog, int control, int16_t value) = 0;
    // Inserts an entry at that position of a list, moving the entries from there on down.
    virtual void insertListItem(DialogId dialog, int control, int position,
                                std::string_view item) = 0;
    // Leaves a list with no selected entry.
    virtual void clearListSelection(DialogId dialog, int control) = 0;

    // Ends the program: the backend reports nothing more from here on, and its event loop, and
    // every modal call open inside it, returns once the running event has returned.
    virtual void endProgram() = 0;
};

} // namespace dorvinex
