// The Linux program: the clock over the Qt 6 backend, on X11. A start that finds a clock
// running on its display brings that one into view and ends.

#include "CommandLine.h"
#include "backends/qt/QtBackend.h"
#include "clock/Clock.h"
#include "settings/Settings.h"
#include "settings/SettingsPath.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

int main(int argc, char** argv) {
    std::filesystem::path settings =
        dorvinex::xdgSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (std::optional<int> status = dorvinex::answerArguments(argc, argv, settings)) {
        return *status;
    }
    // The clock needs the global pointer and stacking above every other window, which only
    // X11 gives; under a Wayland session it runs through XWayland.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("dorvinex: there is no X display to show the clock on (DISPLAY is not set).\n",
                   stderr);
        return 1;
    }
    // Made first, so that it goes last: as it goes, after the clock and the backend, Qt hands
    // a time stamp on the clipboard to a running clipboard manager, outside any handler.
    QApplication application(argc, argv);
    dorvinex::qt::QtBackend backend;
    if (!backend.claimDisplay()) {
        return 0;
    }
    dorvinex::Clock clock(backend, dorvinex::Settings(settings));
    return backend.run();
}
