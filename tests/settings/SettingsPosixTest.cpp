#include "TestFiles.h"
#include "settings/Settings.h"
#include "settings/WriteLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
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
// The user a test runs a child as when the tests run as root (nobody), and gives files to.
constexpr uid_t unprivilegedUser = 65534;

// Runs action in a child process as a user without privileges (nobody, when the tests run as
// root, so that permissions apply) and gives its exit status.
int inUnprivilegedChild(const std::function<int()>& action) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(unprivilegedUser) != 0 || setuid(unprivilegedUser) != 0)) {
            _exit(cannotDropPrivileges);
        }
        _exit(action());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a file or folder to the user that inUnprivilegedChild runs as, when that is another one.
void giveToUnprivilegedUser(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), unprivilegedUser, unprivilegedUser), 0) << path;
    }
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

// The disk is full right at the file's end: the write needs more room and gets none, whether it
// goes to a new file beside the old one or, in a folder that takes no new file, over the old
// file itself.
TEST(SettingsPosix, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::perms folder;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"beside the file", fs::perms(0777), test::fileAndLock},
        {"in place, in a folder that cannot be written", fs::perms(0555), {"dorvinex.ini"}},
    };
    const std::string bytes = "[a]\nk=3\n" + std::string(8192, ';') + "\n";
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, bytes);
        fs::permissions(file, fs::perms(0666));
        fs::permissions(temp.path(), c.folder);
        int status = inUnprivilegedChild([&] {
            // No file may grow past the old one's size, as on a disk it fills to the last block.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{bytes.size(), bytes.size()};
            setrlimit(RLIMIT_FSIZE, &limit);
            Settings(file).wini("a", "k", "4444");
            return 0;
        });
        fs::permissions(temp.path(), fs::perms::owner_all, fs::perm_options::add);
        if (status == cannotDropPrivileges) {
            GTEST_SKIP() << "cannot run a child without privileges";
        }
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(readBytes(file), bytes) << c.name;
        EXPECT_EQ(namesIn(temp.path()), c.names) << c.name;
    }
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

// A clock run as root must not read or write where another user's link leads (a user's HOME
// under sudo, or root's settings folder made by a user's script). Its own and root's links lead
// on as ever.
TEST(SettingsPosix, ALinkOfAnotherUsersIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    struct Case {
        const char* name;
        const char* linkOwnedByOther; // which link another user owns, or null for none
        bool followed;
    };
    const Case cases[] = {
        {"every link root's", nullptr, true},
        {"the file's link another user's", "config/dorvinex/dorvinex.ini", false},
        {"the folder's link another user's", "config/dorvinex", false},
        {"a link further on another user's", "config/dorvinex/next.ini", false},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directories(temp / "theirs");
        fs::create_directories(temp / "real");
        fs::create_directories(temp / "config");
        writeBytes(temp / "theirs" / "target.ini", "[a]\nk=1\n");
        fs::create_directory_symlink(temp / "real", temp / "config" / "dorvinex");
        fs::create_symlink(temp / "theirs" / "target.ini", temp / "real" / "next.ini");
        fs::create_symlink("next.ini", temp / "real" / "dorvinex.ini");
        if (c.linkOwnedByOther != nullptr) {
            fs::path link = temp / c.linkOwnedByOther;
            ASSERT_EQ(lchown(link.c_str(), unprivilegedUser, unprivilegedUser), 0) << c.name;
        }
        testing::internal::CaptureStderr();
        Settings settings(temp / "config" / "dorvinex" / "dorvinex.ini");
        int read = settings.rini("a", "k", 7);
        settings.wini("a", "k", "2");
        int readAgain = settings.rini("a", "k", 7);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, c.followed ? 1 : 7) << c.name;
        EXPECT_EQ(readAgain, c.followed ? 2 : 7) << c.name;
        EXPECT_EQ(readBytes(temp / "theirs" / "target.ini"),
                  c.followed ? "[a]\nk=2\n" : "[a]\nk=1\n")
            << c.name;
        const std::vector<std::string> followedNames{"target.ini", "target.ini.lock"};
        const std::vector<std::string> untouchedNames{"target.ini"};
        EXPECT_EQ(namesIn(temp / "theirs"), c.followed ? followedNames : untouchedNames) << c.name;
        std::size_t first = said.find("another user");
        EXPECT_EQ(first != std::string::npos, !c.followed) << c.name << ": " << said;
        EXPECT_EQ(said.find("another user", first + 1), std::string::npos)
            << c.name << ": " << said;
    }
}

