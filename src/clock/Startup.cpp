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
      timer2(forms, 0, true, [this] { countdownTick(); }) {
    f1.onResize = [this] { resize(); };
    f1.onPress = [this](MouseButton button) { press(button); };
    f1.onTrayPress = [this](MouseButton button) { trayPress(button); };
    f1.onAnotherStart = [this] { anotherStart(); };
    f1.onUnload = [this] { unload(); };
    f1.onSystemMove = [this] { systemMove(); };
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
    const double t = f1.twipsPerPixel;
    shown = 1;
    lastMin = -1;

    wx = settings.rini("wx", "wx", 50);
    wy = settings.rini("wy", "wy", 50);
    int32_t requestedWidth = settings.rini("sx", "sx", 126);
    int32_t requestedHeight = settings.rini("sy", "sy", 52);

    seh.checked = false; // every run starts outside Resize mode

    values.body = {settings.rini("Body color", "red  ", 79),
                   settings.rini("Body color", "green", 79),
                   settings.rini("Body color", "blue ", 79)};
    values.moji = {settings.rini("moji color", "red", 0), settings.rini("moji color", "green", 0),
                   settings.rini("moji color", "blue", 0)};
    values.back = {settings.rini("Back color", "red", 247),
                   settings.rini("Back color", "green", 160),
                   settings.rini("Back color", "blue", 2)};
    nf.checked = settings.rini("no frame", "nf", 0) != 0;

    // The first write brings F3 into being, loading the same keys.
    constexpr int32_t defaultHours[4] = {0, 7, 12, 15};
    for (int n = 0; n < 4; ++n) {
        std::string key = "cc" + std::to_string(n + 1);
        f3.Check1(n).setValue(clampedTo16(settings.rini("timer", key, 0)));
    }
    for (int n = 0; n < 4; ++n) {
        std::string key = "ct" + std::to_string(n + 1);
        f3.Text1(n).setText(std::to_string(settings.rini("timer", key, defaultHours[n])));
    }
    for (int n = 0; n < 4; ++n) {
        std::string key = "cm" + std::to_string(n + 1);
        f3.Text2(n).setText(std::to_string(settings.rini("timer", key, 0)));
    }

    // Each size raises the resize handling, which derives sx and sy, applies the limits and
    // saves the size.
    f1.setLeft(wx * t);
    f1.setTop(wy * t);
    f1.setWidth((static_cast<double>(requestedWidth) + 9) * t);
    f1.setHeight((static_cast<double>(requestedHeight) + 9) * t);
    surfaceWidth = f1.width() - 9 * t;
    surfaceHeight = f1.height() - 9 * t;
    const Rect shape = regionFor(false, nf.checked, values.sx, values.sy);
    f1.setRegion(shape);
    keepReachable(shape);

    // The first write brings F2 into being, unless a tick has touched it already.
    f2.Text2(0).setText(std::to_string(settings.rini("font size", "up", 9)));
    f2.Text2(1).setText(std::to_string(settings.rini("font size", "down", 16)));
    for (int i = 0; i < 2; ++i) {
        if (std::optional<float> size = fontSizeIn(f2.Text2(i).text())) {
            L1(i).setFontSize(*size);
        }
    }
    L1(0).setColour(packColour(values.moji));
    L1(1).setColour(packColour(values.moji));
    values.fontUp = settings.rinis("font", "up", "ms pゴシック");
    values.fontDown = settings.rinis("font", "down", "times new roman");
    L1(0).setFontName(values.fontUp);
    L1(1).setFontName(values.fontDown);
    values.textUp = settings.rinis("text", "up", "yy/mm/dd(aaa)");
    values.textDown = settings.rinis("text", "down", " am/pm h:mm");
    f2.Text1(0).setText(values.textUp);
    f2.Text1(1).setText(values.textDown);
    f2.Ch1(0).setValue(clampedTo16(settings.rini("font ita", "up", 0)));
    f2.Ch1(1).setValue(clampedTo16(settings.rini("font ita", "down", 1)));

    forms.addTrayIcon("Morlo");
    f1.raiseTopmost(); // visible and topmost, the surface still hidden
    wx2 = hideEdge(wx, values.sx);
    wy2 = hideEdge(wy, values.sy);
    bodc();
    f1.setVisible(true);
    f1.setSurfaceVisible(true);
}

// A clock that no screen shows (a monitor unplugged, a resolution changed) goes wholly onto the
// nearest work area, and the new place is saved; one partly on a screen stays where it was.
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
    settings.wini("wx", "wx", std::to_string(wx));
    settings.wini("wy", "wy", std::to_string(wy));
}

} // namespace dorvinex
