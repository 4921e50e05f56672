/*
 * Checks the Settings store against real files: wini writes a text value under a section and key,
 * rini reads one as an integer, rinis as a string, and a read that finds nothing usable returns
 * the caller's default. The tests compare what reads return with the bytes on disk, mostly in
 * tables of cases, each test working in temporary folders of its own. They cover parsing and
 * escaping first, then rewriting, damaged files and failed writes, and last the reuse of a parse
 * and gathered writes. In the reuse tests the order of read, change and second read matters,
 * because the first read supplies the parse that must not be reused wrongly.
 */
#include "settings/Settings.h"

#include "TestFiles.h"
#include "settings/PlatformFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dorvinex {
namespace {

using test::namesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(Settings, WithoutAFileReadsGiveDefaultsAndTheFirstWriteCreatesFileAndFolder) {
    TempFolder temp;
    Settings settings(temp / "config" / "dorvinex.ini");
    // Longer than the 97 characters at which a stored string is cut, so a cut applied to defaults
    // as well would show.
    std::string longDefault(120, 'x');
    EXPECT_EQ(settings.rini("wx", "wx", 50), 50);
    EXPECT_EQ(settings.rinis("text", "down", " am/pm h:mm"), " am/pm h:mm");
    EXPECT_EQ(settings.rinis("text", "up", longDefault), longDefault); // a default is not cut
    EXPECT_FALSE(std::filesystem::exists(temp / "config")) << "reads create nothing";

    // The folder is missing as well as the file, so this one call has to make both.
    settings.wini("sx", "sx", "126");
    EXPECT_EQ(readBytes(settings.path()), "[sx]\nsx=126\n");
    EXPECT_EQ(settings.rini("sx", "sx", 0), 126);
}

TEST(Settings, IntegerReadTakesSignAndDigitsUpToTheFirstOtherCharacter) {
    struct Case {
        const char* stored;
        int32_t expected;
    };
    // Differs from every number the table parses, so a default returned by mistake cannot pass for
    // a parsed value.
    constexpr int32_t fallback = -7;
    // Parsing stops at the first character that is not a digit, so "0x10" gives 0 and "10.5" gives
    // 10. The range check is on the number, not on its length: 23 digits that are mostly leading
    // zeros still give 42, while 2147483648 is one too many and gives the default.
    const Case cases[] = {
        {"-1", -1},
        {"0", 0},
        {"10.5", 10},
        {"07", 7},
        {"-120", -120},
        {"+5", 5},
        {"12abc", 12},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000000042", 42},
        // No digits, or beyond 32 bits: the reader's default, as for a missing entry.
        {"", fallback},
        {"abc", fallback},
        {"-", fallback},
        {"+-5", fallback},
        {"- 5", fallback},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"99999999999999999999", fallback},
    };
    TempFolder temp;
    std::string file = "[n]\n";
    // Row i becomes key k<i>, so the first line is "k0=-1" and the empty row is "k11=". The file
    // is written directly, which keeps wini out of a test that is about reading.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        file += "k" + std::to_string(i) + "=" + cases[i].stored + "\n";
    }
    writeBytes(temp / "dorvinex.ini", file);
    Settings settings(temp / "dorvinex.ini");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(settings.rini("n", "k" + std::to_string(i), fallback), cases[i].expected)
            << '"' << cases[i].stored << '"';
    }
}

TEST(Settings, StringReadIsCutTo97CharactersNeverInsideOne) {
    struct Case {
        std::string stored;
        std::string expected;
    };
    // Repeats whole pieces, so a multi-byte character is never split by the test itself.
    auto times = [](int n, std::string_view piece) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += piece;
        }
        return out;
    };
    // The limit counts characters, not bytes: 97 three-byte characters come back as 291 bytes. In
    // the last two rows 96 letters are followed by a character of two or four bytes, which must
    // come back complete, giving 98 and 100 bytes, while what follows it is dropped.
    const Case cases[] = {
        {times(120, "y"), times(97, "y")},
        {times(97, "y"), times(97, "y")},
        {times(120, "\xE3\x82\xB4"), times(97, "\xE3\x82\xB4")},       // three bytes each
        {times(96, "y") + "\xC3\xB6xyz", times(96, "y") + "\xC3\xB6"}, // the 97th is two bytes
        {times(96, "y") + "\xF0\x9F\x95\x90z", times(96, "y") + "\xF0\x9F\x95\x90"},
    };
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    for (const Case& c : cases) {
        // The key has a trailing blank here and none in the read below; both must name the same
        // entry, which each pass overwrites.
        settings.wini("text", "up ", c.stored);
        EXPECT_EQ(settings.rinis("text", "up", "default"), c.expected) << c.stored.size();
    }
}

