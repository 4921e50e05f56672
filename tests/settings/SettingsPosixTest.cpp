#include "TestFiles.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dorvinex {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

constexpr int cannotDropPrivileges = 250;

// Runs action in a child process as a user without privileges (nobody, when the tests run as
// root, so that permissions apply) and gives its exit status.
int inUnprivilegedChild(const std::function<int()>& action) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(cannotDropPrivileges);
        }
        _exit(action());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SettingsPosix, PermissionsThatForbidAWriteLeaveTheFileAsItWas) {
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
        int read; // rini("a", "k", 7) in the child
    };
    // Every mode is given to owner, group and others alike.
    const Case cases[] = {
        {"read-only folder", fs::perms(0555), fs::perms(0666), 3},
        {"read-only file", fs::perms(0777), fs::perms(0444), 3},
        {"unreadable file", fs::perms(0777), fs::perms(0222), 7},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string bytes = "[a]\nk=3\n; keep\n";
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, bytes);
        fs::permissions(file, c.file);
        fs::permissions(temp.path(), c.folder);
        int read = inUnprivilegedChild([&] {
            Settings settings(file);
            settings.wini("a", "k", "4");
            settings.wini("b", "k", "5");
            return settings.rini("a", "k", 7);
        });
        if (read == cannotDropPrivileges) {
            GTEST_SKIP() << "cannot run a child without privileges";
        }
        fs::permissions(temp.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(read, c.read) << c.name;
        fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(readBytes(file), bytes) << c.name;
        EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"dorvinex.ini"}) << c.name;
    }
}

TEST(SettingsPosix, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    const std::string bytes = "[a]\nk=3\n" + std::string(8192, ';') + "\n";
    writeBytes(file, bytes);
    pid_t child = fork();
    if (child == 0) {
        // Files may grow to 1000 bytes only: the new file's write fails as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        Settings(file).wini("a", "k", "4");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"dorvinex.ini"});
}

TEST(SettingsPosix, AWriteKeepsTheFilesPermissionsAndFollowsASymbolicLink) {
    TempFolder temp;
    fs::path real = temp / "real.ini";
    fs::path link = temp / "dorvinex.ini";
    writeBytes(real, "[a]\nk=1\n");
    fs::permissions(real, fs::perms(0600));
    fs::create_symlink(real, link);
    Settings settings(link);
    settings.wini("a", "k", "2");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[a]\nk=2\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(settings.rini("a", "k", 0), 2);
}

// A child rewrites the file without pause, switching one value between "old" and "new" in a
// file large enough that a write takes a while; it is killed at random moments. Each time the
// file must be exactly the old or the new one.
TEST(SettingsPosix, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    const std::string oldFile = test::killTestFile("old");
    const std::string newFile = test::killTestFile("new");
    writeBytes(file, oldFile);

    std::mt19937 random(20240601);
    constexpr int kills = 400;
    int killedMidWrite = 0;
    for (int i = 0; i < kills; ++i) {
        int going[2];
        ASSERT_EQ(pipe(going), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(30); // never outlive a parent that failed to kill
            Settings settings(file);
            for (bool first = true;; first = false) {
                auto start = std::chrono::steady_clock::now();
                settings.wini("a", "k", "new");
                settings.wini("a", "k", "old");
                if (first) {
                    // Writing is under way; tell the parent how long the two writes took.
                    auto took = std::chrono::steady_clock::now() - start;
                    int64_t micro =
                        std::chrono::duration_cast<std::chrono::microseconds>(took).count();
                    (void)!write(going[1], &micro, sizeof micro);
                }
            }
        }
        int64_t cycleMicroseconds = 0;
        (void)!read(going[0], &cycleMicroseconds, sizeof cycleMicroseconds);
        close(going[0]);
        close(going[1]);
        // A moment anywhere in the next two cycles, so that every step of a write gets hit
        // however fast the build runs.
        std::uniform_int_distribution<int64_t> delay(0, 2 * cycleMicroseconds);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        ASSERT_TRUE(survivedKill(temp, oldFile, newFile, killedMidWrite)) << "kill " << i;
    }
    std::printf("%d of %d kills landed while a new file was being written\n", killedMidWrite,
                kills);
}

} // namespace
} // namespace dorvinex
