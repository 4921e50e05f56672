#include "face/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace dorvinex {
namespace {

// Friday 30 March 2001, 15:07:09.
constexpr Moment friday{2001, 3, 30, 5, 15, 7, 9};

Moment withTime(Moment m, int hour, int minute) {
    m.hour = hour;
    m.minute = minute;
    return m;
}

struct Case {
    Moment moment;
    std::string pattern;
    std::string expected;
};

void expectAll(const std::vector<Case>& cases, const DateTimeSeparators& separators = {}) {
    for (const Case& c : cases) {
        EXPECT_EQ(formatDateTime(c.moment, c.pattern, separators), c.expected)
            << "pattern \"" << c.pattern << "\" at " << c.moment.year << "-" << c.moment.month
            << "-" << c.moment.day << " " << c.moment.hour << ":" << c.moment.minute;
    }
}

TEST(FormatDateTime, ProgramPatternsAtTheExampleMoments) {
    const Moment sunday{2024, 1, 7, 0, 9, 30, 0};
    expectAll({
        {friday, "yy/mm/dd(aaa)", "01/03/30(金)"},
        {friday, " am/pm h:mm", " pm 3:07"},
        {friday, "am/pm h:mm", "pm 3:07"},
        {friday, "mm/dd(aaa)", "03/30(金)"},
        {withTime(friday, 0, 5), "am/pm h:mm", "am 12:05"},
        {withTime(friday, 12, 0), "am/pm h:mm", "pm 12:00"},
        {withTime(friday, 11, 59), "am/pm h:mm", "am 11:59"},
        {sunday, "yy/mm/dd(aaa)", "24/01/07(日)"},
        {friday, "mm/dd\naaa", "03/30\n金"},
        {friday, "yy/mm/dd(aaa)\r\n am/pm h:mm", "01/03/30(金)\r\n pm 3:07"},
        {friday, "", ""},
    });
}

TEST(FormatDateTime, YearTokens) {
    const Moment newYearsEve{2000, 12, 31, 0, 23, 59, 0};
    const Moment early{987, 2, 1, 4, 0, 0, 0};
    expectAll({
        {friday, "yyyy", "2001"},
        {friday, "yy", "01"},
        {friday, "y", "89"}, // 31 + 28 + 30
        {friday, "yyy", "0189"},
        {friday, "yyyyy", "200189"},
        {friday, "YYYY Yy", "2001 01"},
        {newYearsEve, "yyyy yy y", "2000 00 366"},
        {Moment{2100, 12, 31, 5, 0, 0, 0}, "y", "365"}, // a century year that is not leap
        {early, "yyyy yy y", "0987 87 32"},
    });
}

TEST(FormatDateTime, MonthTokens) {
    const Moment september{2023, 9, 5, 2, 8, 4, 0};
    expectAll({
        {friday, "m", "3"},
        {friday, "mm", "03"},
        {friday, "mmm", "Mar"},
        {friday, "mmmm", "March"},
        {friday, "mmmmm", "March3"},
        {friday, "MM MMM MMMM", "03 Mar March"},
        {september, "m mm mmm mmmm", "9 09 Sep September"},
        {Moment{2023, 12, 1, 5, 0, 0, 0}, "mm mmm mmmm", "12 Dec December"},
    });
}

TEST(FormatDateTime, MmIsTheMinuteNextToAnHourOrSecondsToken) {
    expectAll({
        {friday, "h:mm", "15:07"},
        {friday, "hh:mm", "15:07"},
        {friday, "h:m", "15:7"},
        {friday, "h mm", "15 07"},
        {friday, "h\"h\"mm", "15h07"},
        {friday, "h\nmm", "15\n07"},
        {friday, "mm:ss", "07:09"},
        {friday, "m:s", "7:9"},
        {friday, "mm\"'\"ss", "07'09"},
        {friday, "hh:mm:ss", "15:07:09"},
        {friday, "H:MM", "15:07"},
        // Otherwise the month.
        {friday, "yy/mm", "01/03"},
        {friday, "mm h", "03 15"},
        {friday, "h dd mm", "15 30 03"},
        {friday, "h:mm mm", "15:07 03"},
        {friday, "h am/pm mm", "3 pm 03"},
        {friday, "am/pm h mm", "pm 3 07"},
        {friday, "mm ss dd", "07 09 30"},
        // Names are always the month; n is always the minute.
        {friday, "h:mmm", "15:Mar"},
        {friday, "h:nn n yy/nn", "15:07 7 01/07"},
    });
}

TEST(FormatDateTime, DayTokens) {
    const Moment seventh{2024, 1, 7, 0, 0, 0, 0};
    const Moment wednesday{2024, 1, 3, 3, 0, 0, 0};
    expectAll({
        {friday, "d dd ddd dddd", "30 30 Fri Friday"},
        {seventh, "d dd ddd dddd", "7 07 Sun Sunday"},
        {wednesday, "dddd DDD", "Wednesday Wed"},
        {seventh, "ddddd", "Sunday7"},
    });
}

TEST(FormatDateTime, WeekdayTokensForEveryDay) {
    struct Day {
        const char* japanese;
        const char* abbreviation;
        const char* name;
    };
    const std::array<Day, 7> days{{{"日", "Sun", "Sunday"},
                                   {"月", "Mon", "Monday"},
                                   {"火", "Tue", "Tuesday"},
                                   {"水", "Wed", "Wednesday"},
                                   {"木", "Thu", "Thursday"},
                                   {"金", "Fri", "Friday"},
                                   {"土", "Sat", "Saturday"}}};
    for (int w = 0; w < 7; ++w) {
        const Moment m{2001, 3, 25 + w, w, 12, 0, 0}; // 25 March 2001 was a Sunday
        const Day& day = days[static_cast<size_t>(w)];
        std::string expected = std::string(day.japanese) + " " + day.japanese + "曜日 " +
                               day.japanese + " " + day.abbreviation + " " + day.name + " " +
                               std::to_string(w + 1);
        EXPECT_EQ(formatDateTime(m, "aaa aaaa AAA ddd dddd w"), expected) << w;
    }
    // Shorter runs of a are plain letters.
    EXPECT_EQ(formatDateTime(friday, "a aa aaaaa"), "a aa 金曜日a");
}

TEST(FormatDateTime, HoursOnTheTwentyFourAndTwelveHourClock) {
    struct Row {
        int hour;
        const char* h;
        const char* hh;
        const char* twelve;
    };
    // twelve: "h hh am/pm a/p"
    for (Row r : {Row{0, "0", "00", "12 12 am a"}, Row{1, "1", "01", "1 01 am a"},
                  Row{9, "9", "09", "9 09 am a"}, Row{11, "11", "11", "11 11 am a"},
                  Row{12, "12", "12", "12 12 pm p"}, Row{13, "13", "13", "1 01 pm p"},
                  Row{21, "21", "21", "9 09 pm p"}, Row{23, "23", "23", "11 11 pm p"}}) {
        Moment m = withTime(friday, r.hour, 0);
        EXPECT_EQ(formatDateTime(m, "h"), r.h) << r.hour;
        EXPECT_EQ(formatDateTime(m, "hh"), r.hh) << r.hour;
        EXPECT_EQ(formatDateTime(m, "h hh am/pm a/p"), r.twelve) << r.hour;
    }
    // The am/pm token may stand anywhere, even after the hour or on another line.
    expectAll({
        {friday, "h:mm\nAM/PM", "3:07\nPM"},
        {friday, "hh A/P", "03 P"},
        // Quoted or escaped, it is text and leaves the 24-hour clock in place.
        {friday, "h \"am/pm\"", "15 am/pm"},
        {friday, "h \\a\\m\\/\\p\\m", "15 am/pm"},
    });
}

TEST(FormatDateTime, AmPmTakesTheLetterCaseOfTheToken) {
    const Moment morning = withTime(friday, 3, 7);
    struct Row {
        const char* pattern;
        const char* morning;
        const char* afternoon;
    };
    for (Row r : {Row{"am/pm", "am", "pm"}, Row{"AM/PM", "AM", "PM"}, Row{"Am/Pm", "Am", "Pm"},
                  Row{"aM/Pm", "aM", "Pm"}, Row{"a/p", "a", "p"}, Row{"A/P", "A", "P"},
                  Row{"a/P", "a", "P"}}) {
        EXPECT_EQ(formatDateTime(morning, r.pattern), r.morning) << r.pattern;
        EXPECT_EQ(formatDateTime(friday, r.pattern), r.afternoon) << r.pattern;
    }
}

TEST(FormatDateTime, SecondsQuartersAndWeeks) {
    expectAll({
        {friday, "s ss", "9 09"},
        {withTime(friday, 0, 0), "nn:ss", "00:09"},
        {Moment{2001, 1, 1, 1, 0, 0, 0}, "q", "1"},
        {Moment{2001, 3, 31, 6, 0, 0, 0}, "q", "1"},
        {Moment{2001, 4, 1, 0, 0, 0, 0}, "q", "2"},
        {Moment{2001, 9, 30, 0, 0, 0, 0}, "Q", "3"},
        {Moment{2001, 12, 31, 1, 0, 0, 0}, "q", "4"},
        // Week 1 holds 1 January; every Sunday starts a new week.
        {Moment{2024, 1, 1, 1, 0, 0, 0}, "ww", "1"},
        {Moment{2024, 1, 6, 6, 0, 0, 0}, "ww", "1"},
        {Moment{2024, 1, 7, 0, 0, 0, 0}, "ww", "2"},
        {Moment{2023, 1, 1, 0, 0, 0, 0}, "ww", "1"},
        {Moment{2023, 1, 7, 6, 0, 0, 0}, "ww", "1"},
        {Moment{2023, 1, 8, 0, 0, 0, 0}, "WW", "2"},
        {Moment{2024, 12, 31, 2, 0, 0, 0}, "ww", "53"},
        {Moment{2000, 12, 31, 0, 0, 0, 0}, "ww", "54"}, // a leap year begun on a Saturday
        {Moment{2000, 12, 31, 0, 0, 0, 0}, "www", "541"},
    });
}

TEST(FormatDateTime, QuotedAndEscapedText) {
    expectAll({
        {friday, "\"yy\"yy", "yy01"},
        {friday, "\\y\\m\\d", "ymd"},
        {friday, "\"a/b:c\" a/b:c", "a/b:c a/b:c"},
        {friday, "\"\"", ""},
        {friday, "yy\"", "01"},
        {friday, "yy\"open mm", "01open mm"}, // an unclosed quote runs to the end
        {friday, "yy\\", "01\\"},             // a final backslash is kept
        {friday, "\\\"yy\\\"", "\"01\""},
        {friday, "\\\\", "\\"},
        {friday, "\"日\\\"", "日\\"},
    });
}

TEST(FormatDateTime, SeparatorsComeFromTheCaller) {
    const std::vector<Case> cases{
        {friday, "yy/mm/dd h:mm", "01-03-30 15.07"},
        {friday, "am/pm h:mm", "pm 3.07"}, // the slash of am/pm is no separator
        {friday, "a/p", "p"},
        {friday, "\\/\\:\"/:\"", "/:/:"},
    };
    expectAll(cases, DateTimeSeparators{"-", "."});
    EXPECT_EQ(formatDateTime(friday, "yy/mm/dd h:mm", {"年", ""}), "01年03年30 1507");
}

TEST(FormatDateTime, OtherBytesPassThroughUnchanged) {
    using namespace std::string_literals;
    for (const std::string& text :
         {"(x) [b] #@!,.-+=_"s, "日付 ☺"s, "\xff\xfe\x80\xc3"s, "x\0z\0"s, "\t\r\n"s, "AaBbCcEe"s,
          "a"s, "aa"s, "\xe6\x97"s /* a cut multi-byte character */}) {
        EXPECT_EQ(formatDateTime(friday, text), text);
    }
    // Around tokens too.
    EXPECT_EQ(formatDateTime(friday, "\xffyy\0mm"s), "\xff" + "01\0"s + "03");
}

TEST(FormatDateTime, OutputStaysWithinItsBound) {
    const Moment extreme{std::numeric_limits<int>::min(), 9, 30, 3, 23, 59, 59};
    const std::vector<std::string> patterns{"yyyy", "y", "yyy", "mmmm", "dddd", "aaaa", "d",
                                            "hh",   "m", "ww",  "w",    "q",    "ddddd"};
    for (const std::string& token : patterns) {
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            pattern += token;
        }
        for (const Moment& m : {extreme, Moment{2000, 12, 31, 0, 23, 59, 59}}) {
            EXPECT_LE(formatDateTime(m, pattern).size(), 3 * pattern.size()) << token;
        }
    }
    const std::string separators(100, '/');
    EXPECT_EQ(formatDateTime(friday, separators, {"abcde", ":"}).size(), 500u);
}