TEST(Settings, ValuesComeBackWholeAndPlainOnesAreStoredAsTheyAre) {
    struct Case {
        std::string value;
        std::string line; // as the file holds it
        std::string read;
    };
    // As the first byte of a stored value it tells the reader to undo escapes; without it
    // backslashes are plain text. It is a separate string because a hex escape takes in all hex
    // digits that follow, so "\x10a" in one literal would not be this byte and an a.
    const std::string mark = "\x10";
    // Blanks are trimmed by the read, not by the write, and behind the mark too: " lead\n " is
    // stored with both blanks and read as "lead\n", the line break surviving. This is why two
    // blanks before a mark byte also need escaping: trimmed, the value would start with the mark
    // and be taken for an escaped one. The value with a zero byte is given its length, as the
    // constructor would otherwise stop at that byte.
    const Case cases[] = {
        // Plain values, backslashes included, stay byte for byte: older files read back the same.
        {"yy/mm/dd(aaa)", "up=yy/mm/dd(aaa)", "yy/mm/dd(aaa)"},
        {"C:\\new\\table\\", "up=C:\\new\\table\\", "C:\\new\\table\\"},
        {"h\\nm\\\\n", "up=h\\nm\\\\n", "h\\nm\\\\n"},
        {"\"quoted\"", "up=\"quoted\"", "\"quoted\""},
        // Blanks around a value are not part of it.
        {" am/pm h:mm ", "up= am/pm h:mm ", "am/pm h:mm"},
        // Line breaks are escaped behind the mark, backslashes doubled only then.
        {"yy/mm/dd\nh:mm", "up=" + mark + "yy/mm/dd\\nh:mm", "yy/mm/dd\nh:mm"},
        {"a\r\nb\\n", "up=" + mark + "a\\r\\nb\\\\n", "a\r\nb\\n"},
        {" lead\n ", "up=" + mark + " lead\\n ", "lead\n"}, // blanks go here too
        {std::string("nul\0in", 6), "up=" + mark + "nul\\0in", std::string("nul\0in", 6)},
        // A plain value that would look escaped is escaped itself.
        {mark + "x", "up=" + mark + mark + "x", mark + "x"},
        {"  " + mark + "x", "up=" + mark + "  " + mark + "x", mark + "x"},
    };
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    for (const Case& c : cases) {
        settings.wini("text", "up", c.value);
        // The whole file is compared, so each write must replace the previous line and not add a
        // second one.
        EXPECT_EQ(readBytes(settings.path()), "[text]\n" + c.line + "\n") << c.line;
        EXPECT_EQ(settings.rinis("text", "up", "default"), c.read) << c.line;
    }
}