// A child process that takes the write lock on a file and keeps it until it is ended (at the
// latest when this goes, or after 30 s).
class LockHeldByAChild {
public:
    explicit LockHeldByAChild(const fs::path& file) {
        int held[2];
        if (pipe(held) != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            alarm(30);
            WriteLock lock(file, std::chrono::milliseconds(0));
            char got = lock.held() ? 1 : 0;
            (void)!write(held[1], &got, 1);
            pause();
            _exit(0);
        }
        char got = 0;
        gotIt = child > 0 && read(held[0], &got, 1) == 1 && got == 1;
        close(held[0]);
        close(held[1]);
    }
    LockHeldByAChild(const LockHeldByAChild&) = delete;
    LockHeldByAChild& operator=(const LockHeldByAChild&) = delete;
    ~LockHeldByAChild() { end(); }

    bool taken() const { return gotIt; }
    void end() {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            child = -1;
        }
    }

private:
    pid_t child = -1;
    bool gotIt = false;
};

// A child takes the write lock and keeps it until it is killed.
// A temporary file beside the settings may be another writer's, in flight: only the holder of
// the write lock knows that none is, and removes what a killed writer left.
TEST(SettingsPosix, ATemporaryFileStaysWhileAnotherWriterHoldsTheLock) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    fs::path inFlight = temp / "dorvinex.ini.0123456789abcdef.tmp";
    writeBytes(file, "[a]\nk=1\n");
    writeBytes(inFlight, "[a]\nk=9\n");
    LockHeldByAChild holder(file);
    ASSERT_TRUE(holder.taken());
    Settings settings(file);
    settings.wini("a", "k", "2");
    EXPECT_TRUE(fs::exists(inFlight)) << "a start and a write without the lock leave it";
    holder.end();
    settings.wini("a", "k", "3");
    EXPECT_FALSE(fs::exists(inFlight)) << "a write under the lock removes it";
    EXPECT_EQ(readBytes(file), "[a]\nk=3\n");
}

TEST(SettingsPosix, AWriteWaitsForTheLockAWhileAndALockGoesWithItsHolder) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\nk=1\n");
    LockHeldByAChild holder(file);
    ASSERT_TRUE(holder.taken());

    // A holder that never lets go delays a write, and does not stop it.
    Settings settings(file);
    settings.wini("a", "k", "2");
    EXPECT_EQ(settings.rini("a", "k", 0), 2);
    EXPECT_FALSE(WriteLock(file, std::chrono::milliseconds(0)).held());

    holder.end();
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

