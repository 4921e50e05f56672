#pragma once

#include "alarms/QuickCountdown.h"
#include "clock/TickPace.h"
#include "dialogs/ClockFace.h"
#include "dialogs/FontSetting.h"
#include "dialogs/TimerSetting.h"
#include "face/BodyRenderer.h"
#include "face/SkinTemplate.h"
#include "forms/Backend.h"
#include "forms/Forms.h"
#include "forms/Menu.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dorvinex {

// F1, the clock window, with the whole clock state. A backend's main builds its backend and
// its settings store and hands them over: constructing the clock runs its start-up, and from
// then on the backend's events drive it until exit ends the program.
class Clock final : private ClockFace {
public:
    Clock(Backend& backend, Settings settings);
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

private:
    // A body size in pixels, as the settings file holds it.
    struct BodySize {
        int32_t width;
        int32_t height;
    };

    // Start-up, the Load of F1, and its steps in their order.
    void load();
    BodySize readStoredState();
    // The colour stored under the three keys, red, green, blue read in that order.
    Rgb colourAtStartUp(const ColourKeys& colour) const;
    void fillTimerSetting();
    void placeWindow(BodySize requested);
    void fillFontSetting();
    void showFirstTime();
    void tick();
    // Starts the resting tick again after a change; its first run comes within 100 ms.
    void resumeTick();
    // A motion the host reported: the tick runs at once.
    void pointerMoved();
    // Keeps the tick running, or rests it until the next minute's turn, as pace decides.
    void paceTick();
    void resize();
    void userResize();
    void press(MouseButton button);
    void trayPress(MouseButton button);
    void toggle();
    void anotherStart();
    void unload();
    void resizeModeClick();
    void noFrameClick();
    void timeStamp();
    void startCountdown(const CountdownPreset& preset);
    void countdownTick();
    void applyRegion();
    void readPlaceBack();
    // Writes wx and wy to the settings file.
    void savePlace();
    void systemMove();
    // Moves the window onto a work area when no part of its visible shape lies on one.
    void keepReachable(Rect shape);
    MenuItem makeMenu();
    // The hide rectangle's far edge for a window at origin with a body extent of sx or sy.
    static int32_t hideEdge(int32_t origin, int32_t body);
    // The hide rectangle: the pointer strictly between wx and wx2 and between wy and wy2 is
    // over the clock.
    Rect hideArea() const;
    // Whether the reading puts the pointer over the clock.
    bool pointerOverClock(const PointerReading& reading);

    // ClockFace, for the dialogs.
    SharedValues& shared() override { return values; }
    void bodc() override;
    void Pnt() override;
    void placeLines(int topRows) override;
    Label& L1(int index) override { return f1.line(index); }

    Backend& backend;
    Settings settings;
    Forms forms;
    ClockWindow& f1; // F1: the clock window
    SharedValues values;
    std::unique_ptr<BodyMap> bodyMap; // bodyMap: the parsed skin template
    // Renders from bodyMap, keeping the last size's samples and the last colours' tint.
    BodyRenderer renderer{*bodyMap};
    BodyImage image; // the body as last rendered

    int32_t wx = 0;      // wx: the window's left edge on the screen, pixels
    int32_t wy = 0;      // wy: its top edge
    int32_t wx2 = 0;     // wx2: right bound of the hide rectangle, wx + sx + 4
    int32_t wy2 = 0;     // wy2: lower bound of the hide rectangle, wy + sy + 4
    int32_t lastW = 0;   // lastW: the window's width in twips at the last tick that did not render
    int32_t lastH = 0;   // lastH: its height likewise
    int32_t resized = 0; // resized: 1 while a size change waits to be rendered
    int32_t shown = 0;   // shown: 1 while the tick counts the clock as shown
    // The pointer's place as the host saw it last; none before that, and once the host knows
    // it to be outside the hide rectangle.
    std::optional<Point> lastPointer;
    // The last tick found the pointer over the hide rectangle, or could not see it.
    bool pointerNear = false;
    // nowMin: the local minute read by the current tick, date, hour and minute as one number,
    // so that a jump by whole hours or days is a new minute too.
    int64_t nowMin = 0;
    int64_t lastMin = 0;      // lastMin: the local minute of the last line refresh; -1 means never
    std::string qtLabel;      // qtLabel: names the running quick countdown
    int32_t qtLeft = 0;       // qtLeft: countdown periods still to wait
    double surfaceWidth = 0;  // the width number of the body surface P1, twips
    double surfaceHeight = 0; // its height number

    MenuItem mnuEdit; // mnuEdit: the context menu
    MenuItem& seh;    // seh: "Resize mode"; its check mark is the mode
    MenuItem& nf;     // nf: "No Frame Mode"; likewise
    TimerSetting f3;  // F3: the Timer Setting dialog
    FontSetting f2;   // F2: the Font Setting dialog
    TickPace pace;    // whether the tick may rest
    Timer timer1;     // Timer1: the 100 ms tick
    // Wakes the resting tick at the next minute's turn; off while the tick runs.
    Timer minuteWake;
    Timer timer2; // Timer2: the quick countdown
};

} // namespace dorvinex