TEST(Settings, TheKeyWrittenWithBlanksIsTheKeyRead) {
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    settings.wini("moji color", "red  ", "12");
    settings.wini("moji color", "blue ", "34");
    settings.wini("font", "up ", "ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    // Names are stored without their outer blanks, while the blank inside "moji color" stays.
    // Sections stand in the order of their first write.
    EXPECT_EQ(readBytes(settings.path()),
              "[moji color]\nred=12\nblue=34\n[font]\nup=ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
              "\xE3\x82\xAF\n");
    EXPECT_EQ(settings.rini("moji color", "red", 0), 12);
    // Section and key match without regard to case, and blanks around the key are ignored in reads
    // too.
    EXPECT_EQ(settings.rini("MOJI COLOR", " Blue", 0), 34);
    EXPECT_EQ(settings.rinis("font", "up", ""),
              "ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
}

TEST(Settings, EveryCallGoesToTheFile) {
    TempFolder temp;
    Settings first(temp / "dorvinex.ini");
    Settings second(temp / "dorvinex.ini");
    first.wini("no frame", "nf", "-1");
    EXPECT_EQ(second.rini("no frame", "nf", 0), -1);
    writeBytes(first.path(), "[no frame]\nnf=0\n");
    // The default is -1, the same as the old value, so only a read of the new bytes can give 0.
    EXPECT_EQ(first.rini("no frame", "nf", -1), 0);
    std::filesystem::remove(first.path());
    EXPECT_EQ(first.rini("no frame", "nf", 5), 5);
}

TEST(Settings, UnknownLinesSurviveRewritesByteForByte) {
    // Mixes what a rewrite could damage: a comment, blanks around a value, a value ending in a
    // backslash, a line without an equals sign, and a last line with no line end.
    const std::string before = "; written by hand\r\n"
                               "[Body color]\r\n"
                               "RED =  10   \r\n"
                               "green=20\r\n"
                               "extra key=keep me\r\n"
                               "\r\n"
                               "[plugin]\r\n"
                               "path=C:\\Program Files\\x\\\r\n"
                               "\t  odd line without equals\r\n"
                               "[wx]\r\n"
                               "wx=50";
    // A changed entry keeps its text up to the equals sign, so "RED =  10   " becomes "RED =200".
    // The new key goes after the last entry of its section, before the blank line. The last line
    // gains its missing line end before [sy] is added, and new lines use the file's \r\n.
    const std::string after = "; written by hand\r\n"
                              "[Body color]\r\n"
                              "RED =200\r\n"
                              "green=20\r\n"
                              "extra key=keep me\r\n"
                              "blue=30\r\n"
                              "\r\n"
                              "[plugin]\r\n"
                              "path=C:\\Program Files\\x\\\r\n"
                              "\t  odd line without equals\r\n"
                              "[wx]\r\n"
                              "wx=-5\r\n"
                              "[sy]\r\n"
                              "sy=52\r\n";
    TempFolder temp;
    writeBytes(temp / "dorvinex.ini", before);
    Settings settings(temp / "dorvinex.ini");
    settings.wini("Body color", "red  ", "200");
    settings.wini("Body color", "blue ", "30");
    settings.wini("wx", "wx", "-5");
    settings.wini("sy", "sy", "52");
    EXPECT_EQ(readBytes(settings.path()), after);
}

TEST(Settings, BadFilesGiveDefaultsOrTheFirstMatchAndWritesKeepEveryLine) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t expected; // rini("a", "k", -1)
    };
    std::string junk;
    // 7919 is odd, so each run of 256 steps yields every byte value once, zero bytes and line
    // breaks included. The junk is the same on every run, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i) {
        junk += static_cast<char>((i * 7919) % 256);
    }
    const std::string megabyte(1 << 20, 'x');
    // The first match wins: [A] is the same section as [a], yet 3 is read, not 4 or 5. An unclosed
    // "[a" opens no section, so the entry below it is not found. The megabyte value still reads as
    // 3, since the digits end at the first x.
    const Case cases[] = {
        {"empty", "", -1},
        {"blank lines", "\r\n\n  \r\n", -1},
        {"binary junk", junk, -1},
        {"junk around an entry", junk + "\n[a]\nk=3\n" + junk, 3},
        {"byte order mark", "\xEF\xBB\xBF[a]\r\nk=3\r\n", 3},
        {"1 MB line before", "[a]\n" + megabyte + "\nk=3\n", 3},
        {"1 MB value", "[a]\nk=3" + megabyte + "\n", 3},
        {"duplicate sections and keys", "[a]\nk=3\nk=4\n[A]\nk=5\n", 3},
        {"entry before any section", "k=3\n[a]\nx=1\n", -1},
        {"section never closed", "[a\nk=3\n", -1},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        writeBytes(temp / "dorvinex.ini", c.bytes);
        Settings settings(temp / "dorvinex.ini");
        EXPECT_EQ(settings.rini("a", "k", -1), c.expected) << c.name;
        EXPECT_EQ(settings.rinis("new", "k", "none"), "none") << c.name;

        settings.wini("new", "k", "9");
        std::string written = readBytes(settings.path());
        // The new section must come after all old bytes, however broken they are. The junk ends in
        // byte 17, not a line break, so a line end has to go in before "[new]"; the check on the
        // start of the file leaves room for that.
        EXPECT_EQ(written.substr(0, c.bytes.size()), c.bytes) << c.name;
        EXPECT_TRUE(written.ends_with("[new]\nk=9\n") || written.ends_with("[new]\r\nk=9\r\n"))
            << c.name;
        EXPECT_EQ(settings.rini("new", "k", -1), 9) << c.name;
        // The added section must not change how the old bytes are read.
        EXPECT_EQ(settings.rini("a", "k", -1), c.expected) << c.name;
    }
}

