#include "CommandLine.h"

#include <cstdio>
#include <string_view>

namespace dorvinex {

namespace {

void printUsage(std::FILE* to, const std::filesystem::path& settings) {
    std::fprintf(to,
                 "usage: dorvinex [-h | --help | -v | --version]\n"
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
    bool help = first == "-h" || first == "--help";
    bool version = first == "-v" || first == "--version";
    if (argc == 2 && help) {
        printUsage(stdout, settings);
        return 0;
    }
    if (argc == 2 && version) {
        std::printf("dorvinex %s\n", DORVINEX_VERSION);
        return 0;
    }
    // Named before the usage: the first argument it cannot take, unknown or one too many.
    if (help || version) {
        std::fprintf(stderr, "dorvinex: %s takes no further argument: %s\n", argv[1], argv[2]);
    } else {
        std::fprintf(stderr, "dorvinex: unknown option: %s\n", argv[1]);
    }
    printUsage(stderr, settings);
    return 2;
}

} // namespace dorvinex