TEST(FormatNumber, ZerosGiveTheLeastNumberOfDigits) {
    struct Row {
        int64_t value;
        const char* pattern;
        const char* expected;
    };
    for (Row r : {Row{5, "00", "05"}, Row{0, "00", "00"}, Row{30, "00", "30"},
                  Row{123, "00", "123"}, Row{-5, "00", "-05"}, Row{-123, "00", "-123"},
                  Row{7, "", "7"}, Row{0, "", "0"}, Row{-7, "#", "-7"}, Row{42, "0000", "0042"},
                  Row{std::numeric_limits<int64_t>::max(), "0", "9223372036854775807"},
                  Row{std::numeric_limits<int64_t>::min(), "00", "-9223372036854775808"}}) {
        EXPECT_EQ(formatNumber(r.value, r.pattern), r.expected) << r.value << " " << r.pattern;
    }
}

// The C library's strftime as an independent oracle for the tokens it shares.

std::string strftimeOf(const char* format, const std::tm& tm) {
    std::array<char, 128> buffer{};
    size_t n = std::strftime(buffer.data(), buffer.size(), format, &tm);
    return std::string(buffer.data(), n);
}

// "007" -> "7", "05:07" -> "5:07": the leading zeros of the first number, one digit kept.
std::string withoutLeadingZeros(std::string s) {
    size_t zeros = 0;
    while (zeros + 1 < s.size() && s[zeros] == '0' && std::isdigit(s[zeros + 1])) {
        ++zeros;
    }
    return s.substr(zeros);
}

