#pragma once

#include "forms/Backend.h"

#include <cstdlib>
#include <map>

namespace dorvinex {

// A backend that does nothing: every call returns at once with the fixed answer held in its
// fields, so that a benchmark over it measures the clock's own work and none of a host's. It
// keeps only what a benchmark needs to drive the clock itself: the event sink, to deliver
// events, and the running timers with their periods, to know which one to fire.
class NullBackend final : public Backend {
public:
    // The answers; a benchmark may change them between rounds.
    // The default body in its frame.
    Geometry geometry{100, 100, 126 + windowPadding, 52 + windowPadding};
    Moment now{2001, 3, 30, 5, 15, 7, 0};

    BackendEvents* events = nullptr;
    std::map<TimerId, int32_t> runningTimers; // period in milliseconds

    void connect(BackendEvents& sink) override { events = &sink; }

    Geometry clockGeometry() override { return geometry; }
    void setClockPlace(int32_t, int32_t) override {}
    void setClockSize(int32_t, int32_t) override {}
    bool clockVisible() override { return true; }
    void setClockVisible(bool) override {}
    void raiseClockTopmost() override {}
    void setClockRegion(Rect) override {}
    double deviceScale() override { return 1; }
    void setSurfaceVisible(bool) override {}
    void showBody(const BodyImage&) override {}
    LabelSize measureLine(const LineFont&, std::string_view) override { return {80, 16}; }
    void showLines(const std::array<LineView, 2>&) override {}
    void moveClockWithPointer() override {}
    std::optional<int> popupMenu(const std::vector<MenuEntry>&, bool) override {
        return std::nullopt;
    }

    void startTimer(TimerId timer, int32_t periodMs, TimerPrecision) override {
        runningTimers[timer] = periodMs;
    }
    void stopTimer(TimerId timer) override { runningTimers.erase(timer); }

    PointerReading readPointer(Rect) override { return PointerReading::at({-1000, -1000}); }
    bool ctrlDown() override { return false; }
    Moment localTime() override { return now; }
    DateTimeSeparators dateTimeSeparators() override { return {}; }
    std::vector<std::string> screenFontNames() override { return {"Arial"}; }
    std::vector<Rect> workAreas() override { return {{0, 0, 1920, 1040}}; }

    void messageBox(std::string_view, std::string_view, MessageBoxOptions) override {}
    std::optional<Colour> chooseColour(DialogId, Colour, CustomColours&) override {
        return std::nullopt;
    }

    void setClipboardText(std::string_view) override {}
    void addTrayIcon(std::string_view) override {}
    void deleteTrayIcon() override {}
    void setTrayMenu(const std::vector<MenuEntry>&) override {}

    // Dialogs are told apart by their ids, so each gets its own.
    DialogId createDialog(const DialogLayout&) override { return ++lastDialog; }
    void destroyDialog(DialogId) override {}
    void showDialog(DialogId) override {}
    void hideDialog(DialogId) override {}
    void setControlText(DialogId, int, std::string_view) override {}
    void setControlCheck(DialogId, int, int16_t) override {}
    void insertListItem(DialogId, int, int, std::string_view) override {}
    void clearListSelection(DialogId, int) override {}

    Geometry dialogFrame(DialogId) override { return {}; }
    void placeDialog(DialogId, int32_t, int32_t) override {}

    // A benchmark never ends the program; should the clock try, the run stops here.
    void endProgram() override { std::abort(); }

private:
    DialogId lastDialog = 0;
};

} // namespace dorvinex
