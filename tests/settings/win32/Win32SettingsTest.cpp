#include "../TestFiles.h"
#include "settings/Settings.h"
#include "settings/SettingsPath.h"
#include "settings/WriteLock.h"
#include "settings/win32/AnsiCodec.h"
#include "settings/win32/ProgramSettings.h"
#include "settings/win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace dorvinex {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// "Zeiß-時計" in UTF-8 and as the API's UTF-16.
const std::string nonAsciiName = "Zei\xC3\x9F-\xE6\x99\x82\xE8\xA8\x88";
const std::wstring nonAsciiWide = L"Zei\u00DF-\u6642\u8A08";

TEST(Win32Settings, TheFileIsInTheAnsiCodePageWithCrlf) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "expectations written for code page 1252, this system uses " << GetACP();
    }
    TextCodec codec = ansiCodePageCodec();
    EXPECT_EQ(codec.toFile("Zei\xC3\x9F \xE2\x82\xAC"), "Zei\xDF \x80");
    EXPECT_EQ(codec.fromFile("Zei\xDF \x80"), "Zei\xC3\x9F \xE2\x82\xAC");
    EXPECT_EQ(codec.toFile("\xE6\x97\xA5"), "?"); // not in the code page

    TempFolder temp;
    // A file as an earlier version wrote it: ANSI text, read back as UTF-8.
    writeBytes(temp / "dorvinex.ini", "[font]\r\nup=Arial \xD6\r\n");
    Settings settings(temp / "dorvinex.ini", codec);
    EXPECT_EQ(settings.rinis("font", "up", ""), "Arial \xC3\x96");
    settings.wini("font", "down ", "Zei\xC3\x9F");
    settings.wini("text", "up ", "\xC3\xA4\nh:mm");
    EXPECT_EQ(readBytes(settings.path()),
              "[font]\r\nup=Arial \xD6\r\ndown=Zei\xDF\r\n[text]\r\nup=\x10\xE4\\nh:mm\r\n");
    EXPECT_EQ(settings.rinis("font", "down", ""), "Zei\xC3\x9F");
    EXPECT_EQ(settings.rinis("text", "up", ""), "\xC3\xA4\nh:mm");

    TempFolder fresh;
    Settings(fresh / "dorvinex.ini", codec).wini("sx", "sx", "126");
    EXPECT_EQ(readBytes(fresh / "dorvinex.ini"), "[sx]\r\nsx=126\r\n");
}

// Opening Font Setting writes both font names; the default upper one has characters that a
// Western code page lacks (and one it would write as its nearest letter).
TEST(Win32Settings, ACharacterTheCodePageLacksTurnsTheFileIntoUtf8) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "expectations written for code page 1252, this system uses " << GetACP();
    }
    const std::string bom = "\xEF\xBB\xBF";
    const std::string lacking[] = {
        "ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", // ms pゴシック
        "Ari\xC4\x81l",                                         // "ā", best fit "a"
    };
    for (const std::string& name : lacking) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[font]\r\nup=Arial \xD6\r\n[text]\r\nup=yy\xB7mm\r\n");
        Settings settings(file, ansiCodePageCodec());
        settings.wini("font", "up ", name);
        settings.wini("font", "down ", "times new roman");
        EXPECT_EQ(readBytes(file), bom + "[font]\r\nup=" + name +
                                       "\r\ndown=times new roman\r\n[text]\r\nup=yy\xC2\xB7mm\r\n");
        EXPECT_EQ(settings.rinis("font", "up", ""), name);
        EXPECT_EQ(settings.rinis("text", "up", ""), "yy\xC2\xB7mm");
    }
}

TEST(Win32Settings, AFolderWithANonAsciiNameIsTheFolderTheFileGoesTo) {
    TempFolder temp;
    fs::path folder = temp.path() / nonAsciiWide;
    fs::create_directory(folder);
    // The way programSettings builds the path: UTF-8 folder text, then a path from UTF-8.
    std::string folderText = wideToUtf8(folder.wstring());
    Settings settings(pathFromUtf8(settingsPathInProgramFolder(folderText)), ansiCodePageCodec());
    settings.wini("wx", "wx", "-120");
    std::wstring file = temp.path().wstring() + L"\\" + nonAsciiWide + L"\\dorvinex.ini";
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(settings.rini("wx", "wx", 50), -120);
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{nonAsciiName});
}