struct OracleCase {
    const char* pattern;
    const char* format;
    enum Adjust { None, NoLeadingZeros, PlusOne, WeekHoldingJanuaryFirst } adjust;
};

void PrintTo(const OracleCase& c, std::ostream* os) {
    *os << c.pattern << " vs " << c.format;
}

class MatchesStrftime : public testing::TestWithParam<OracleCase> {};

TEST_P(MatchesStrftime, OverEveryDayOfSeveralYears) {
    using namespace std::chrono;
    const OracleCase& c = GetParam();

    std::tm probe{};
    probe.tm_year = 101;
    probe.tm_mday = 1;
    std::string probed = strftimeOf(c.format, probe);
    if (probed.empty() || probed.find('%') != std::string::npos) {
        GTEST_SKIP() << "this C library's strftime does not implement " << c.format;
    }

    int n = 0;
    for (int y : {1900, 1999, 2000, 2001, 2004, 2023, 2024, 2100}) {
        const sys_days januaryFirst{year{y} / January / 1};
        const sys_days next{year{y + 1} / January / 1};
        const bool startsOnSunday = weekday{januaryFirst} == Sunday;
        for (sys_days d = januaryFirst; d < next; d += days{1}, ++n) {
            const year_month_day ymd{d};
            std::tm tm{};
            tm.tm_year = y - 1900;
            tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
            tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
            tm.tm_wday = static_cast<int>(weekday{d}.c_encoding());
            tm.tm_yday = static_cast<int>((d - januaryFirst).count());
            // Walk through every hour, minute and second over the days.
            tm.tm_hour = n * 5 % 24;
            tm.tm_min = n * 7 % 60;
            tm.tm_sec = n * 11 % 60;
            const Moment m{y,          tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                           tm.tm_hour, tm.tm_min,     tm.tm_sec};

            std::string expected = strftimeOf(c.format, tm);
            switch (c.adjust) {
            case OracleCase::None:
                break;
            case OracleCase::NoLeadingZeros:
                expected = withoutLeadingZeros(expected);
                break;
            case OracleCase::PlusOne:
                expected = std::to_string(std::stoi(expected) + 1);
                break;
            case OracleCase::WeekHoldingJanuaryFirst:
                // %U puts the days before the first Sunday in week 0.
                expected = std::to_string(std::stoi(expected) + (startsOnSunday ? 0 : 1));
                break;
            }
            ASSERT_EQ(formatDateTime(m, c.pattern), expected)
                << c.pattern << " on " << y << "-" << tm.tm_mon + 1 << "-" << tm.tm_mday << " "
                << tm.tm_hour << ":" << tm.tm_min << ":" << tm.tm_sec;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, MatchesStrftime,
    testing::Values(OracleCase{"yyyy", "%Y", OracleCase::None},
                    OracleCase{"yy", "%y", OracleCase::None},
                    OracleCase{"mm/dd/yy", "%m/%d/%y", OracleCase::None},
                    OracleCase{"m", "%m", OracleCase::NoLeadingZeros},
                    OracleCase{"d", "%d", OracleCase::NoLeadingZeros},
                    OracleCase{"hh:nn:ss", "%H:%M:%S", OracleCase::None},
                    OracleCase{"hh:mm", "%H:%M", OracleCase::None},
                    OracleCase{"h:mm", "%H:%M", OracleCase::NoLeadingZeros},
                    OracleCase{"mm:ss", "%M:%S", OracleCase::None},
                    OracleCase{"hh AM/PM", "%I %p", OracleCase::None},
                    OracleCase{"h:mm AM/PM", "%I:%M %p", OracleCase::NoLeadingZeros},
                    OracleCase{"ddd dddd", "%a %A", OracleCase::None},
                    OracleCase{"mmm mmmm", "%b %B", OracleCase::None},
                    OracleCase{"y", "%j", OracleCase::NoLeadingZeros},
                    OracleCase{"ww", "%U", OracleCase::WeekHoldingJanuaryFirst},
                    OracleCase{"w", "%w", OracleCase::PlusOne}),
    [](const testing::TestParamInfo<OracleCase>& testInfo) {
        std::string name;
        for (const char* p = testInfo.param.format; *p != '\0'; ++p) {
            if (std::isalpha(static_cast<unsigned char>(*p))) {
                name += *p;
            }
        }
        return name + "_" + std::to_string(testInfo.index);
    });

} // namespace
} // namespace dorvinex
