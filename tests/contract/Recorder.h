#pragma once

#include "forms/Backend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dorvinex {

// Records what a backend reports, as text in the order it came; timer fires are counted apart,
// as they would flood the log. A test's own handler runs for timers, presses on the clock and the
// user's resizes.
struct Recorder final : BackendEvents {
    std::vector<std::string> log;
    std::map<TimerId, int> fires;
    std::function<void(TimerId)> onTimer;
    // Runs as a press on the clock is reported, as the clock's press handling would.
    std::function<void(MouseButton)> onPress;
    // Runs as the user's sizing is reported, as the clock's resize handling would.
    std::function<void()> onUserResize;

    void timerFired(TimerId timer) override {
        ++fires[timer];
        if (onTimer) {
            onTimer(timer);
        }
    }
    void clockPressed(MouseButton button) override {
        log.push_back(button == MouseButton::left    ? "press left"
                      : button == MouseButton::right ? "press right"
                                                     : "press middle");
        if (onPress) {
            onPress(button);
        }
    }
    void clockResizedByUser() override {
        log.push_back("user resize");
        if (onUserResize) {
            onUserResize();
        }
    }
    void clockMovedBySystem() override { log.push_back("system move"); }
    void pointerMoved() override { ++moves; }
    int moves = 0; // pointerMoved reports
    void clockCloseRequested() override { log.push_back("close clock"); }
    void trayPressed(MouseButton button) override {
        log.push_back(button == MouseButton::left ? "tray left" : "tray right");
    }
    void textEdited(DialogId, int control, std::string text) override {
        log.push_back("text " + std::to_string(control) + " " + text);
    }
    void checkClicked(DialogId, int control, int16_t value) override {
        log.push_back("check " + std::to_string(control) + " " + std::to_string(value));
    }
    void listPicked(DialogId, int control, int item) override {
        log.push_back("pick " + std::to_string(control) + " " + std::to_string(item));
    }
    void buttonPressed(DialogId, int control) override {
        log.push_back("button " + std::to_string(control));
    }
    void escapePressed(DialogId) override { log.push_back("escape"); }
    void closePressed(DialogId) override { log.push_back("close"); }
};

} // namespace dorvinex