TEST(Settings, AFailedWriteChangesNothingAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing. Each one sets
        // up the obstacle and returns the path to use.
        std::filesystem::path (*prepare)(const TempFolder&); // the settings path
    };
    // A folder cannot be replaced by a file, and a file cannot hold another one, so the write
    // fails at a different point in each row.
    const Case cases[] = {
        {"the path is a folder",
         [](const TempFolder& temp) {
             std::filesystem::create_directory(temp / "dorvinex.ini");
             return temp / "dorvinex.ini";
         }},
        {"the folder is a file",
         [](const TempFolder& temp) {
             writeBytes(temp / "folder", "[a]\nk=1\n");
             return temp / "folder" / "dorvinex.ini";
         }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        Settings settings(c.prepare(temp));
        // Taken after the obstacle is in place, so any name added later was left by the store, a
        // lock file included.
        std::vector<std::string> names = namesIn(temp.path());
        EXPECT_EQ(settings.rini("a", "k", -1), -1) << c.name;
        // The failure must stay inside wini: an exception would end the test here.
        settings.wini("a", "k", "2");
        EXPECT_EQ(namesIn(temp.path()), names) << c.name;
        EXPECT_EQ(settings.rini("a", "k", -1), -1) << c.name;
    }
}

TEST(Settings, AWriteReplacesTheOldFileAndLeavesNothingElse) {
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    // The values grow, shrink and grow again; "1" after "22" would show a tail left over from the
    // longer file.
    for (const char* value : {"1", "22", "1", "333"}) {
        settings.wini("a", "k", value);
        EXPECT_EQ(readBytes(settings.path()), std::string("[a]\nk=") + value + "\n");
    }
    EXPECT_EQ(namesIn(temp.path()), test::fileAndLock);
}

// Names a killed writer's temporary file may have, and look-alikes that are not of its naming.
TEST(Settings, AStartAndAWriteRemoveStaleTemporaryFilesAndNothingElse) {
    // A temporary name is the settings file's name, a dot, sixteen hex digits and ".tmp".
    const std::vector<std::string> stale{"dorvinex.ini.0123456789abcdef.tmp",
                                         "dorvinex.ini.fedcba9876543210.tmp"};
    // Each name breaks the pattern in one way: no digits, fifteen, seventeen, a letter beyond f,
    // something after ".tmp", no ".tmp", or another file's name.
    const std::vector<std::string> lookAlikes{
        "dorvinex.ini.tmp",
        "dorvinex.ini.0123456789abcde.tmp",
        "dorvinex.ini.0123456789abcdef0.tmp",
        "dorvinex.ini.0123456789abcdeg.tmp",
        "dorvinex.ini.0123456789abcdef.tmp.bak",
        "dorvinex.ini.0123456789abcdef",
        "other.ini.0123456789abcdef.tmp",
    };
    for (bool byWrite : {false, true}) {
        TempFolder temp;
        std::filesystem::path file = temp / "dorvinex.ini";
        writeBytes(file, "[a]\nk=1\n");
        for (const std::string& name : lookAlikes) {
            writeBytes(temp / name, "kept");
        }
        // The name fits the pattern but belongs to a folder, which must stay: only files are
        // removed.
        std::filesystem::create_directory(temp / "dorvinex.ini.00000000000000aa.tmp");
        auto leaveStale = [&] {
            for (const std::string& name : stale) {
                writeBytes(temp / name, "[a]\nk=");
            }
        };
        if (!byWrite) {
            leaveStale();
        }
        Settings settings(file);
        // The stale files appear after the constructor has run, so only the write can have removed
        // them. In the other pass they are there before it and no write follows.
        if (byWrite) {
            leaveStale();
            settings.wini("a", "k", "2");
        }
        std::vector<std::string> expected = lookAlikes;
        expected.push_back("dorvinex.ini");
        expected.push_back("dorvinex.ini.00000000000000aa.tmp");
        expected.push_back("dorvinex.ini.lock"); // the removal holds the write lock
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(namesIn(temp.path()), expected) << (byWrite ? "by a write" : "by a start");
        EXPECT_EQ(readBytes(temp / lookAlikes.front()), "kept");
    }
}

