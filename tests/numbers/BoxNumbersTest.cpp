/*
 * Runs tables of typed texts through the functions that read a box, and numbers through those that
 * write them back. The readers differ in how much of the text must be a number and in which values
 * they refuse. A snapshot builds on them: it restores a whole number where the text gives an
 * accepted one, and the text itself otherwise. The writing tests demand plain digits, however
 * large or small the number is.
 */
#include "numbers/BoxNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace dorvinex {
namespace {

TEST(BoxNumbers, ReadTheNumbersInABoxesText) {
    struct Case {
        const char* text;
        // Empty unless the text, apart from blanks around it, is one number: "10.5pt" and "1 2"
        // give none.
        std::optional<double> whole;
        // Zero also stands for "no number here", so "abc" and "0" cannot be told apart by this
        // reading.
        double leading;
        // The whole text's number rounded to 32 bits, not the leading one: "10.5pt" has none,
        // though its leading 10.5 could be rounded.
        std::optional<int32_t> rounded;
    };
    const Case cases[] = {
        {"7", 7, 7, 7},
        {"07", 7, 7, 7},
        {" 7.0 ", 7, 7, 7},
        {"7.5", 7.5, 7.5, 8}, // halves to the even neighbour
        {"6.5", 6.5, 6.5, 6},
        {"-2.5", -2.5, -2.5, -2},
        {"+3", 3, 3, 3},
        {"7.", 7, 7, 7},
        {".5", 0.5, 0.5, 0},
        {"10.5pt", std::nullopt, 10.5, std::nullopt},
        {"", std::nullopt, 0, std::nullopt},
        {"   ", std::nullopt, 0, std::nullopt},
        {"abc", std::nullopt, 0, std::nullopt},
        {".", std::nullopt, 0, std::nullopt},
        {"-", std::nullopt, 0, std::nullopt},
        {"1 2", std::nullopt, 1, std::nullopt},
        {"2147483647", 2147483647.0, 2147483647.0, 2147483647},
        {"2147483648", 2147483648.0, 2147483648.0, std::nullopt}, // beyond 32 bits
        {"-2147483649", -2147483649.0, -2147483649.0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberIn(c.text), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(leadingNumber(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(wholeNumber(c.text), c.rounded) << '"' << c.text << '"';
    }
}

// 400 nines exceed the largest double, about 1.8e308. The leading number becomes infinity, while
// the two readers that promise a usable value give none.
TEST(BoxNumbers, HundredsOfDigitsAreTooLargeNotZero) {
    std::string nines(400, '9');
    EXPECT_TRUE(std::isinf(leadingNumber(nines)));
    EXPECT_EQ(wholeNumber(nines), std::nullopt);
    EXPECT_EQ(fontSizeIn(nines), std::nullopt);

    // Too small for a double is a zero, not too large.
    std::string tiny = "0." + std::string(400, '0') + "1";
    // The text is 1e-401, below the smallest positive double of about 5e-324, so it reads as a
    // real 0 and the whole number is present.
    EXPECT_EQ(leadingNumber(tiny), 0);
    EXPECT_EQ(wholeNumber(tiny), 0);
    EXPECT_EQ(leadingNumberText(tiny), "0");
}

// A size must be above 0 and at most 1000, and the text must hold nothing else but blanks. "1e3"
// is refused although 1000 is allowed, since an exponent is not read.
TEST(BoxNumbers, OnlySizesALineCanTakeAreApplied) {
    struct Case {
        const char* text;
        std::optional<float> size;
    };
    const Case cases[] = {
        {"9", 9.0f},   {"10.5", 10.5f}, {" 16 ", 16.0f},        {"1000", 1000.0f},
        {"0", {}},     {"-4", {}},      {"1000.5", {}},         {"", {}},
        {"12abc", {}}, {"1e3", {}},     {"99999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fontSizeIn(c.text), c.size) << '"' << c.text << '"';
    }
}

// Restoring may change the text: "07" comes back as "7". For a size box the range counts after
// rounding too, so "999.6" gives "1000" but "0.4" stays as typed.
TEST(BoxNumbers, SnapshotsKeepTheTextOfABoxWithoutAWholeNumber) {
    struct Case {
        BoxSnapshot snapshot;
        const char* restored;
    };
    const Case cases[] = {
        {snapshotOf("07"), "7"},
        {snapshotOf("7.5"), "8"},
        {snapshotOf(""), ""},
        {snapshotOf("seven"), "seven"},
        {snapshotOf("99999999999"), "99999999999"},
        // A size box: the whole number only of a size its line takes.
        {sizeSnapshotOf("10.5"), "10"},
        {sizeSnapshotOf("11.5"), "12"},
        {sizeSnapshotOf(" 16 "), "16"},
        {sizeSnapshotOf("999.6"), "1000"},
        {sizeSnapshotOf(""), ""},
        {sizeSnapshotOf("0"), "0"},
        {sizeSnapshotOf("abc"), "abc"},
        {sizeSnapshotOf("0.4"), "0.4"}, // rounds to 0, which no line takes
        {sizeSnapshotOf("-3"), "-3"},
        {sizeSnapshotOf("5000"), "5000"},
        {sizeSnapshotOf("12pt"), "12pt"},
        {sizeSnapshotOf("1e999"), "1e999"},
        {sizeSnapshotOf("99999999999"), "99999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.snapshot.restored(), c.restored) << '"' << c.snapshot.text << '"';
    }
}

TEST(BoxNumbers, DecimalTextIsTheShortestThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Never an exponent: the settings file's integer read would take 1e+05 as 1.
    const Case cases[] = {
        {12, "12"},
        {10.5, "10.5"},
        {0, "0"},
        {-3, "-3"},
        {0.1, "0.1"},
        {100000, "100000"},
        {0.0005, "0.0005"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        // From 2^53 on, the digits typed and not the double's exact expansion.
        {1e23, "100000000000000000000000"},
        {-1e23, "-100000000000000000000000"},
        {9007199254740992, "9007199254740992"},
        {1.2345678901234567e30, "1234567890123456700000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimalText(c.value), c.text) << c.value;
    }
    // 17 significant digits and 292 zeros make the 309 digits of the largest double.
    EXPECT_EQ(decimalText(std::numeric_limits<double>::max()),
              "17976931348623157" + std::string(292, '0'));
    // The smallest positive double, with its one significant digit in the 324th decimal place.
    EXPECT_EQ(decimalText(5e-324), "0." + std::string(323, '0') + "5");
}

// Reading stops at the first character that cannot continue the number, so "1e999" gives "1".
// Where a double would overflow, the digits are copied instead: a plus sign, leading zeros and a
// bare final point go, but the fraction ".50" keeps its last zero.
TEST(BoxNumbers, TheLeadingNumberIsWrittenInDigits) {
    const std::string nines(400, '9');
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"12", "12"},
        {"10.5pt", "10.5"},
        {" 0012", "12"},
        {"", "0"},
        {"abc", "0"},
        {"1e999", "1"},
        {"-0", "0"},
        // Too large for a double: the digits themselves, never "inf".
        {nines, nines},
        {nines + "pt", nines},
        {"+00" + nines + ".50", nines + ".50"},
        {nines + ".", nines},
        {"-" + nines, "-" + nines},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leadingNumberText(c.text), c.written) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace dorvinex
