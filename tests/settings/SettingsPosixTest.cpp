#include "TestFiles.h"
#include "settings/Settings.h"
#include "settings/WriteLock.h"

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

TEST(SettingsPosix, AWriteKeepsTheFilesPermissions) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\nk=1\n");
    fs::permissions(file, fs::perms(0640));
    Settings(file).wini("a", "k", "2");
    EXPECT_EQ(readBytes(file), "[a]\nk=2\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
}

// A process running as root (a clock started with sudo) must not leave the user a file only
// root may change.
TEST(SettingsPosix, AWriteByRootKeepsTheFilesOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\nk=1\n");
    fs::permissions(file, fs::perms(0600));
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    Settings(file).wini("a", "k", "2");
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(file), "[a]\nk=2\n");
}

// A dotfile manager links the settings file to its own folder, often before the first run, so
// the link leads nowhere yet.
TEST(SettingsPosix, ASymbolicLinkIsFollowedDanglingOrNotAndStaysALink) {
    struct Case {
        const char* name;
        const char* target;   // what the link holds, relative to the link's folder
        const char* existing; // what the target holds before, or null for no target
        const char* after;
    };
    const Case cases[] = {
        {"to a file", "dotfiles/real.ini", "[a]\nk=1\n; keep\n", "[a]\nk=2\n; keep\n"},
        {"dangling", "dotfiles/real.ini", nullptr, "[a]\nk=2\n"},
        {"dangling, into a missing folder", "dotfiles/missing/real.ini", nullptr, "[a]\nk=2\n"},
        {"to another link", "dotfiles/link.ini", nullptr, "[a]\nk=2\n"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directory(temp / "dotfiles");
        fs::create_symlink("real.ini", temp / "dotfiles" / "link.ini");
        fs::path target = temp / c.target;
        if (c.existing != nullptr) {
            writeBytes(target, c.existing);
        }
        fs::path link = temp / "dorvinex.ini";
        fs::create_symlink(c.target, link);
        Settings settings(link);
        settings.wini("a", "k", "2");
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(readBytes(link), c.after) << c.name;
        EXPECT_EQ(settings.rini("a", "k", 0), 2) << c.name;
        EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"dorvinex.ini", "dotfiles"}))
            << c.name;
    }
}

// A link to itself, and two links to each other, lead nowhere: nothing is written and the links
// stay.
TEST(SettingsPosix, ALoopOfLinksIsNoFile) {
    TempFolder temp;
    fs::create_symlink("other.ini", temp / "dorvinex.ini");
    fs::create_symlink("dorvinex.ini", temp / "other.ini");
    Settings settings(temp / "dorvinex.ini");
    settings.wini("a", "k", "2");
    EXPECT_EQ(settings.rini("a", "k", 7), 7);
    EXPECT_TRUE(fs::is_symlink(temp / "dorvinex.ini"));
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"dorvinex.ini", "other.ini"}));
}

// A child takes the write lock and keeps it until it is killed.
TEST(SettingsPosix, AWriteWaitsForTheLockAWhileAndALockGoesWithItsHolder) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\nk=1\n");
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);
        WriteLock lock(file, std::chrono::milliseconds(0));
        char taken = lock.held() ? 1 : 0;
        (void)!write(held[1], &taken, 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(held[0], &taken, 1), 1);
    close(held[0]);
    close(held[1]);
    ASSERT_EQ(taken, 1);

    // A holder that never lets go delays a write, and does not stop it.
    Settings settings(file);
    settings.wini("a", "k", "2");
    EXPECT_EQ(settings.rini("a", "k", 0), 2);
    EXPECT_FALSE(WriteLock(file, std::chrono::milliseconds(0)).held());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(WriteLock(file, std::chrono::milliseconds(0)).held());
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
    test::expectALaterWriteLeavesNoTemporaryFile(Settings(file), temp, kills, counts);
}

// Two processes write different keys of one file at the same moment, every write a key of its
// own, as two clocks started by mistake or a script beside the clock would. Every write must be
// in the file once both are done.
TEST(SettingsPosix, TwoWritersAtOnceLoseNoWrite) {
    constexpr int trials = 10;
    constexpr int writesEach = 40;
    const std::vector<std::string> writers{"first", "second"};
    test::LostWrites lost;
    for (int trial = 0; trial < trials; ++trial) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, test::killTestFile("start"));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (const std::string& writer : writers) {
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
        lost.count(Settings(file), writers, writesEach);
    }
    std::printf("%d trials of 2 x %d writes: %d writes lost, in %d trials\n", trials, writesEach,
                lost.writes, lost.trials);
    EXPECT_EQ(lost.writes, 0);
}

} // namespace
} // namespace dorvinex
