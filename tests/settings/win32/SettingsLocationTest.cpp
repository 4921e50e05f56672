/*
 * Tests where dorvinex.ini is placed, beside the program or in the user's folder, and the checks
 * that tell whether a folder or file can be written. The choice takes writability as a flag, so a
 * test picks either branch without making a folder unwritable. Each test works on real files in
 * its own TempFolder.
 */
#include "settings/win32/SettingsLocation.h"

#include "../../TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace dorvinex {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

void write(const fs::path& file, const std::string& text) {
    // Binary mode keeps "\r\n" as given, and the temporary stream closes at the end of the
    // statement, so the text can be read back at once.
    std::ofstream(file, std::ios::binary) << text;
}
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SettingsLocation, AWritableProgramFolderHoldsTheFile) {
    TempFolder temp;
    fs::create_directory(temp / "program");
    EXPECT_TRUE(folderWritable(temp / "program"));
    EXPECT_TRUE(fs::is_empty(temp / "program")); // the check leaves nothing behind
    EXPECT_EQ(settingsFileFor(temp / "program", temp / "user", true),
              temp / "program" / "dorvinex.ini");
    // Choosing the program's folder must not create the user's folder as a side effect.
    EXPECT_FALSE(fs::exists(temp / "user"));
    EXPECT_FALSE(folderWritable(temp / "missing"));
}

TEST(SettingsLocation, AFileIsWritableUnlessMissingOrMarkedReadOnly) {
    TempFolder temp;
    write(temp / "dorvinex.ini", "[wx]\r\nwx=1\r\n");
    EXPECT_TRUE(fileWritable(temp / "dorvinex.ini"));
    EXPECT_FALSE(fileWritable(temp / "missing.ini"));
    EXPECT_FALSE(fileWritable(temp.path()));
    // On Windows, taking the write permission away sets the file's read-only attribute.
    fs::permissions(temp / "dorvinex.ini", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(fileWritable(temp / "dorvinex.ini"));
}

TEST(SettingsLocation, AnUnwritableProgramFolderSendsTheFileToTheUsersFolderSeededOnce) {
    TempFolder temp;
    fs::create_directory(temp / "program");
    write(temp / "program" / "dorvinex.ini", "[wx]\r\nwx=300\r\n");

    // Neither "user" nor "user/dorvinex" exists yet, so the call has to create both levels before
    // it can copy the file.
    fs::path own = settingsFileFor(temp / "program", temp / "user" / "dorvinex", false);
    EXPECT_EQ(own, temp / "user" / "dorvinex" / "dorvinex.ini");
    EXPECT_EQ(read(own), "[wx]\r\nwx=300\r\n");

    // The user's own file is kept from then on, whatever lies beside the program.
    write(own, "[wx]\r\nwx=10\r\n");
    write(temp / "program" / "dorvinex.ini", "[wx]\r\nwx=999\r\n");
    EXPECT_EQ(settingsFileFor(temp / "program", temp / "user" / "dorvinex", false), own);
    // A value of 999 here would mean the second call had copied over the user's 10.
    EXPECT_EQ(read(own), "[wx]\r\nwx=10\r\n");

    // No file beside the program: the user's folder starts empty.
    fs::create_directory(temp / "bare");
    EXPECT_EQ(settingsFileFor(temp / "bare", temp / "other", false),
              temp / "other" / "dorvinex.ini");
    EXPECT_FALSE(fs::exists(temp / "other" / "dorvinex.ini"));
}

} // namespace
} // namespace dorvinex
