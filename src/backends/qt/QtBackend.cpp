#include "backends/qt/QtBackend.h"

#include "backends/qt/AppIcon.h"
#include "backends/qt/Clipboard.h"
#include "backends/qt/DisplayClaim.h"
#include "backends/qt/EventSink.h"
#include "backends/qt/LineFonts.h"
#include "backends/qt/LocalClock.h"
#include "backends/qt/MessageBoxes.h"
#include "backends/qt/NativeClockWindow.h"
#include "backends/qt/NativeDialogs.h"
#include "backends/qt/PointerCheck.h"
#include "backends/qt/PointerQuery.h"
#include "backends/qt/PopupMenu.h"
#include "backends/qt/QtText.h"
#include "backends/qt/ScreenCover.h"
#include "backends/qt/SystemTimeWatch.h"
#include "backends/qt/Timers.h"
#include "backends/qt/TrayIcon.h"
#include "backends/qt/x11/PointerMotion.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace dorvinex::qt {

// Member order is teardown order reversed: the dialogs go before the clock window that owns
// them.
struct QtBackend::Parts {
    EventSink sink;
    Timers timers{sink};
    NativeClockWindow clock{sink};
    NativeDialogs dialogs{sink, clock.window()};
    // Drawn from the skin once, for the tray and every window.
    QIcon icon = clockIcon();
    TrayIcon tray{sink, icon};
    DisplayClaim claim{sink};
    LocalClock localClock;
    PointerCheck pointerCheck;
    // The Ctrl state read with the last pointer query, until the tick asks for it.
    std::optional<bool> pendingCtrl;
    // Made once the event loop runs: its connection and its requests would hold up the first
    // frame. Until then the clock polls the pointer.
    std::unique_ptr<PointerMotion> motion;
    SystemTimeWatch timeWatch{[this] {
        localClock.forget();
        sink.send([](BackendEvents& e) { e.systemTimeChanged(); });
    }};
    bool ended = false;
};

QtBackend::QtBackend() : parts(std::make_unique<Parts>()) {
    // Dialogs closed while the clock is hidden leave no window shown; the clock goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(parts->icon);
    QTimer::singleShot(0, parts->clock.window(), [this] {
        parts->motion = std::make_unique<PointerMotion>(parts->clock.window()->winId(), [this] {
            parts->sink.send([](BackendEvents& e) { e.pointerMoved(); });
        });
    });
    parts->clock.onPressed([this] { parts->pointerCheck.pressed(); });
}

QtBackend::~QtBackend() = default;

bool QtBackend::claimDisplay() {
    return parts->claim.claim();
}

int QtBackend::run() {
    // An end asked for before the loop runs would find no loop to leave.
    return parts->ended ? 0 : QApplication::exec();
}

void QtBackend::connect(BackendEvents& events) {
    parts->sink.connect(events);
}

Geometry QtBackend::clockGeometry() {
    return parts->clock.geometry();
}

void QtBackend::setClockPlace(int32_t left, int32_t top) {
    parts->clock.setPlace(left, top);
}

void QtBackend::setClockSize(int32_t width, int32_t height) {
    parts->clock.setSize(width, height);
}

bool QtBackend::clockVisible() {
    return parts->clock.visible();
}

void QtBackend::setClockVisible(bool visible) {
    parts->clock.setVisible(visible);
}

void QtBackend::raiseClockTopmost() {
    parts->clock.raiseTopmost();
}

void QtBackend::setClockRegion(Rect region) {
    parts->clock.setRegion(region);
}

double QtBackend::deviceScale() {
    return parts->clock.deviceScale();
}

void QtBackend::setSurfaceVisible(bool visible) {
    parts->clock.setSurfaceVisible(visible);
}

void QtBackend::showBody(const BodyImage& image) {
    parts->clock.showBody(image);
}

LabelSize QtBackend::measureLine(const LineFont& font, std::string_view caption) {
    QFont qtFont = lineFont(font);
    return captionSize(qtFont, textLines(font, qtFont), qtText(caption));
}

void QtBackend::showLines(const std::array<LineView, 2>& lines) {
    parts->clock.showLines(lines);
}

void QtBackend::moveClockWithPointer() {
    parts->clock.moveWithPointer();
}

std::optional<int> QtBackend::popupMenu(const std::vector<MenuEntry>& entries,
                                        bool rightButtonToo) {
    ScreenCover cover;
    // The tray's menu opens beside the icon, where its host says the icon is: under XWayland
    // the pointer's place is stale while it is over a native panel.
    return runPopupMenu(entries, rightButtonToo, parts->tray.pressPlace());
}