// What another user, or a hostile program of the same user, may have put where the lock file
// goes. None of it is followed, opened for long or waited on; the write goes on, locking the
// settings file itself, and what was there stays as it was.
TEST(SettingsPosix, ALockFileThatIsNoRegularFileIsNeitherFollowedNorWaitedOn) {
    enum class Kind { fifo, folder, link };
    struct Case {
        const char* name;
        Kind kind;
        mode_t mode;           // of a FIFO
        const char* victim;    // what a link leads to, in the same folder
        const char* victimHas; // what the victim holds before and after, or null for nothing
    };
    const Case cases[] = {
        {"a FIFO readable only", Kind::fifo, 0444, nullptr, nullptr},
        {"a FIFO", Kind::fifo, 0666, nullptr, nullptr},
        {"a folder", Kind::folder, 0, nullptr, nullptr},
        {"a link to nowhere", Kind::link, 0, "victim", nullptr},
        {"a link to a file", Kind::link, 0, "victim", "kept"},
        // An empty file of the user's is what a lock file looks like, which an open that followed
        // the link would make private.
        {"a link to an empty file", Kind::link, 0, "victim", ""},
        {"a link to a FIFO", Kind::link, 0, "fifo", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directory(temp / "config");
        fs::path file = temp / "config" / "dorvinex.ini";
        fs::path lock = temp / "config" / "dorvinex.ini.lock";
        writeBytes(file, "[a]\nk=1\n");
        switch (c.kind) {
        case Kind::fifo:
            ASSERT_EQ(mkfifo(lock.c_str(), c.mode), 0);
            ASSERT_EQ(chmod(lock.c_str(), c.mode), 0);
            break;
        case Kind::folder:
            fs::create_directory(lock);
            break;
        case Kind::link:
            if (fs::path(c.victim) == "fifo") {
                ASSERT_EQ(mkfifo((temp / "config" / "fifo").c_str(), 0444), 0);
            }
            if (c.victimHas != nullptr) {
                writeBytes(temp / "config" / c.victim, c.victimHas);
                fs::permissions(temp / "config" / c.victim, fs::perms(0644));
                giveToUnprivilegedUser(temp / "config" / c.victim);
            }
            fs::create_symlink(c.victim, lock);
            break;
        }
        // The folder belongs to the user who writes, as a settings folder does.
        giveToUnprivilegedUser(temp / "config");
        giveToUnprivilegedUser(file);
        int read = inUnprivilegedChild([&] {
            alarm(10); // a write that waits on a FIFO never ends
            Settings settings(file);
            settings.wini("a", "k", "2");
            return settings.rini("a", "k", 7);
        });
        if (read == cannotDropPrivileges) {
            GTEST_SKIP() << "cannot run a child without privileges";
        }
        EXPECT_EQ(read, 2) << c.name;
        EXPECT_EQ(readBytes(file), "[a]\nk=2\n") << c.name;
        fs::file_status status = fs::symlink_status(lock);
        fs::file_type expected = c.kind == Kind::fifo     ? fs::file_type::fifo
                                 : c.kind == Kind::folder ? fs::file_type::directory
                                                          : fs::file_type::symlink;
        EXPECT_EQ(status.type(), expected) << c.name;
        if (c.kind == Kind::fifo) {
            EXPECT_EQ(status.permissions(), fs::perms(c.mode)) << c.name;
        }
        std::vector<std::string> names{"dorvinex.ini", "dorvinex.ini.lock"};
        if (c.victimHas != nullptr) {
            fs::path victim = temp / "config" / c.victim;
            EXPECT_EQ(readBytes(victim), c.victimHas) << c.name;
            EXPECT_EQ(fs::status(victim).permissions(), fs::perms(0644)) << c.name;
            names.push_back(c.victim);
        } else if (c.victim != nullptr && fs::path(c.victim) == "fifo") {
            EXPECT_TRUE(fs::is_fifo(temp / "config" / "fifo")) << c.name;
            names.push_back("fifo");
        }
        // Nothing made where a link leads.
        EXPECT_EQ(namesIn(temp / "config"), names) << c.name;
    }
}

// Anyone who can open the lock file can hold its lock and so hold up every write. It is the
// writing user's alone, also one that an earlier version made readable for everyone; a clock
// run by root gives a new one to the owner of the settings.
TEST(SettingsPosix, TheLockFileIsPrivateToTheOwnerOfTheSettings) {
    struct Case {
        const char* name;
        int existingMode; // of a lock file there before, or -1 for none
        bool userFile;    // the settings file belongs to another user (only root can test it)
    };
    const Case cases[] = {
        {"a new lock file", -1, false},
        {"one readable for everyone", 0644, false},
        {"one writable for everyone", 0666, false},
        {"a new lock file for a user's settings", -1, true},
    };
    for (const Case& c : cases) {
        if (c.userFile && geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
            continue;
        }
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        fs::path lock = temp / "dorvinex.ini.lock";
        writeBytes(file, "[a]\nk=1\n");
        fs::permissions(file, fs::perms(0644));
        if (c.existingMode >= 0) {
            writeBytes(lock, "");
            fs::permissions(lock, fs::perms(c.existingMode));
        }
        uid_t owner = c.userFile ? unprivilegedUser : geteuid();
        if (c.userFile) {
            ASSERT_EQ(chown(file.c_str(), owner, owner), 0);
        }
        Settings(file).wini("a", "k", "2");
        struct stat status {};
        ASSERT_EQ(stat(lock.c_str(), &status), 0) << c.name;
        EXPECT_EQ(status.st_mode & 07777, 0600u) << c.name;
        EXPECT_EQ(status.st_uid, owner) << c.name;
        EXPECT_EQ(readBytes(file), "[a]\nk=2\n") << c.name;
        if (geteuid() == 0 && !c.userFile) {
            // Another user, who can read the settings, cannot open the lock file at all.
            int opened = inUnprivilegedChild([&] {
                int fd = open(lock.c_str(), O_RDONLY | O_NONBLOCK);
                return fd >= 0 ? 1 : 0;
            });
            EXPECT_EQ(opened, 0) << c.name;
        }
    }
}

// How long a number of writes takes with no lock kept, the yardstick of the wait below.
std::chrono::steady_clock::duration timeOfWrites(int writes) {
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    writeBytes(file, "[a]\nk=1\n");
    Settings settings(file);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i) {
        settings.wini("w", "k" + std::to_string(i), std::to_string(i));
    }
    return std::chrono::steady_clock::now() - start;
}

