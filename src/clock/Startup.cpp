#include "clock/Clock.h"
#include "face/ScreenPlace.h"
#include "face/WindowShape.h"
#include "numbers/BoxNumbers.h"
#include "numbers/Rounding.h"

namespace dorvinex {

Clock::Clock(Backend& host, Settings store)
    : backend(host), settings(std::move(store)), forms(host), f1(forms.clock()),
      bodyMap(new BodyMap(parseBodyMap())), mnuEdit(makeMenu()), seh(mnuEdit.find("seh")),
      nf(mnuEdit.find("nf")), f3(forms, settings), f2(forms, settings, *this),
      timer1(forms, 100, true, [this] { tick(); }),
      minuteWake(
          forms, TickPace::untilNextMinute({}), false, [this] { tick(); }, TimerPrecision::precise),
      // The countdown's box is due to the moment, however many periods it waits.
      timer2(
          forms, 0, true, [this] { countdownTick(); }, TimerPrecision::precise) {
    f1.onResize = [this] { resize(); };
    f1.onUserResize = [this] { userResize(); };
    f1.onPress = [this](MouseButton button) { press(button); };
    f1.onTrayPress = [this](MouseButton button) { trayPress(button); };
    f1.onAnotherStart = [this] { anotherStart(); };
    f1.onUnload = [this] { unload(); };
    f1.onSystemMove = [this] { systemMove(); };
    // What one event writes is one replace of the file, made once the event's work is over.
    settings.gatherWrites();
    forms.link().onSettle = [this] { settings.flush(); };
    forms.onUserEvent = [this] {
        pace.changed();
        resumeTick();
    };
    forms.onSystemTimeChanged = forms.onUserEvent;
    forms.onPointerMoved = [this] { pointerMoved(); };
    forms.run([this] { load(); });
}

MenuItem Clock::makeMenu() {
    auto item = [](std::string name, std::string caption, std::function<void()> onClick = {}) {
        MenuItem m(std::move(name), std::move(caption));
        m.onClick = std::move(onClick);
        return m;
    };
    MenuItem menu("mnuEdit", "menu");
    menu.visible = false; // never a menu bar; only its children show, as a popup menu
    MenuItem resizeMode = item("seh", "Resize mode", [this] { resizeModeClick(); });
    resizeMode.checked = true; // as designed; start-up removes it
    MenuItem noFrame = item("nf", "No Frame Mode", [this] { noFrameClick(); });
    noFrame.checked = true; // as designed; start-up sets it from the settings
    MenuItem quick = item("qt", "Quick Timer");
    for (const CountdownPreset& preset : countdownPresets) {
        quick.children.push_back(item(std::string(preset.item), std::string(preset.caption),
                                      [this, &preset] { startCountdown(preset); }));
    }
    menu.children = {
        resizeMode,
        noFrame,
        item("col", "Font Setting ...", [this] { f2.open(); }),
        item("ta", "Timer Setting ...", [this] { f3.open(); }),
        quick,
        item("zxc", "-"),
        item("ts", "Time Stamp", [this] { timeStamp(); }),
        item("mini", "Velmo", [this] { toggle(); }),
        item("hh", "-"),
        item("h", "-"),
        item("exi", "exit", [this] { unload(); }),
    };
    return menu;
}

// The Load of F1. Each step reads its settings itself, after the load steps of F3 and F2 that
// its first touches of their boxes run, and so has the last word.
void Clock::load() {
    shown = 1;
    lastMin = -1;
    BodySize requested = readStoredState();
    fillTimerSetting();
    placeWindow(requested);
    fillFontSetting();
    showFirstTime();
}

// The place, the body size asked for, the colours and the frame mode from the settings file.
Clock::BodySize Clock::readStoredState() {
    wx = readAtStartUp(settings, keys::wx);
    wy = readAtStartUp(settings, keys::wy);
    BodySize requested{readAtStartUp(settings, keys::sx), readAtStartUp(settings, keys::sy)};

    seh.checked = false; // every run starts outside Resize mode

    values.body = colourAtStartUp(keys::bodyColour);
    values.moji = colourAtStartUp(keys::mojiColour);
    values.back = colourAtStartUp(keys::backColour);
    nf.checked = readAtStartUp(settings, keys::noFrame) != 0;
    return requested;
}

Rgb Clock::colourAtStartUp(const ColourKeys& colour) const {
    return {readAtStartUp(settings, colour.red), readAtStartUp(settings, colour.green),
            readAtStartUp(settings, colour.blue)};
}

// The alarm boxes of F3; the first write brings F3 into being, loading the same keys.
void Clock::fillTimerSetting() {
    for (int n = 0; n < 4; ++n) {
        f3.Check1(n).setValue(clampedTo16(readAtStartUp(settings, keys::alarmOn[n])));
    }
    for (int n = 0; n < 4; ++n) {
        f3.Text1(n).setText(std::to_string(readAtStartUp(settings, keys::alarmHour[n])));
    }
    for (int n = 0; n < 4; ++n) {
        f3.Text2(n).setText(std::to_string(readAtStartUp(settings, keys::alarmMinute[n])));
    }
}

// The window at its place and size, its shape, and on a screen. Each size raises the resize
// handling, which derives sx and sy, applies the limits and saves the size.
void Clock::placeWindow(BodySize requested) {
    const double t = f1.twipsPerPixel;
    f1.setLeft(wx * t);
    f1.setTop(wy * t);
    f1.setWidth((static_cast<double>(requested.width) + windowPadding) * t);
    f1.setHeight((static_cast<double>(requested.height) + windowPadding) * t);
    surfaceWidth = f1.width() - windowPadding * t;
    surfaceHeight = f1.height() - windowPadding * t;
    const Rect shape = regionFor(false, nf.checked, values.sx, values.sy);
    f1.setRegion(shape);
    keepReachable(shape);
}

// The lines' sizes, colour, fonts, patterns and italics, through the boxes of F2; the first
// write brings F2 into being, unless a tick has touched it already.
void Clock::fillFontSetting() {
    f2.Text2(0).setText(std::to_string(readAtStartUp(settings, keys::fontSize[0])));
    f2.Text2(1).setText(std::to_string(readAtStartUp(settings, keys::fontSize[1])));
    for (int i = 0; i < 2; ++i) {
        if (std::optional<float> size = fontSizeIn(f2.Text2(i).text())) {
            L1(i).setFontSize(*size);
        }
    }
    L1(0).setColour(packColour(values.moji));
    L1(1).setColour(packColour(values.moji));
    values.fontUp = readAtStartUp(settings, keys::fontName[0]);
    values.fontDown = readAtStartUp(settings, keys::fontName[1]);
    L1(0).setFontName(values.fontUp);
    L1(1).setFontName(values.fontDown);
    values.textUp = readAtStartUp(settings, keys::pattern[0]);
    values.textDown = readAtStartUp(settings, keys::pattern[1]);
    f2.Text1(0).setText(values.textUp);
    f2.Text1(1).setText(values.textDown);
    f2.Ch1(0).setValue(clampedTo16(readAtStartUp(settings, keys::fontItalic[0])));
    f2.Ch1(1).setValue(clampedTo16(readAtStartUp(settings, keys::fontItalic[1])));
}

// The tray icon with its menu for hosts that draw it, then the window topmost with its surface
// still hidden, the body rendered, and window and surface shown together.
void Clock::showFirstTime() {
    forms.setTrayMenu(mnuEdit);
    forms.addTrayIcon("Morlo");
    f1.raiseTopmost();
    wx2 = hideEdge(wx, values.sx);
    wy2 = hideEdge(wy, values.sy);
    bodc();
    f1.setVisible(true);
    f1.setSurfaceVisible(true);
}

// A clock that no screen shows (a monitor unplugged, a resolution changed) goes wholly onto the
// nearest work area; one partly on a screen stays where it was. The stored place is left as it
// is, so that the clock returns there once that screen is back; the user's next press saves
// where the clock then is.
void Clock::keepReachable(Rect shape) {
    const double t = f1.twipsPerPixel;
    Geometry g = f1.geometry();
    std::optional<Point> place = reachablePlace({g.left, g.top}, shape, backend.workAreas());
    if (!place) {
        return;
    }
    wx = place->x;
    wy = place->y;
    f1.setLeft(wx * t);
    f1.setTop(wy * t);
    wx2 = hideEdge(wx, values.sx);
    wy2 = hideEdge(wy, values.sy);
}

} // namespace dorvinex
