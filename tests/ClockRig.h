#pragma once

#include "TempFolder.h"
#include "backends/fake/FakeBackend.h"
#include "clock/Clock.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dorvinex {

// The clock over the fake backend with its settings file in a temporary folder.
struct ClockRig {
    test::TempFolder folder;
    FakeBackend fake;
    // Declared last, so it is destroyed before the backend it was given and the folder of its
    // file.
    std::unique_ptr<Clock> clock;

    // Whatever a real host would not have taken fails the test that did it.
    ~ClockRig() {
        for (const std::string& v : fake.violations) {
            ADD_FAILURE() << "host contract broken: " << v;
        }
    }

    std::filesystem::path file() const { return folder / "dorvinex.ini"; }
    Settings settings() const { return Settings(file()); }

    // Replaces the whole file. The stream is a temporary, so the file is closed when the statement
    // ends.
    void writeFile(const std::string& content) const {
        std::ofstream(file(), std::ios::binary) << content;
    }
    std::string fileText() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    int32_t rini(const char* section, const char* key) const {
        // The default marks a missing key, so a test can tell it from a stored 0.
        return settings().rini(section, key, -99999);
    }
    std::string rinis(const char* section, const char* key) const {
        return settings().rinis(section, key, "<none>");
    }

    void start() { clock = std::make_unique<Clock>(fake, settings()); }
    // One tick is 100 ms: tick(10) is a second and tick(600) a minute.
    void tick(int count = 1) { fake.advance(100 * int64_t{count}); }

    // Chooses a context-menu entry through the notification-area icon's right press.
    void choose(std::vector<std::string> path) {
        // The choice is queued first, as the press is what opens the menu.
        fake.chooseNext(std::move(path));
        fake.pressTray(MouseButton::right);
    }

    // The dialog with this caption; a test that names one not in being fails, and reads an
    // empty dialog instead.
    const FakeDialog& dialog(const char* caption) const {
        static const FakeDialog none;
        const FakeDialog* d = fake.dialog(caption);
        EXPECT_NE(d, nullptr) << caption << " is not in being";
        return d != nullptr ? *d : none;
    }
    // Opens the dialog through its menu entry, as the user does, and gives what it then shows;
    // the host has no window for a dialog before its first show.
    const FakeDialog& open(const char* caption) {
        choose({std::string(caption) + " ..."});
        return dialog(caption);
    }
    bool shows(const char* caption) const {
        const FakeDialog* d = fake.dialog(caption);
        return d && d->visible;
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const MessageRecord& m : fake.messages) {
            texts.push_back(m.text);
        }
        return texts;
    }
};

} // namespace dorvinex