TEST(Win32Settings, AReadOnlyFileIsLeftAsItIs) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\r\nk=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    Settings settings(file, ansiCodePageCodec());
    settings.wini("a", "k", "2");
    settings.wini("b", "k", "3");
    EXPECT_EQ(settings.rini("a", "k", 0), 1);
    EXPECT_EQ(readBytes(file), "[a]\r\nk=1\r\n");
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"dorvinex.ini"});
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32Settings, TheProgramsFileLiesBesideTheExecutable) {
    std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(pathFromUtf8(folder) / "win32_settings_tests.exe"));
    fs::path file = programSettings().path();
    EXPECT_EQ(file.filename(), "dorvinex.ini");
    EXPECT_TRUE(fs::equivalent(file.parent_path(), pathFromUtf8(folder)));
}

// A started helper, waiting for its event before it starts writing.
class Writer {
public:
    Writer(const std::wstring& exe, const std::wstring& folder,
           const std::wstring& arguments = {}) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        go = CreateEventW(&inherited, TRUE, FALSE, nullptr);
        std::wstring commandLine = L"\"" + exe + L"\" " +
                                   std::to_wstring(reinterpret_cast<std::uintptr_t>(go)) + L" " +
                                   arguments;
        // WORKAROUND: Wine 8.0: on a heavily loaded machine its CreateProcessW now and then fails
        // while it waits for the new process to come up; a later attempt succeeds.
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION info{};
            started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, folder.c_str(), &startup, &info);
            if (started) {
                process = info.hProcess;
                CloseHandle(info.hThread);
            } else {
                lastError = GetLastError();
            }
        }
    }
    ~Writer() {
        if (started) {
            TerminateProcess(process, 9);
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
        }
        CloseHandle(go);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started = false;
    DWORD lastError = 0; // of the last failed start
    void start() const { SetEvent(go); }
    HANDLE handle() const { return process; }
    // The exit code once the helper has ended by itself (within a minute).
    DWORD exitCode() const {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process, 60000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process, &code);
        }
        return code;
    }

private:
    HANDLE go = nullptr;
    HANDLE process = nullptr;
};

std::wstring writerExe() {
    return utf8ToWide(executableFolder()) + L"\\settings_writer.exe";
}

// The helper rewrites the file without pause and is terminated at random moments, while it
// holds the write lock too; each time the file must be exactly the old or the new one, with at
// most the terminated write's temporary file beside it, which the next write removes. Helpers
// start a few ahead, because a Wine process takes about 0.1 s to start.
TEST(Win32Settings, AWriterTerminatedAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    const std::string oldFile = test::killTestFile("old");
    const std::string newFile = test::killTestFile("new");
    writeBytes(file, oldFile);
    const std::wstring exe = writerExe();
    const std::wstring folder = temp.path().wstring();

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::mt19937 random(20240601);
    std::uniform_int_distribution<long long> delayMicroseconds(0, 3000);
    constexpr int kills = 300;
    constexpr int ahead = 8;
    std::deque<std::unique_ptr<Writer>> writers;
    test::KillCounts counts;
    for (int i = 0; i < kills; ++i) {
        while (writers.size() < ahead) {
            writers.push_back(std::make_unique<Writer>(exe, folder));
            ASSERT_TRUE(writers.back()->started) << "error " << writers.back()->lastError;
        }
        std::string before = readBytes(file);
        writers.front()->start();
        // Let the helper get going (its first change), then terminate it a moment later.
        for (int polls = 0; readBytes(file) == before && polls < 100000; ++polls) {
            Sleep(0);
        }
        LARGE_INTEGER start, now;
        QueryPerformanceCounter(&start);
        long long wait = delayMicroseconds(random) * frequency.QuadPart / 1000000;
        do {
            QueryPerformanceCounter(&now);
        } while (now.QuadPart - start.QuadPart < wait);
        writers.pop_front();

        ASSERT_TRUE(survivedKill(temp, oldFile, newFile, counts)) << "kill " << i;
    }
    writers.clear();
    test::expectALaterWriteLeavesNoTemporaryFile(Settings(file, ansiCodePageCodec()), temp, kills,
                                                 counts);
}

