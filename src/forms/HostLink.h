#pragma once

#include "forms/Backend.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace dorvinex {

// What the forms layer's windows, controls and timers hand the backend's events to.
class ControlInput {
public:
    // By value: the text box that takes it keeps it.
    virtual void userEdited(std::string) {} // NOLINT(performance-unnecessary-value-param)
    virtual void userClicked(int16_t) {}
    virtual void userPicked(int) {}
    virtual void userPressed() {}

protected:
    ~ControlInput() = default;
};

class DialogInput {
public:
    // The dialog's window while it is in being, else 0.
    virtual DialogId liveWindow() const = 0;
    // Whether it is shown: neither hidden nor closed since its last show.
    virtual bool onTheScreen() const = 0;
    // The control at that layout index, or null for a frame or a label.
    virtual ControlInput* controlAt(int index) = 0;
    virtual void userEscaped() = 0;
    virtual void userClosed() = 0;

protected:
    ~DialogInput() = default;
};

class TimerInput {
public:
    virtual void fired() = 0;

protected:
    ~TimerInput() = default;
};

// The one way the forms layer reaches the backend for what its contracts govern.
//
// Writes run under an echo guard: real controls report code's own writes as edits (EN_CHANGE on
// WM_SETTEXT, textChanged on setPlainText, WM_SIZE inside SetWindowPos), and any user event
// that arrives while a write runs is such an echo and is dropped.
//
// The two text lines are gathered here and shown in one call when the outermost event ends,
// so that a handler's several changes become one repaint; a modal call shows them first, and
// the events inside it are outermost events of their own.
class HostLink {
public:
    explicit HostLink(Backend& host) : backend(host) {}
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // Plain queries (pointer, Ctrl, local time, separators, font names) go straight here.
    Backend& backend;

    template <class Write>
    void write(Write&& write) {
        if (ended) {
            return;
        }
        Guard guard(writes);
        std::forward<Write>(write)(backend);
    }
    bool writing() const { return writes > 0; }

    // A modal call; after the end of the program it returns at once, with no answer.
    template <class Call>
    decltype(auto) modal(Call&& call) {
        using Answer = decltype(std::forward<Call>(call)(backend));
        if (ended) {
            return Answer();
        }
        showLines();
        settle();
        Outermost fresh(events);
        return std::forward<Call>(call)(backend);
    }

    // Marks an event of the backend, or the program's own start-up, as running; the lines
    // show when the outermost one ends.
    class EventScope {
    public:
        explicit EventScope(HostLink& host) : link(host) { ++link.events; }
        ~EventScope() {
            if (--link.events == 0) {
                link.showLines();
                link.settle();
            }
        }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        HostLink& link;
    };

    LineView& line(int index) { return lines[static_cast<size_t>(index)]; }
    // Outside every event (nothing but a test does that) a change shows at once.
    void linesChanged() {
        linesDirty = true;
        if (events == 0) {
            showLines();
        }
    }

    // Runs where the program's work of the moment is over: when the outermost event ends and
    // before each modal call. What the program gathers (its settings writes) goes out then, also
    // after the end of the program.
    std::function<void()> onSettle;

    // After the end of the program nothing reaches the backend any more.
    void end() { ended = true; }
    bool over() const { return ended; }

private:
    struct Guard {
        explicit Guard(int& n) : count(n) { ++count; }
        ~Guard() { --count; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        int& count;
    };
    struct Outermost {
        explicit Outermost(int& n) : depth(n), saved(n) { depth = 0; }
        ~Outermost() { depth = saved; }
        Outermost(const Outermost&) = delete;
        Outermost& operator=(const Outermost&) = delete;
        int& depth;
        int saved;
    };

    void settle() {
        if (onSettle) {
            onSettle();
        }
    }

    // Lines just as they were last shown cost no repaint.
    void showLines() {
        if (!linesDirty || ended) {
            return;
        }
        linesDirty = false;
        if (shown && *shown == lines) {
            return;
        }
        shown = lines;
        write([this](Backend& b) { b.showLines(lines); });
    }

    int writes = 0;
    int events = 0;
    bool ended = false;
    bool linesDirty = false;
    std::array<LineView, 2> lines;
    std::optional<std::array<LineView, 2>> shown; // as the backend shows them
};

} // namespace dorvinex
