#pragma once

#include "face/BodyRenderer.h"
#include "face/DateTimeFormat.h"
#include "face/TextLayout.h"
#include "face/WindowShape.h"
#include "host/DialogLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex {

// A point on the screen in pixels.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The clock window's outer place and size on the screen, in pixels.
struct Geometry {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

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
    int32_t colour = 0; // packed red + green * 256 + blue * 65536
    double left = 0;    // pixels from the body's left edge; a half pixel may occur
    int32_t top = 0;    // pixels from the body's top edge
};

// One entry of a popup menu. Ids are chosen by the caller and come back as the choice.
struct MenuEntry {
    int id = 0;
    std::string caption;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuEntry> submenu; // an entry with a submenu is never chosen itself
};

// Message box flags, the values the Windows message box takes.
inline constexpr uint32_t systemModal = 0x1000;
inline constexpr uint32_t setForeground = 0x10000;

// The colour dialog's user colour slots, packed colours.
using CustomColours = std::array<int32_t, 16>;

// A native dialog window made from a layout, named by the backend; never 0.
using DialogId = int32_t;
// A timer, named by the forms layer.
using TimerId = int32_t;

// What a backend reports to the forms layer. Every call comes on the user-interface thread,
// either from the backend's event loop or from inside one of its modal calls.
class BackendEvents {
public:
    virtual void timerFired(TimerId timer) = 0;
    // A press of one mouse button anywhere on the clock's body or its text lines.
    virtual void clockPressed(MouseButton button) = 0;
    // The user changed the clock window's size with its sizing frame.
    virtual void clockResizedByUser() = 0;
    // The host closes the clock window (for example at the end of the user's logon).
    virtual void clockCloseRequested() = 0;
    // A press of the left or the right button on the notification-area icon; releases, double
    // clicks and moves are not reported.
    virtual void trayPressed(MouseButton button) = 0;

    // The user's edits of dialog controls; control is the index in the dialog's layout.
    virtual void textEdited(DialogId dialog, int control, std::string text) = 0;
    virtual void checkClicked(DialogId dialog, int control, int16_t value) = 0;
    virtual void listPicked(DialogId dialog, int control, int item) = 0;
    virtual void buttonPressed(DialogId dialog, int control) = 0;
    virtual void escapePressed(DialogId dialog) = 0;
    // The dialog's close box, or the host's close command.
    virtual void closePressed(DialogId dialog) = 0;

protected:
    ~BackendEvents() = default;
};

// The platform primitives the forms layer is built on. Text is UTF-8 with "\n" line breaks. The
// clock window exists from the backend's construction, hidden; its body is painted from an image
// and its two text lines are drawn over it. Calls made on behalf of the forms layer never report
// back as events (a size set here is not a user resize, a text set here is not an edit).
class Backend {
public:
    virtual ~Backend() = default;

    virtual void connect(BackendEvents& events) = 0;
    // Twips per pixel of the screen: 15 at 96 dots per inch.
    virtual int twipsPerPixel() = 0;

    // --- the clock window
    virtual Geometry clockGeometry() = 0;
    virtual void setClockPlace(int32_t left, int32_t top) = 0;
    virtual void setClockSize(int32_t width, int32_t height) = 0;
    virtual bool clockVisible() = 0;
    virtual void setClockVisible(bool visible) = 0;
    // Shows the window above all others, keeping its place and size.
    virtual void raiseClockTopmost() = 0;
    // The window shows and takes input only inside this rectangle of window pixels.
    virtual void setClockRegion(Rect region) = 0;
    // The body surface: hidden until start-up's last step; its image starts at the client
    // area's top-left corner.
    virtual void setSurfaceVisible(bool visible) = 0;
    virtual void showBody(const BodyImage& image) = 0;
    // The size a line's caption takes in its font. A caption of n line breaks is n + 1 lines
    // high; an empty caption still measures one line high.
    virtual LabelSize measureLine(const LineFont& font, std::string_view caption) = 0;
    virtual void setLine(int index, const LineView& line) = 0;
    // The system's move loop: the window follows the pointer until the button is released.
    virtual void moveClockWithPointer() = 0;
    // A modal popup menu at the pointer; the chosen entry's id, or none. With rightButtonToo
    // an entry can also be chosen with the right button.
    virtual std::optional<int> popupMenu(const std::vector<MenuEntry>& entries,
                                         bool rightButtonToo) = 0;

    // --- timers: starting a running timer starts its period afresh
    virtual void startTimer(TimerId timer, int32_t periodMs) = 0;
    virtual void stopTimer(TimerId timer) = 0;

    // --- queries
    // The pointer on the screen; when the host cannot tell (a locked desktop), the place it
    // reported last, so that the tick keeps judging the clock by that place.
    virtual Point pointerPosition() = 0;
    virtual bool ctrlDown() = 0;
    virtual Moment localTime() = 0;
    virtual DateTimeSeparators dateTimeSeparators() = 0;
    // Names of the screen fonts, in the host's order.
    virtual std::vector<std::string> screenFontNames() = 0;

    // --- modal services; timers keep firing while they are open
    virtual void messageBox(std::string_view text, std::string_view title, uint32_t flags) = 0;
    // The colour dialog, owned by a dialog window, opened on initial with its panel for
    // defining colours open. The picked colour, or none when the user cancelled.
    virtual std::optional<int32_t> chooseColour(DialogId owner, int32_t initial,
                                                CustomColours& custom) = 0;

    // --- the rest of the desktop
    // Clears the clipboard and puts plain text on it.
    virtual void setClipboardText(std::string_view text) = 0;
    virtual void addTrayIcon(std::string_view tip) = 0;
    virtual void deleteTrayIcon() = 0;

    // --- dialog windows, made hidden from a layout
    virtual DialogId createDialog(const DialogLayout& layout) = 0;
    virtual void destroyDialog(DialogId dialog) = 0;
    // Shows the dialog modeless, owned by the clock window; a shown one comes to the front.
    virtual void showDialog(DialogId dialog) = 0;
    virtual void hideDialog(DialogId dialog) = 0;
    virtual void setControlText(DialogId dialog, int control, std::string_view text) = 0;
    virtual void setControlCheck(DialogId dialog, int control, int16_t value) = 0;
    // Inserts an entry at that position of a list; the selection stays on its entry.
    virtual void insertListItem(DialogId dialog, int control, int position,
                                std::string_view item) = 0;

    // Ends the program at once: no further handler runs and the call does not come back.
    [[noreturn]] virtual void endProgram() = 0;
};

} // namespace dorvinex
