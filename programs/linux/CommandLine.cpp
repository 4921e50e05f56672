#include "CommandLine.h"

#include <cstdio>
#include <string_view>

namespace dorvinex {

namespace {

void printUsage(std::FILE* to, const std::filesystem::path& settings) {
    std::fprintf(to,
                 "usage: dorvinex [--help | --version]\n"
                 "\n"
                 "An always-on-top desktop clock for X11 that hides while the mouse pointer is\n"
                 "over it; hold Ctrl to reach it. Its tray icon shows or hides it, and its menu\n"
                 "(Ctrl and the right button, or the tray icon's right button) holds the\n"
                 "settings. Started again while it runs, it brings the running clock into view.\n"
                 "\n"
                 "Settings: %s\n"
                 "\n"
                 "To start it at login, copy its desktop entry into the autostart folder:\n"
                 "  mkdir -p ~/.config/autostart\n"
                 "  cp /usr/share/applications/dorvinex.desktop ~/.config/autostart/\n"
                 "(from ~/.local/share/applications instead for an install in your home).\n",
                 settings.empty() ? "none (neither XDG_CONFIG_HOME nor HOME is set)"
                                  : settings.c_str());
}

} // namespace

std::optional<int> answerArguments(int argc, char** argv, const std::filesystem::path& settings) {
    if (argc <= 1) {
        return std::nullopt;
    }
    std::string_view first = argv[1];
    if (argc == 2 && first == "--help") {
        printUsage(stdout, settings);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::printf("dorvinex %s\n", DORVINEX_VERSION);
        return 0;
    }
    printUsage(stderr, settings);
    return 2;
}

} // namespace dorvinex
