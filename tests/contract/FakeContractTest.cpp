// The contract suite on the in-memory backend.

#include "ContractHost.h"
#include "backends/fake/FakeBackend.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// Plays the user and the screen for the contract cases directly on FakeBackend: actions become
// calls on the fake, and what the user sees is read back from its fields. Waiting advances the
// fake's own clock instead of sleeping. Dialogs and controls are addressed by caption, name and
// index, which come from the layout stored by createDialog, so a dialog has to be made through the
// host before any action names it. Modal answers and drags are prepared first and take effect when
// the backend reaches them. The initialiser at the end registers the cases with a factory for
// these hosts.
class FakeHost final : public ContractHost {
public:
    Backend& backend() override { return fake; }

    std::optional<std::string> cannotShow(Seam) override { return std::nullopt; }

    bool runUntil(const std::function<bool()>& done, int limitMs) override {
        // The condition is tested before the limit, so one that already holds costs no time. The
        // limit is rounded up to whole steps: with 25 the clock advances at 0, 10 and 20, and the
        // failure comes at 30.
        for (int waited = 0; !done(); waited += step) {
            if (waited >= limitMs) {
                return false;
            }
            fake.advance(step);
        }
        return true;
    }

    void closeNextModalWhen(std::function<bool()> done) override {
        fake.holdNextModal(std::move(done));
    }

    // The fake has no loop of its own: time runs until the end is asked.
    bool runProgramLoop(int limitMs) override {
        return runUntil([&] { return fake.ended; }, limitMs);
    }

    int64_t nowMs() override { return fake.now(); }
    void pressClock(MouseButton button) override { fake.pressClock(button); }

    // A press on the frame is the fake's sizing loop, taking the size at each step; one on the
    // body is a press whose move, if the handler starts one, ends at the last step's place.
    void dragOnClock(Point grab, const std::vector<Point>& steps, int stepMs) override {
        Geometry from = fake.geometry;
        Rect region = fake.regions.empty() ? Rect{} : fake.regions.back();
        // The frame counts as shown only when the latest region starts within the frame's breadth
        // of both the left and the upper edge; otherwise even a press near an edge goes to the
        // body.
        bool frameShown = region.left < clockFrame && region.top < clockFrame;
        bool onFrame = grab.x < clockFrame || grab.x >= from.width - clockFrame ||
                       grab.y < clockFrame || grab.y >= from.height - clockFrame;
        Point moved{0, 0};
        if (frameShown && onFrame) {
            fake.dragFrame(frameSizes(grab, steps), stepMs);
            return;
        }
        for (Point by : steps) {
            // Steps are relative to one another: (5,0) and then (5,2) leave moved at (10,2).
            moved = {moved.x + by.x, moved.y + by.y};
        }
        // The target has to be set before the press, because the handler may start the move from
        // within pressClock. Three steps of 20 ms give a move of 60 ms.
        fake.dragNextTo({from.left + moved.x, from.top + moved.y},
                        static_cast<int64_t>(steps.size()) * stepMs);
        fake.pressClock(MouseButton::left);
    }

    void dragOnClockPressingEscape(Point grab, const std::vector<Point>& before,
                                   const std::vector<Point>& after, int stepMs) override {
        std::vector<Point> all = before;
        all.insert(all.end(), after.begin(), after.end());
        // The size of before is the index of the first move after Esc: two moves before and three
        // after give five sizes, with Esc at index 2. There is no body path here, so grab has to
        // lie on the right or lower frame.
        fake.dragFrame(frameSizes(grab, all), stepMs, before.size());
    }

    void hoverOverClock(Point place) override {
        // The pointer is kept in desktop pixels, so the window's origin is added to the place
        // inside it.
        fake.pointer = {fake.geometry.left + place.x, fake.geometry.top + place.y};
    }

    // A box that comes up inside a sizing loop still running takes no click.
    void clickNextBoxWhen(std::function<bool()> done) override {
        fake.holdNextModal([this, done = std::move(done)] {
            if (!done()) {
                return false;
            }
            // Read at the moment done first holds, since the sizing loop may have ended between
            // the box's opening and then. The hold ends either way; only the flag tells the
            // outcomes apart.
            tookTheClick = !fake.sizingNow();
            return true;
        });
    }
    bool boxTookTheClick() override { return tookTheClick; }

    void clickInNextMenu(std::string caption, MouseButton button) override {
        fake.chooseNext({std::move(caption)}, button);
    }

    void focusAnotherProgram() override { fake.focusOtherProgram(); }
    bool anotherProgramFocused() override { return fake.otherProgramFocused(); }