// Two helper processes write different keys of one file at the same moment, every write a key
// of its own. Every write must be in the file once both are done.
TEST(Win32Settings, TwoWritersAtOnceLoseNoWrite) {
    constexpr int trials = 5;
    constexpr int writesEach = 30;
    const std::vector<std::string> names{"first", "second"};
    test::LostWrites lost;
    for (int trial = 0; trial < trials; ++trial) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, test::killTestFile("start"));
        std::vector<std::unique_ptr<Writer>> writers;
        for (const std::string& name : names) {
            writers.push_back(
                std::make_unique<Writer>(writerExe(), temp.path().wstring(),
                                         utf8ToWide(name) + L" " + std::to_wstring(writesEach)));
            ASSERT_TRUE(writers.back()->started) << "error " << writers.back()->lastError;
        }
        for (const auto& writer : writers) {
            writer->start();
        }
        for (const auto& writer : writers) {
            ASSERT_EQ(writer->exitCode(), 0u);
        }
        lost.count(Settings(file, ansiCodePageCodec()), names, writesEach);
    }
    std::printf("%d trials of 2 x %d writes: %d writes lost, in %d trials\n", trials, writesEach,
                lost.writes, lost.trials);
    EXPECT_EQ(lost.writes, 0);
}

// A reader (another clock starting up, say) holds the file open now and then while a helper
// writes; every write must still land.
TEST(Win32Settings, AReaderNeverMakesAWriteFail) {
    constexpr int writes = 60;
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, test::killTestFile("start"));
    Writer writer(writerExe(), temp.path().wstring(), L"key " + std::to_wstring(writes));
    ASSERT_TRUE(writer.started) << "error " << writer.lastError;
    writer.start();
    Settings reader(file, ansiCodePageCodec());
    while (WaitForSingleObject(writer.handle(), 0) == WAIT_TIMEOUT) {
        reader.rini("w", "key0", -1);
    }
    ASSERT_EQ(writer.exitCode(), 0u);
    int lost = 0;
    for (int i = 0; i < writes; ++i) {
        lost += reader.rini("w", "key" + std::to_string(i), -1) != i ? 1 : 0;
    }
    EXPECT_EQ(lost, 0);
}

// How long a number of writes takes with no lock kept, the yardstick of the wait below.
std::chrono::steady_clock::duration timeOfWrites(int writes) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\r\nk=1\r\n");
    Settings settings(file, ansiCodePageCodec());
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i) {
        settings.wini("w", "k" + std::to_string(i), std::to_string(i));
    }
    return std::chrono::steady_clock::now() - start;
}

// Another process keeps the write lock and never lets go: the clock's writes are held up half a
// second at most in all, however many come at once, and still land.
TEST(Win32Settings, ALockKeptByAnotherProcessHoldsUpWritesHalfASecondInAll) {
    struct Case {
        const char* name;
        int writes;
    };
    const Case cases[] = {{"one write", 1}, {"a dialog's OK", 12}};
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\r\nk=1\r\n");
        Writer holder(writerExe(), temp.path().wstring(), L"hold");
        ASSERT_TRUE(holder.started) << "error " << holder.lastError;
        holder.start();
        auto waited = std::chrono::steady_clock::now();
        while (WriteLock(file, std::chrono::milliseconds(0)).held()) {
            ASSERT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(20))
                << "the helper never took the lock";
            Sleep(1);
        }
        Settings settings(file, ansiCodePageCodec());
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.writes; ++i) {
            settings.wini("w", "k" + std::to_string(i), std::to_string(i));
        }
        auto took = std::chrono::steady_clock::now() - start;
        auto free = timeOfWrites(c.writes);
        // Half a second of waiting beyond what the same writes take with no lock kept (a
        // holder waited for at every write would add seconds).
        EXPECT_LT(took - free, std::chrono::milliseconds(1200)) << c.name;
        for (int i = 0; i < c.writes; ++i) {
            EXPECT_EQ(settings.rini("w", "k" + std::to_string(i), -1), i) << c.name;
        }
    }
}

