// The contract suite on the in-memory backend.

#include "ContractHost.h"
#include "backends/fake/FakeBackend.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

class FakeHost final : public ContractHost {
public:
    Backend& backend() override { return fake; }

    std::optional<std::string> cannotShow(Seam) override { return std::nullopt; }

    bool runUntil(const std::function<bool()>& done, int limitMs) override {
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

    void dragFrame(const std::vector<std::pair<int32_t, int32_t>>& sizes, int stepMs) override {
        fake.dragFrame(sizes, stepMs);
    }

    void clickInNextMenu(std::string caption, MouseButton button) override {
        fake.chooseNext({std::move(caption)}, button);
    }

    void focusAnotherProgram() override { fake.focusOtherProgram(); }
    bool anotherProgramFocused() override { return fake.otherProgramFocused(); }

    void pressKey(DialogId dialog, int control, Key key) override {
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
        fake.pick(caption(dialog), c.name, c.index,
                  listEntries(dialog, control).at(static_cast<size_t>(item)));
    }
    // The focus arriving is no event at the interface: a real control reports nothing for it.
    void focusControl(DialogId dialog, int) override { EXPECT_TRUE(dialogShown(dialog)); }
    void pressCloseBox(DialogId dialog) override {
        if (fake.reachable(caption(dialog))) {
            fake.pressClose(caption(dialog));
        }
    }

    bool dialogShown(DialogId dialog) override {
        const FakeDialog* d = fake.dialog(caption(dialog));
        return d != nullptr && d->visible;
    }
    std::string controlText(DialogId dialog, int control) override {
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
    static constexpr int step = 10;

    std::string_view caption(DialogId dialog) const { return layoutOf(dialog).caption; }
    const FakeDialog& shown(DialogId dialog) const {
        static const FakeDialog none;
        const FakeDialog* d = fake.dialog(caption(dialog));
        EXPECT_NE(d, nullptr) << "a dialog in being";
        return d != nullptr ? *d : none;
    }

    FakeBackend fake;
};

const bool registered = [] {
    registerContractCases([] { return std::make_unique<FakeHost>(); });
    return true;
}();

} // namespace
} // namespace dorvinex
