/*
 * Checks how the settings file's path is built from a program folder, from the XDG and home
 * folders, and from UTF-8 text. The folders are passed in as strings, so the results do not depend
 * on the environment of the test run.
 */
#include "settings/SettingsPath.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

// "C:\" already ends in a backslash and gets no second one; the other folders get one.
TEST(SettingsPath, ProgramFolderGetsOneBackslashBeforeTheFileName) {
    struct Case {
        const char* folder;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\", "C:\\dorvinex.ini"},
        {"C:\\Tools", "C:\\Tools\\dorvinex.ini"},
        {"D:\\Uhr\\\xC3\x9C", "D:\\Uhr\\\xC3\x9C\\dorvinex.ini"},
        {"\\\\server\\share", "\\\\server\\share\\dorvinex.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsPathInProgramFolder(c.folder), c.path) << c.folder;
    }
}

// An absolute XDG folder wins, even without a home. A null, empty or relative one falls back to
// .config under home, and with neither the path is empty.
TEST(SettingsPath, XdgConfigHomeThenHome) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/dorvinex/dorvinex.ini"},
        {"", "/home/u", "/home/u/.config/dorvinex/dorvinex.ini"},
        {nullptr, "/home/u", "/home/u/.config/dorvinex/dorvinex.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/dorvinex/dorvinex.ini"},
        {"/cfg", nullptr, "/cfg/dorvinex/dorvinex.ini"},
        {nullptr, nullptr, {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        // The generic form has forward slashes on every platform, so one table serves all.
        EXPECT_EQ(xdgSettingsPath(c.xdgConfigHome, c.home).generic_string(),
                  c.path.generic_string())
            << (c.xdgConfigHome ? c.xdgConfigHome : "null") << " " << (c.home ? c.home : "null");
    }
}

TEST(SettingsPath, PathFromUtf8KeepsNonAsciiNames) {
    const std::string name = "Zei\xC3\x9F-\xE6\x99\x82\xE8\xA8\x88";
    std::filesystem::path path = pathFromUtf8(name);
    EXPECT_TRUE(path.u8string() == u8"Zeiß-時計");
    EXPECT_TRUE(path.native() == std::filesystem::path(u8"Zeiß-時計").native());
    // These bytes are not valid UTF-8; they must not raise an exception, whatever path results.
    EXPECT_NO_THROW(pathFromUtf8("\xFF\xFE"));
}

} // namespace
} // namespace dorvinex