// A file that has settled is read, then changed with its old size and modification time: the
// change time, which no program sets back, shows the change.
TEST(Win32Settings, AChangeThatPutsTheOldTimeBackShowsAtTheNextRead) {
    struct Case {
        const char* name;
        bool madeAgain; // deleted and made anew rather than rewritten in place
    };
    const Case cases[] = {{"rewritten in place", false}, {"made again", true}};
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<fs::file_time_type> times;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        folders.push_back(std::make_unique<TempFolder>());
        fs::path file = *folders.back() / "dorvinex.ini";
        writeBytes(file, "[a]\r\nk=1\r\n");
        times.push_back(fs::last_write_time(file) - std::chrono::hours(1));
        fs::last_write_time(file, times.back());
    }
    // No program can set a change time back, so the files have to age.
    Sleep(2100);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fs::path file = *folders[i] / "dorvinex.ini";
        Settings settings(file, ansiCodePageCodec());
        EXPECT_EQ(settings.rini("a", "k", -1), 1) << c.name;
        if (c.madeAgain) {
            fs::remove(file);
        }
        writeBytes(file, "[a]\r\nk=2\r\n");
        fs::last_write_time(file, times[i]);
        EXPECT_EQ(settings.rini("a", "k", -1), 2) << c.name;
    }
}

// Whether another process holds the file open without sharing its deletion.
bool heldAgainstReplacing(const fs::path& file) {
    HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    return handle == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION;
}

// Polls for up to 20 s until the file holds bytes.
bool comesToHold(const fs::path& file, const std::string& bytes) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readBytes(file) != bytes && std::chrono::steady_clock::now() < end) {
        Sleep(20);
    }
    return readBytes(file) == bytes;
}

// A virus scanner or a sync client holds the file open without sharing its deletion, so that it
// cannot be replaced: the writes wait, in order, reads see them meanwhile, and they land once
// the file is let go, a moment later or after the background tries gave up, with the next write.
TEST(Win32Settings, WritesToAFileHeldOpenAgainstReplacingLandOnceItIsLetGo) {
    struct Case {
        const char* name;
        int heldMs; // how long the file stays held after the writes
        bool writeAfter;
    };
    const Case cases[] = {{"let go a moment later", 1500, false},
                          {"let go after the tries gave up", 9000, true}};
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\r\nk=1\r\n");
        auto holder = std::make_unique<Writer>(writerExe(), temp.path().wstring(), L"open");
        ASSERT_TRUE(holder->started) << "error " << holder->lastError;
        holder->start();
        auto waited = std::chrono::steady_clock::now();
        while (!heldAgainstReplacing(file)) {
            ASSERT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(20))
                << "the helper never opened the file";
            Sleep(1);
        }
        Settings settings(file, ansiCodePageCodec());
        settings.wini("a", "k", "2");
        settings.wini("b", "k", "3");
        settings.wini("a", "k", "4");
        EXPECT_EQ(readBytes(file), "[a]\r\nk=1\r\n") << c.name;
        EXPECT_EQ(settings.rini("a", "k", 0), 4) << c.name;
        EXPECT_EQ(settings.rinis("b", "k", ""), "3") << c.name;
        Sleep(c.heldMs);
        EXPECT_EQ(settings.rini("a", "k", 0), 4) << c.name;
        holder.reset();
        std::string landed = "[a]\r\nk=4\r\n[b]\r\nk=3\r\n";
        if (c.writeAfter) {
            settings.wini("c", "k", "5");
            landed += "[c]\r\nk=5\r\n";
        }
        EXPECT_TRUE(comesToHold(file, landed)) << c.name << ": " << readBytes(file);
        EXPECT_EQ(namesIn(temp.path()),
                  (std::vector<std::string>{"dorvinex.ini", "dorvinex.ini.lock"}))
            << c.name;
    }
}

// What the user or the system marked the file with stays, as ReplaceFile keeps it.
TEST(Win32Settings, AWriteKeepsTheFilesAttributes) {
    // Wine keeps these two (not "not content indexed", which Windows keeps too).
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    constexpr DWORD shown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
    for (DWORD attributes : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\r\nk=1\r\n");
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
        ASSERT_EQ(GetFileAttributesW(file.c_str()) & shown, attributes)
            << "this file system keeps no attributes";
        Settings(file, ansiCodePageCodec()).wini("a", "k", "2");
        EXPECT_EQ(readBytes(file), "[a]\r\nk=2\r\n") << attributes;
        EXPECT_EQ(GetFileAttributesW(file.c_str()) & shown, attributes) << attributes;
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

} // namespace
} // namespace dorvinex