// The parse of a read stands for the file while its size, times and identity stay the same; a
// change of any of them shows at the next read.
TEST(Settings, AReadReusesTheLastParseUntilTheFileIsAnotherOne) {
    namespace fs = std::filesystem;
    // inPlace writes into the same file, renamedOver puts a different file under the name, and
    // madeAgain deletes the file and creates it anew.
    enum class Change { inPlace, renamedOver, madeAgain };
    struct Case {
        const char* name;
        bool settled;      // the file's last change is over two seconds old at the first read
        int minutesAgo;    // how old its modification time is (less than 0: ahead)
        const char* bytes; // what the file holds after the change
        int secondsLater;  // how much later its modification time is then
        Change change;
        int32_t read; // rini("a", "k", -1) after the change
    };
    const Case cases[] = {
        // The change time shows what the size and a modification time put back do not.
        {"same size, old time put back", true, 60, "[a]\nk=2\n", 0, Change::inPlace, 2},
        {"made again with the old time", true, 60, "[a]\nk=2\n", 0, Change::madeAgain, 2},
        {"another size", true, 60, "[a]\nk=22\n", 0, Change::inPlace, 22},
        {"another time", true, 60, "[a]\nk=2\n", 1, Change::inPlace, 2},
        {"another file", true, 60, "[a]\nk=2\n", 0, Change::renamedOver, 2},
        // Changed less than two seconds ago, whatever its modification time says (here an old
        // one put back, or one ahead): a second change might not show in the times, so every
        // read parses.
        {"changed just now, old time put back", false, 60, "[a]\nk=2\n", 0, Change::inPlace, 2},
        {"modified ahead of the clock", true, -1, "[a]\nk=2\n", 0, Change::inPlace, 2},
    };
    // Holds the folder, and so the file, alive across the sleep, along with the modification time
    // that the later change is measured from.
    struct Row {
        TempFolder temp;
        fs::file_time_type time;
    };
    auto prepare = [](Row& row, const Case& c) {
        fs::path file = row.temp / "dorvinex.ini";
        writeBytes(file, "[a]\nk=1\n");
        // A count of 60 puts the time an hour back; -1 is subtracted too and so puts it a minute
        // ahead.
        row.time = fs::last_write_time(file) - std::chrono::minutes(c.minutesAgo);
        fs::last_write_time(file, row.time);
    };
    std::vector<Row> rows(std::size(cases));
    // All settled rows are prepared before the one sleep, so they age together and the wait is
    // paid once. It lasts 2.1 seconds to get past the two-second limit.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (cases[i].settled) {
            prepare(rows[i], cases[i]);
        }
    }
    // No program can set a change time back, so the files have to age.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        Row& row = rows[i];
        // Prepared only after the sleep, so that its change is still fresh at the first read.
        if (!c.settled) {
            prepare(row, c);
        }
        fs::path file = row.temp / "dorvinex.ini";
        Settings settings(file);
        // This read makes the parse that the second read must not reuse.
        EXPECT_EQ(settings.rini("a", "k", -1), 1) << c.name;

        fs::path changed = c.change == Change::renamedOver ? row.temp / "other.ini" : file;
        if (c.change == Change::madeAgain) {
            fs::remove(file);
        }
        writeBytes(changed, c.bytes);
        // Has to follow the write, which sets the modification time itself. A rename keeps that
        // time, so the replacing file is given it beforehand.
        fs::last_write_time(changed, row.time + std::chrono::seconds(c.secondsLater));
        if (c.change == Change::renamedOver) {
            fs::rename(changed, file);
        }
        EXPECT_EQ(settings.rini("a", "k", -1), c.read) << c.name;
    }
}

// A file rewritten in place with the same size right after a read may show the same times,
// since the system keeps them to its clock tick: the kept parse is used only once the file
// proves to hold its bytes.
TEST(Settings, ASameSizeRewriteWithinOneTimeTickIsSeen) {
    namespace fs = std::filesystem;
    TempFolder temp;
    fs::path file = temp / "dorvinex.ini";
    // Whether both writes fall into one tick is chance, so the test tries until they do, with a
    // new store for each attempt.
    for (int attempt = 0; attempt < 100; ++attempt) {
        writeBytes(file, "[a]\nk=1\n");
        Settings settings(file);
        ASSERT_EQ(settings.rini("a", "k", -1), 1);
        std::optional<FileIdentity> before = fileIdentity(file);
        {
            // Opening for both reading and writing neither truncates nor replaces the file, so it
            // stays the same file with the same 8 bytes of length. The block closes the stream, so
            // the bytes are written before the identity is taken again.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.write("[a]\nk=2\n", 8);
        }
        if (fileIdentity(file) != before) {
            continue; // the tick went by: the times show the change on their own
        }
        // Size, times and identity all match those after the first read here, so only the file's
        // bytes can reveal the change.
        EXPECT_EQ(settings.rini("a", "k", -1), 2);
        return;
    }
    // Skipped, not failed: the situation never arose, so nothing was shown about the store.
    GTEST_SKIP() << "the file system's times never stood still across a rewrite";
}

