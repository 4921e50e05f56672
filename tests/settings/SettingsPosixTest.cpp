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
#include <vector>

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

TEST(SettingsPosix, PermissionsDecideWhetherAndHowAWriteGoes) {
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
        int read;          // rini("a", "k", 7) in the child
        const char* bytes; // the file afterwards
        std::vector<std::string> names;
    };
    const std::vector<std::string> fileOnly{"dorvinex.ini"};
    const std::string before = "[a]\nk=3\n; keep\n";
    // Every mode is given to owner, group and others alike.
    const Case cases[] = {
        {"read-only file", fs::perms(0777), fs::perms(0444), 3, "[a]\nk=3\n; keep\n", fileOnly},
        // Only the read under the lock finds that the file cannot be read.
        {"unreadable file", fs::perms(0777), fs::perms(0222), 7, "[a]\nk=3\n; keep\n",
         test::fileAndLock},
        // No temporary file (nor lock file) can be made: the file itself is rewritten.
        {"read-only folder", fs::perms(0555), fs::perms(0666), 4, "[a]\nk=4\n; keep\n[b]\nk=5\n",
         fileOnly},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, before);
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
        EXPECT_EQ(readBytes(file), c.bytes) << c.name;
        EXPECT_EQ(namesIn(temp.path()), c.names) << c.name;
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
    EXPECT_EQ(namesIn(temp.path()), test::fileAndLock);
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
// file large enough that a write takes a while; it is killed at random moments, while it holds
// the write lock too. Each time the file must be exactly the old or the new one, with at most
// the killed write's temporary file beside it, which the next write removes.
TEST(SettingsPosix, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    const std::string oldFile = test::killTestFile("old");
    const std::string newFile = test::killTestFile("new");
    writeBytes(file, oldFile);

    std::mt19937 random(20240601);
    constexpr int kills = 400;
    test::KillCounts counts;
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

        ASSERT_TRUE(survivedKill(temp, oldFile, newFile, counts)) << "kill " << i;
    }
    Settings(file).wini("a", "k", "later");
    std::size_t leftAfterLaterWrite = test::temporariesIn(temp.path()).size();
    std::printf("%d kills: %d mid-write, at most %d temporary file(s) at once, %zu left after a "
                "later write\n",
                kills, counts.midWrite, counts.mostLeftOver, leftAfterLaterWrite);
    EXPECT_EQ(leftAfterLaterWrite, 0u);
}

// Two processes write different keys of one file at the same moment, every write a key of its
// own, as two clocks started by mistake or a script beside the clock would. Every write must be
// in the file once both are done.
TEST(SettingsPosix, TwoWritersAtOnceLoseNoWrite) {
    constexpr int trials = 10;
    constexpr int writesEach = 40;
    const char* const writers[] = {"first", "second"};
    int lost = 0;
    int trialsLosing = 0;
    for (int trial = 0; trial < trials; ++trial) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, test::killTestFile("start"));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (const char* writer : writers) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                alarm(60);
                close(go[1]);
                char nothing;
                (void)!read(go[0], &nothing, 1); // both start when the pipe closes
                Settings settings(file);
                for (int i = 0; i < writesEach; ++i) {
                    settings.wini("w", writer + std::to_string(i), std::to_string(i));
                }
                _exit(0);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Settings settings(file);
        int lostNow = 0;
        for (const char* writer : writers) {
            for (int i = 0; i < writesEach; ++i) {
                lostNow += settings.rini("w", writer + std::to_string(i), -1) != i ? 1 : 0;
            }
        }
        lost += lostNow;
        trialsLosing += lostNow > 0 ? 1 : 0;
    }
    std::printf("%d trials of 2 x %d writes: %d writes lost, in %d trials\n", trials, writesEach,
                lost, trialsLosing);
    EXPECT_EQ(lost, 0);
}

} // namespace
} // namespace dorvinex