// A process of the same user holds the lock and never lets go: the clock's writes are held up
// half a second at most in all, however many come at once, and still land.
TEST(SettingsPosix, ALockKeptByAnotherProcessHoldsUpWritesHalfASecondInAll) {
    struct Case {
        const char* name;
        int writes;
    };
    const Case cases[] = {{"one write", 1}, {"a dialog's OK", 12}};
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\nk=1\n");
        LockHeldByAChild holder(file);
        ASSERT_TRUE(holder.taken());

        Settings settings(file);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.writes; ++i) {
            settings.wini("w", "k" + std::to_string(i), std::to_string(i));
        }
        auto took = std::chrono::steady_clock::now() - start;
        auto free = timeOfWrites(c.writes);
        holder.end();
        // Half a second of waiting beyond what the same writes take with no lock kept (a
        // holder waited for at every write would add seconds).
        EXPECT_LT(took - free, std::chrono::milliseconds(1200)) << c.name;
        for (int i = 0; i < c.writes; ++i) {
            EXPECT_EQ(settings.rini("w", "k" + std::to_string(i), -1), i) << c.name;
        }
        EXPECT_TRUE(test::temporariesIn(temp.path()).empty()) << c.name;
    }
}

// Two writers at once where no lock file can be used, so that the settings file itself carries
// the lock: in a folder that cannot be written, where the file is rewritten in place, and where
// the lock file's name is taken by a folder, where the file is replaced. Both run as a user
// without privileges, so that the folder's permissions apply.
TEST(SettingsPosix, TwoWritersWithoutALockFileLoseNoWrite) {
    struct Case {
        const char* name;
        fs::perms folder;
        bool lockNameTaken;
    };
    const Case cases[] = {
        {"in place, in a folder that cannot be written", fs::perms(0555), false},
        {"replaced, the lock file's name taken by a folder", fs::perms(0755), true},
    };
    constexpr int trials = 10;
    constexpr int writesEach = 40;
    const std::vector<std::string> writers{"first", "second"};
    for (const Case& c : cases) {
        test::LostWrites lost;
        int torn = 0;
        for (int trial = 0; trial < trials; ++trial) {
            TempFolder temp;
            fs::path file = temp / "dorvinex.ini";
            writeBytes(file, test::killTestFile("start"));
            fs::permissions(file, fs::perms(0666));
            if (c.lockNameTaken) {
                fs::create_directory(temp / "dorvinex.ini.lock");
            }
            giveToUnprivilegedUser(temp.path());
            fs::permissions(temp.path(), c.folder);
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            std::vector<pid_t> children;
            for (const std::string& writer : writers) {
                pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    alarm(60);
                    close(go[1]);
                    if (geteuid() == 0 &&
                        (setgid(unprivilegedUser) != 0 || setuid(unprivilegedUser) != 0)) {
                        _exit(cannotDropPrivileges);
                    }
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
                if (WIFEXITED(status) && WEXITSTATUS(status) == cannotDropPrivileges) {
                    GTEST_SKIP() << "cannot run a child without privileges";
                }
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
            }
            Settings settings(file);
            lost.count(settings, writers, writesEach);
            // Every line the file started with is still there, once.
            std::string after = readBytes(file);
            torn += after.find("key499=unknown line kept byte for byte\n") == std::string::npos ||
                            after.find("[other]") != after.rfind("[other]")
                        ? 1
                        : 0;
        }
        std::printf("%s: %d trials of 2 x %d writes: %d writes lost, in %d trials, %d torn\n",
                    c.name, trials, writesEach, lost.writes, lost.trials, torn);
        EXPECT_EQ(lost.writes, 0) << c.name;
        EXPECT_EQ(torn, 0) << c.name;
    }
}