// A burst of writes (a dialog's OK) is one replace of the file: until the flush the file is as
// it was and only the store that gathers reads its writes; then the file is byte for byte what
// the writes one after another leave.
TEST(Settings, GatheredWritesLandAsOneReplaceOfTheFileTheSingleWritesWouldLeave) {
    namespace fs = std::filesystem;
    const std::string before = "[a]\nk=1\n; kept\n[b]\nx=2\n";
    // "A " and "K" name the same entry as "a" and "k", so 6 must win over 5. The others add a
    // section with a value that needs escaping, and a key to an existing section.
    const SettingChange writes[] = {
        {"a", "k", "5"}, {"new", "n", "two\nlines"}, {"A ", "K", "6"}, {"b", "y", "3"}};
    TempFolder temp;
    fs::path one = temp / "one.ini";
    fs::path gathered = temp / "gathered.ini";
    writeBytes(one, before);
    writeBytes(gathered, before);
    // The reference: the same writes made one at a time, each going to the file at once.
    Settings single(one);
    for (const SettingChange& w : writes) {
        single.wini(w.section, w.key, w.value);
    }

    Settings store(gathered);
    store.gatherWrites();
    std::optional<FileIdentity> untouched = fileIdentity(gathered);
    for (const SettingChange& w : writes) {
        store.wini(w.section, w.key, w.value);
    }
    EXPECT_EQ(readBytes(gathered), before);
    // Equal bytes alone would not show a file replaced by an identical copy; the identity does.
    EXPECT_EQ(fileIdentity(gathered), untouched);
    EXPECT_EQ(store.rini("a", "k", -1), 6);
    EXPECT_EQ(store.rinis("new", "n", ""), "two\nlines");
    // A separate store knows nothing of the gathered writes and still finds the 1 on disk.
    EXPECT_EQ(Settings(gathered).rini("a", "k", -1), 1) << "another reader sees the old file";

    store.flush();
    EXPECT_EQ(readBytes(gathered), readBytes(one));
    // No flush follows. The store is moved into one that is destroyed at once, and the value must
    // still reach the file.
    store.wini("b", "y", "4");
    { Settings leaving = std::move(store); }
    EXPECT_EQ(Settings(gathered).rini("b", "y", -1), 4) << "written as the store goes";
}

TEST(Settings, NamesAFileCannotHoldStoreNothing) {
    struct Case {
        const char* section;
        const char* key;
    };
    // Stored as they are, such names would not read back: "k=v" with value 1 gives the line
    // "k=v=1", which is key k, ";k" starts like a comment and "[k" like a section header. A line
    // break would split the line.
    const Case cases[] = {{"", "k"},   {"  ", "k"},  {"a", ""},    {"a", " \t"}, {"a", "k=v"},
                          {"a]", "k"}, {"a\n", "k"}, {"a", "k\r"}, {"a", "[k"},  {"a", ";k"}};
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    for (const Case& c : cases) {
        settings.wini(c.section, c.key, "1");
        // Not even an empty file may appear, so the names must be rejected before anything is
        // created.
        EXPECT_FALSE(std::filesystem::exists(settings.path())) << c.section << "/" << c.key;
    }
}

TEST(Settings, AnEmptyPathIsNoFile) {
    TempFolder temp;
    // With the temporary folder as the current one, a file made from a relative name, such as a
    // lock or temporary file, would land there and be found below. Declared after temp, the guard
    // is destroyed before the folder.
    test::CurrentFolderGuard inTemp(temp.path());
    Settings settings{std::filesystem::path{}};
    settings.wini("a", "k", "1");
    // The default and not 1: without a file the written value is not kept in memory either.
    EXPECT_EQ(settings.rini("a", "k", 4), 4);
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

} // namespace
} // namespace dorvinex
