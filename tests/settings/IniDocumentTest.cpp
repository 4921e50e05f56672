#include "settings/IniDocument.h"

#include "settings/ValueText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dorvinex {
namespace {

TEST(IniDocument, FindsTheFirstEntryByNameIgnoringCaseAndBlanks) {
    struct Case {
        const char* file = nullptr;
        const char* section = nullptr;
        const char* key = nullptr;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"[Body color]\nred=79\n", "Body color", "red  ", "79"},
        {"[Body color]\nred=79\n", "  BODY COLOR ", "Red", "79"},
        {"[ Body color ]\n  red  =  79  \n", "Body color", "red", "79"},
        {"[Body color]\r\nred=79\r\n", "body color", "red", "79"}, // CRLF
        {"[Body color]\nred=79", "Body color", "red", "79"},       // no final line break
        {"[a]\rk=1\r[b]\rx=2\r", "b", "x", "2"},                   // old-style lone CRs
        {"[a]\r\nk=v\r\r\n", "a", "k", "v"}, // a stray CR before CRLF is no part of the value
        {"[Body color]\nred=\n", "Body color", "red", ""},
        {"[Body color]\nred = a = b\n", "Body color", "red", "a = b"}, // the first "=" divides
        {"[Body color]\ngreen=1\n", "Body color", "red", std::nullopt},
        {"[moji color]\nred=1\n", "Body color", "red", std::nullopt},
        {"red=1\n[Body color]\n", "Body color", "red", std::nullopt}, // before any section
        {"[a]\nk=1\nk=2\n[a]\nk=3\n", "a", "k", "1"},                 // duplicates: first wins
        {"[a]\n[a]\nk=3\n", "a", "k", "3"}, // first entry across repeated sections
        {"[a]\n;k=1\nk\n[b]\nk=2\n", "a", "k", std::nullopt}, // comment, no "=", other section
        {"\xEF\xBB\xBF[a]\nk=1\n", "a", "k", "1"},            // UTF-8 byte order mark
        {"  [a]  ; note\nk=1\n", "a", "k", "1"},
        {"[a]x]\nk=1\n", "a]x", "k", "1"}, // the last "]" closes the name
        {"[a\nk=1\n", "a", "k", std::nullopt},
        {"[a]\nk=\"quoted\"\n", "a", "k", "\"quoted\""}, // quotes are part of the value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument(c.file, {}).value(c.section, c.key), c.value) << c.file;
    }
}

TEST(IniDocument, WriteReplacesInPlaceOrAppendsAndKeepsEveryOtherLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        // Replace in place, keeping what stands before the "=".
        {"[wx]\nwx=50\n", "wx", "wx", "-120", "[wx]\nwx=-120\n"},
        {"[wx]\n  WX = 50  \n", "wx", "wx", "7", "[wx]\n  WX =7\n"},
        {"[wx]\nwx=  \n", "wx", "wx", " 7", "[wx]\nwx= 7\n"},
        {"[wx]\r\nwx=50\r\n[sy]\r\n", "wx", "wx", "7", "[wx]\r\nwx=7\r\n[sy]\r\n"},
        {"[a]\nk=1\n[a]\nk=2\n", "a", "k", "9", "[a]\nk=9\n[a]\nk=2\n"},
        {"[a]\n[a]\nk=2\n", "a", "k", "9", "[a]\n[a]\nk=9\n"},
        // Append to the first section of the name, after its last non-blank line.
        {"[a]\nx=1\n\n[b]\n", "a", "k", "2", "[a]\nx=1\nk=2\n\n[b]\n"},
        {"[a]\n; note\n[b]\n", "A", "k", "2", "[a]\n; note\nk=2\n[b]\n"},
        {"[a]\nx=1", "a", "k", "2", "[a]\nx=1\nk=2\n"},
        {"[a]\r\nx=1", "a", "k", "2", "[a]\r\nx=1\r\nk=2\r\n"},
        {"[a]\n[b]\n[a]\n", "a", "k", "2", "[a]\nk=2\n[b]\n[a]\n"},
        // Append the section, names without their blanks.
        {"", "Body color", "red  ", "79", "[Body color]\nred=79\n"},
        {"[a]\r\nx=1\r\n", " b ", "k", "2", "[a]\r\nx=1\r\n[b]\r\nk=2\r\n"},
        {"[a]\nx=1", "b", "k", "2", "[a]\nx=1\n[b]\nk=2\n"},
        {"junk\x01\x02\n", "b", "k", "2", "junk\x01\x02\n[b]\nk=2\n"},
        {"k=1\n", "b", "k", "2", "k=1\n[b]\nk=2\n"}, // an entry before any section stays
        {"\xEF\xBB\xBF", "b", "k", "2", "\xEF\xBB\xBF\n[b]\nk=2\n"},
        {"\xEF\xBB\xBF[b]\nk=1\n", "b", "k", "2", "\xEF\xBB\xBF[b]\nk=2\n"},
        // A lone CR ends a line, as in old-style files, and added lines take it as their break
        // when the file has no other; stray CRs before a CRLF belong to its break.
        {"[a]\rk=1\r[b]\rx=1", "a", "k", "2", "[a]\rk=2\r[b]\rx=1"},
        {"[a]\rk=1\r[b]\rx=1", "b", "y", "2", "[a]\rk=1\r[b]\rx=1\ry=2\r"},
        {"[a]\rk=1\n", "a", "k", "2", "[a]\rk=2\n"},
        {"[a]\rx=1\n", "a", "k", "2", "[a]\rx=1\nk=2\n"},
        {"[a]\r\r\nx=1\r\r\n[b]\r\n", "a", "k", "2", "[a]\r\r\nx=1\r\r\nk=2\r\n[b]\r\n"},
        {"[a]\r\r\rx=1\r\r", "a", "k", "2", "[a]\r\r\rx=1\rk=2\r\r"}, // empty lines between
    };
    for (const Case& c : cases) {
        IniDocument document(c.before, {});
        document.setValue(c.section, c.key, c.value);
        EXPECT_EQ(document.bytes(), c.after) << c.before;
        EXPECT_EQ(document.value(c.section, c.key), trimBlanks(c.value)) << c.before;
    }
}