// The settings file reached through a linked folder leads on with a relative link. The system
// takes the link's target from the real folder that holds the link, and so must reads and writes
// alike, or the writes go to a file that reads never see.
TEST(SettingsPosix, ARelativeLinkInALinkedFolderLeadsWhereTheSystemTakesIt) {
    struct Case {
        const char* name;
        const char* link;     // the settings file's link, in dotfiles/dorvinex
        const char* real;     // where it leads, under the test folder
        const char* existing; // what it holds before, or null for nothing yet
    };
    const Case cases[] = {
        {"up from the linked folder", "../shared/dorvinex.ini", "dotfiles/shared/dorvinex.ini",
         "[a]\nk=1\n"},
        {"up from the linked folder, nothing there yet", "../shared/dorvinex.ini",
         "dotfiles/shared/dorvinex.ini", nullptr},
        // "inner" is itself a link, to elsewhere/deep: ".." after it leads into elsewhere.
        {"up from a link inside the target", "inner/../real.ini", "elsewhere/real.ini",
         "[a]\nk=1\n"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directories(temp / "config");
        fs::create_directories(temp / "dotfiles" / "dorvinex");
        fs::create_directories(temp / "dotfiles" / "shared");
        fs::create_directories(temp / "elsewhere" / "deep");
        fs::create_directory_symlink(temp / "elsewhere" / "deep",
                                     temp / "dotfiles" / "dorvinex" / "inner");
        fs::create_directory_symlink(temp / "dotfiles" / "dorvinex", temp / "config" / "dorvinex");
        fs::create_symlink(c.link, temp / "dotfiles" / "dorvinex" / "dorvinex.ini");
        if (c.existing != nullptr) {
            writeBytes(temp / c.real, c.existing);
        }
        Settings settings(temp / "config" / "dorvinex" / "dorvinex.ini");
        settings.wini("a", "k", "2");
        EXPECT_EQ(readBytes(temp / c.real), "[a]\nk=2\n") << c.name;
        EXPECT_EQ(settings.rini("a", "k", 0), 2) << c.name;
        EXPECT_EQ(namesIn(temp / "config"), std::vector<std::string>{"dorvinex"}) << c.name;
        EXPECT_FALSE(fs::exists(temp / "dotfiles" / "real.ini")) << c.name;
    }
}

// The temporary file that a write fills holds the old file's lines. A writer stopped while it
// fills one (here by the file size limit, at its 1024th byte) shows what anyone could read at
// that moment: nobody the old file kept out, and with the old file's owner already.
TEST(SettingsPosix, ATemporaryFileIsNoWiderOpenThanTheOldFileWhileItFills) {
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner; // the old file belongs to another user (only root can test it)
    };
    const Case cases[] = {
        {"private file", 0600, false},
        {"file for its group to read", 0640, false},
        {"file for everyone to read", 0644, false},
        {"private file of another user", 0600, true},
    };
    for (const Case& c : cases) {
        if (c.otherOwner && geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
            continue;
        }
        TempFolder temp;
        fs::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\nk=1\n[secret]\nline=not for others\n" + std::string(8192, ';'));
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        uid_t owner = c.otherOwner ? unprivilegedUser : geteuid();
        gid_t group = c.otherOwner ? unprivilegedUser : getegid();
        ASSERT_EQ(chown(file.c_str(), owner, group), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            umask(022);
            rlimit limit{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            Settings(file).wini("a", "k", "2");
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << c.name;
        std::vector<std::string> temporaries = test::temporariesIn(temp.path());
        ASSERT_EQ(temporaries.size(), 1u) << c.name;
        struct stat filling {};
        ASSERT_EQ(stat((temp / temporaries.front()).c_str(), &filling), 0);
        EXPECT_EQ(filling.st_size, 1024) << c.name;
        EXPECT_EQ(filling.st_mode & 07777 & ~(c.mode & 0600), 0u)
            << c.name << ": mode " << std::oct << (filling.st_mode & 07777);
        EXPECT_EQ(filling.st_uid, owner) << c.name;
        EXPECT_EQ(filling.st_gid, group) << c.name;
    }
}

} // namespace
} // namespace dorvinex