    void pressKey(DialogId dialog, int control, Key key) override {
        // The fake knows a control by name and index, not by its place in the layout. A control
        // outside the layout throws here, -1 included, as it turns into a huge size_t.
        const ControlLayout& c = layoutOf(dialog).controls.at(static_cast<size_t>(control));
        switch (key) {
        case Key::enter:
            fake.pressEnter(caption(dialog), c.name, c.index);
            break;
        case Key::escape:
            fake.pressEscape(caption(dialog));
            break;
        }
    }
    void typeText(DialogId dialog, int control, std::string_view text) override {
        const ControlLayout& c = layoutOf(dialog).controls.at(static_cast<size_t>(control));
        fake.typeKeys(caption(dialog), c.name, c.index, text);
    }
    // A user's click or key reaches only a window that takes input, as on a real desktop.
    void click(DialogId dialog, int control) override {
        const ControlLayout& c = layoutOf(dialog).controls.at(static_cast<size_t>(control));
        if (fake.reachable(caption(dialog))) {
            fake.click(caption(dialog), c.name, c.index);
        }
    }
    void pick(DialogId dialog, int control, int item) override {
        const ControlLayout& c = layoutOf(dialog).controls.at(static_cast<size_t>(control));
        // The fake picks by text, so the item number is first turned into the entry it shows; a
        // number past the end throws.
        fake.pick(caption(dialog), c.name, c.index,
                  listEntries(dialog, control).at(static_cast<size_t>(item)));
    }
    // The fake's windows are shown or hidden, never minimised: a minimise leaves them as they
    // are, which is what the contract asks of every backend.
    void minimiseClock() override {}
    void minimiseDialog(DialogId) override {}

    // The focus arriving is no event at the interface: a real control reports nothing for it.
    void focusControl(DialogId dialog, int) override { EXPECT_TRUE(dialogShown(dialog)); }
    void pressCloseBox(DialogId dialog) override {
        if (fake.reachable(caption(dialog))) {
            fake.pressClose(caption(dialog));
        }
    }

    void strike(Keystroke key) override {
        switch (key) {
        case Keystroke::tab:
            return fake.strike(FakeKey::tab);
        case Keystroke::shiftTab:
            return fake.strike(FakeKey::shiftTab);
        case Keystroke::ctrlTab:
            return fake.strike(FakeKey::ctrlTab);
        case Keystroke::space:
            return fake.strike(FakeKey::space);
        case Keystroke::up:
            return fake.strike(FakeKey::up);
        case Keystroke::down:
            return fake.strike(FakeKey::down);
        case Keystroke::enter:
            return fake.strike(FakeKey::enter);
        case Keystroke::escape:
            return fake.strike(FakeKey::escape);
        }
    }
    int keyboardControl(DialogId dialog) override {
        const FakeDialog* d = fake.dialog(caption(dialog));
        // A dialog keeps its focusedControl while another window has the keyboard, so it counts
        // only when this dialog is the focused window.
        return d != nullptr && fake.focusedWindow() == d->id ? d->focusedControl : -1;
    }

    bool dialogShown(DialogId dialog) override {
        const FakeDialog* d = fake.dialog(caption(dialog));
        return d != nullptr && d->visible;
    }
    bool clockOnScreen() override { return fake.visible; }
    bool dialogOnScreen(DialogId dialog) override { return dialogShown(dialog); }
    std::string controlText(DialogId dialog, int control) override {
        // Texts, lists, selections and checks are all looked up with the control's index in the
        // layout.
        return shown(dialog).texts.at(static_cast<size_t>(control));
    }
    std::vector<std::string> listEntries(DialogId dialog, int control) override {
        return shown(dialog).lists.at(static_cast<size_t>(control));
    }
    int listSelection(DialogId dialog, int control) override {
        return shown(dialog).selections.at(static_cast<size_t>(control));
    }

    int16_t checkShown(DialogId dialog, int control) override {
        return shown(dialog).checks.at(static_cast<size_t>(control));
    }
    std::string clipboardText() override { return fake.clipboard; }
    Rect clockShape() override { return fake.regions.empty() ? Rect{} : fake.regions.back(); }

private:
    // The sizes a drag of the sizing frame from grab gives, one a step.
    std::vector<std::pair<int32_t, int32_t>> frameSizes(Point grab,
                                                        const std::vector<Point>& steps) {
        // Sizes are all reckoned from the geometry at the press, not from the size before. For 200
        // by 100 grabbed on the right edge only, steps (10,5) and (10,5) give 210 by 100 and 220
        // by 100.
        Geometry from = fake.geometry;
        EXPECT_TRUE(grab.x >= from.width - clockFrame || grab.y >= from.height - clockFrame)
            << "the fake sizes by the right and the lower edge";
        std::vector<std::pair<int32_t, int32_t>> sizes;
        Point moved{0, 0};
        for (Point by : steps) {
            moved = {moved.x + by.x, moved.y + by.y};
            sizes.emplace_back(
                grab.x >= from.width - clockFrame ? from.width + moved.x : from.width,
                grab.y >= from.height - clockFrame ? from.height + moved.y : from.height);
        }
        return sizes;
    }

    static constexpr int step = 10;
    bool tookTheClick = false;

    std::string_view caption(DialogId dialog) const { return layoutOf(dialog).caption; }
    const FakeDialog& shown(DialogId dialog) const {
        // Static, so that the returned reference stays valid after a failed lookup, which the
        // expectation has by then reported.
        static const FakeDialog none;
        const FakeDialog* d = fake.dialog(caption(dialog));
        EXPECT_NE(d, nullptr) << "a dialog in being";
        return d != nullptr ? *d : none;
    }

    FakeBackend fake;
};

// The constant exists for its initialiser, which runs during static initialisation and so
// registers the cases before RUN_ALL_TESTS looks for them.
const bool registered = [] {
    registerContractCases([] { return std::make_unique<FakeHost>(); });
    return true;
}();

} // namespace
} // namespace dorvinex