TEST(IniDocument, ANewFileTakesTheCodecsLineBreak) {
    TextCodec windows{{}, {}, "\r\n"};
    IniDocument document("", windows);
    document.setValue("a", "k", "1");
    document.setValue("b", "k", "2");
    EXPECT_EQ(document.bytes(), "[a]\r\nk=1\r\n[b]\r\nk=2\r\n");

    IniDocument unix("[a]\nk=1\n", windows); // an existing file keeps its own
    unix.setValue("b", "k", "2");
    EXPECT_EQ(unix.bytes(), "[a]\nk=1\n[b]\nk=2\n");
}

TEST(IniDocument, NamesAndValuesCrossTheCodec) {
    // A stand-in code page: the file spells "é" as one byte 0xE9.
    auto replace = [](std::string_view text, std::string_view from, std::string_view to) {
        std::string out(text);
        for (std::size_t at = out.find(from); at != std::string::npos;
             at = out.find(from, at + to.size())) {
            out.replace(at, from.size(), to);
        }
        return out;
    };
    TextCodec latin{[&](std::string_view t) { return replace(t, "\xC3\xA9", "\xE9"); },
                    [&](std::string_view t) { return replace(t, "\xE9", "\xC3\xA9"); }};
    IniDocument document("[caf\xE9]\nn\xE9=\xE9t\xE9\n", latin);
    EXPECT_EQ(document.value("café", "né"), "été");
    document.setValue("café", "clé", "thé");
    EXPECT_EQ(document.bytes(), "[caf\xE9]\nn\xE9=\xE9t\xE9\ncl\xE9=th\xE9\n");

    // With a byte order mark the file is UTF-8 and the codec stays out of it.
    IniDocument marked("\xEF\xBB\xBF[café]\nné=été\n", latin);
    EXPECT_EQ(marked.value("café", "né"), "été");
    marked.setValue("café", "clé", "thé");
    EXPECT_EQ(marked.bytes(), "\xEF\xBB\xBF[café]\nné=été\nclé=thé\n");
}

TEST(IniDocument, AValueTheCodecCannotCarryTurnsTheFileIntoUtf8) {
    // A stand-in code page that has "é" (one byte, 0xE9) and writes any other character it
    // lacks as "?", as an ANSI code page does.
    TextCodec latin{[](std::string_view text) {
                        std::string out;
                        for (std::size_t i = 0; i < text.size(); ++i) {
                            auto c = static_cast<unsigned char>(text[i]);
                            if (text.substr(i).starts_with("\xC3\xA9")) {
                                out += '\xE9';
                                ++i;
                            } else if (c >= 0xC0 || c < 0x80) {
                                out += c < 0x80 ? text[i] : '?';
                            }
                        }
                        return out;
                    },
                    [](std::string_view bytes) {
                        std::string out;
                        for (char c : bytes) {
                            out += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
                        }
                        return out;
                    },
                    "\r\n"};
    const std::string gothic = "ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
    const std::string bom = "\xEF\xBB\xBF";

    IniDocument carried("[font]\r\nup=caf\xE9\r\n", latin);
    carried.setValue("font", "down", "th\xC3\xA9");
    EXPECT_EQ(carried.bytes(), "[font]\r\nup=caf\xE9\r\ndown=th\xE9\r\n");

    IniDocument upgraded("[font]\r\nup=caf\xE9\r\n[n\xE9]\r\nk\xE9=1\r\n", latin);
    upgraded.setValue("font", "down", gothic);
    const std::string utf8 =
        bom + "[font]\r\nup=caf\xC3\xA9\r\ndown=" + gothic + "\r\n[n\xC3\xA9]\r\nk\xC3\xA9=1\r\n";
    EXPECT_EQ(upgraded.bytes(), utf8);
    EXPECT_EQ(upgraded.value("font", "up"), "caf\xC3\xA9"); // every other value keeps its meaning
    EXPECT_EQ(upgraded.value("n\xC3\xA9", "k\xC3\xA9"), "1");
    EXPECT_EQ(upgraded.value("font", "down"), gothic);
    upgraded.setValue("font", "up", "th\xC3\xA9"); // UTF-8 from now on
    EXPECT_EQ(upgraded.bytes(), bom + "[font]\r\nup=th\xC3\xA9\r\ndown=" + gothic +
                                    "\r\n[n\xC3\xA9]\r\nk\xC3\xA9=1\r\n");

    IniDocument fresh("", latin);
    fresh.setValue("font", "up", gothic);
    EXPECT_EQ(fresh.bytes(), bom + "[font]\r\nup=" + gothic + "\r\n");
    EXPECT_EQ(fresh.value("font", "up"), gothic);
}

} // namespace
} // namespace dorvinex