void QtBackend::startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) {
    parts->timers.start(timer, periodMs, precision);
}

void QtBackend::stopTimer(TimerId timer) {
    parts->timers.stop(timer);
}

// The tick asks for the pointer and then for Ctrl: one query answers both. A tick that a
// motion's report runs finds that query made already.
PointerReading QtBackend::readPointer(Rect watched) {
    std::optional<PointerState> state =
        parts->motion ? parts->motion->readingOfReport() : std::nullopt;
    if (!state) {
        state = queryPointer();
    }
    if (!state) {
        return {};
    }
    parts->pendingCtrl = state->ctrl;
    return parts->pointerCheck.judge(state->place, watched, parts->clock.visible(),
                                     parts->clock.window()->screen());
}

bool QtBackend::ctrlDown() {
    std::optional<bool> ctrl = parts->pendingCtrl;
    parts->pendingCtrl.reset();
    if (!ctrl) {
        std::optional<PointerState> state = queryPointer();
        ctrl = state && state->ctrl;
    }
    return *ctrl;
}

bool QtBackend::pointerMotionWatched() {
    return parts->motion && parts->motion->watching();
}

Moment QtBackend::localTime() {
    return parts->localClock.now();
}

DateTimeSeparators QtBackend::dateTimeSeparators() {
    return localeSeparators();
}

std::vector<std::string> QtBackend::screenFontNames() {
    return fontFamilyNames();
}

std::vector<Rect> QtBackend::workAreas() {
    std::vector<Rect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->availableGeometry();
        areas.push_back(
            {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    return areas;
}

void QtBackend::messageBox(std::string_view text, std::string_view title,
                           MessageBoxOptions options) {
    // A box inside the user's sizing drag ends the drag first: the box takes the pointer and
    // the keys, and the one gesture gives no further size and no further box. It answers the
    // user's own gesture, so it comes up in front with the keyboard, as the box of the program
    // the user works with does on Windows; the clock itself never holds the focus that would
    // pass to it.
    if (parts->clock.endUserSizing()) {
        options.toForeground = true;
    }
    runMessageBox(text, title, options);
}

std::optional<Colour> QtBackend::chooseColour(DialogId owner, Colour initial,
                                              CustomColours& custom) {
    return runColourDialog(parts->dialogs.window(owner), initial, custom);
}

void QtBackend::setClipboardText(std::string_view text) {
    putOnClipboard(text);
}

void QtBackend::addTrayIcon(std::string_view tip) {
    parts->tray.add(tip);
}

void QtBackend::setTrayMenu(const std::vector<MenuEntry>& entries) {
    parts->tray.setMenu(entries);
}

void QtBackend::deleteTrayIcon() {
    parts->tray.remove();
}

DialogId QtBackend::createDialog(const DialogLayout& layout) {
    return parts->dialogs.create(layout);
}

void QtBackend::destroyDialog(DialogId dialog) {
    parts->dialogs.destroy(dialog);
}

void QtBackend::showDialog(DialogId dialog) {
    parts->dialogs.show(dialog);
}

void QtBackend::hideDialog(DialogId dialog) {
    parts->dialogs.hide(dialog);
}

Geometry QtBackend::dialogFrame(DialogId dialog) {
    return parts->dialogs.frame(dialog);
}

void QtBackend::placeDialog(DialogId dialog, int32_t left, int32_t top) {
    parts->dialogs.place(dialog, left, top);
}

void QtBackend::setControlText(DialogId dialog, int control, std::string_view text) {
    parts->dialogs.setText(dialog, control, text);
}

void QtBackend::setControlCheck(DialogId dialog, int control, int16_t value) {
    parts->dialogs.setCheck(dialog, control, value);
}

void QtBackend::insertListItem(DialogId dialog, int control, int position, std::string_view item) {
    parts->dialogs.insertItem(dialog, control, position, item);
}

void QtBackend::clearListSelection(DialogId dialog, int control) {
    parts->dialogs.clearSelection(dialog, control);
}

// The loop, and every modal loop open inside it, returns once the running event has; the
// program's main then hands the clipboard to a clipboard manager as the application goes.
void QtBackend::endProgram() {
    parts->ended = true;
    parts->sink.close();
    parts->timers.stopAll();
    parts->tray.remove();
    parts->clock.setVisible(false);
    QCoreApplication::exit(0);
}

} // namespace dorvinex::qt
