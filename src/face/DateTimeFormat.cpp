#include "face/DateTimeFormat.h"

#include "base/Check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The pattern language.
//
// The pattern is cut into tokens from left to right; at each place the longest token wins, so
// "yyy" is "yy" then "y" and "mmmmm" is "mmmm" then "m". Token letters match in either case
// ("YY/MM/DD" is "yy/mm/dd"); names are always written as listed below.
//
//   yyyy  year, four digits at least        yy    year's last two digits
//   y     day of the year, 1..366
//   mmmm  month name (January)              mmm   month abbreviation (Jan)
//   mm    month or minute, two digits       m     month or minute, no leading zero
//   dddd  weekday name (Sunday)             ddd   weekday abbreviation (Sun)
//   dd    day of the month, two digits      d     day of the month, no leading zero
//   aaaa  Japanese weekday with its suffix (金曜日)   aaa  Japanese weekday (金)
//   hh    hour, two digits                  h     hour, no leading zero
//   nn    minute, two digits                n     minute, no leading zero
//   ss    second, two digits                s     second, no leading zero
//   am/pm am or pm                          a/p   a or p
//   ww    week of the year, 1..54           w     day of the week, 1 (Sunday)..7
//   q     quarter, 1..4
//   /  :  the caller's date and time separators
//
// "m" and "mm" stand for the minute when the nearest date or time token before them is an hour
// token (h, hh), or the nearest one after them is a seconds token (s, ss); otherwise for the
// month. Separators, literal text and line breaks are not date or time tokens, so "h:mm" and
// "mm:ss" give minutes and "yy/mm" the month. am/pm is a token, so in "h am/pm mm" the month
// follows. "mmm" and "mmmm" are always the month.
//
// h and hh run on the 12-hour clock (0 and 12 give 12) when an am/pm or a/p token stands
// anywhere in the pattern. Those tokens write each letter in the case it has in the token:
// "am/pm" gives am, "AM/PM" gives PM, "Am/Pm" gives Am; "A/P" gives A or P.
//
// Weeks start on Sunday and week 1 holds 1 January, so 31 December of a leap year that began on
// a Saturday falls in week 54.
//
// Text in double quotes is copied without its quotes; a quote that is never closed makes the
// rest of the pattern literal, so nothing typed after it is lost. A backslash copies the byte
// after it; a backslash at the very end is copied itself. Every other byte is copied unchanged,
// whatever it is (NUL, a piece of a multi-byte character, invalid UTF-8): no token contains such
// a byte, so a multi-byte character always comes through whole.
//
// Each pattern byte gives at most three bytes of output, or one separator, which keeps the
// output within the bound the header states (the longest are "y" -> 366 and four-byte tokens
// giving nine-byte names).

namespace dorvinex {

namespace {

enum class Kind {
    Literal,
    DateSeparator,
    TimeSeparator,
    FullYear,
    ShortYear,
    DayOfYear,
    MonthOrMinute,
    Month,
    MonthAbbreviation,
    MonthName,
    Day,
    WeekdayAbbreviation,
    WeekdayName,
    JapaneseWeekday,
    JapaneseWeekdayName,
    Hour,
    Minute,
    Second,
    AmPm,
    AP,
    WeekOfYear,
    DayOfWeek,
    Quarter,
};

// A piece of the pattern: for a literal the bytes to copy, for a token its letters as written
// (their count is the least number of digits, their case the case of am/pm).
struct Token {
    Kind kind;
    std::string_view text;
};

constexpr std::array<std::string_view, 12> monthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> weekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> japaneseWeekdays{"日", "月", "火", "水",
                                                           "木", "金", "土"};
constexpr std::string_view japaneseWeekdaySuffix = "曜日";
static_assert(sizeof("日") == 4, "the execution character set must be UTF-8");

constexpr std::array<int, 12> daysBeforeMonth{0,   31,  59,  90,  120, 151,
                                              181, 212, 243, 273, 304, 334};

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerWord) {
    return text.size() >= lowerWord.size() &&
           std::equal(lowerWord.begin(), lowerWord.end(), text.begin(),
                      [](char w, char t) { return w == lowerAscii(t); });
}

// How many times the text begins with the letter, in either case, counting at most `most`.
size_t runOf(std::string_view text, char lowerLetter, size_t most) {
    size_t n = 0;
    while (n < most && n < text.size() && lowerAscii(text[n]) == lowerLetter) {
        ++n;
    }
    return n;
}

// The date or time token at the start of the text, if one starts there.
std::optional<Token> letterToken(std::string_view text) {
    auto token = [&](Kind kind, size_t length) { return Token{kind, text.substr(0, length)}; };
    switch (lowerAscii(text.front())) {
    case 'y': {
        size_t n = runOf(text, 'y', 4);
        if (n == 4) {
            return token(Kind::FullYear, 4);
        }
        return n >= 2 ? token(Kind::ShortYear, 2) : token(Kind::DayOfYear, 1);
    }
    case 'm': {
        size_t n = runOf(text, 'm', 4);
        if (n == 4) {
            return token(Kind::MonthName, 4);
        }
        return n == 3 ? token(Kind::MonthAbbreviation, 3) : token(Kind::MonthOrMinute, n);
    }
    case 'd': {
        size_t n = runOf(text, 'd', 4);
        if (n == 4) {
            return token(Kind::WeekdayName, 4);
        }
        return n == 3 ? token(Kind::WeekdayAbbreviation, 3) : token(Kind::Day, n);
    }
    case 'h':
        return token(Kind::Hour, runOf(text, 'h', 2));
    case 'n':
        return token(Kind::Minute, runOf(text, 'n', 2));
    case 's':
        return token(Kind::Second, runOf(text, 's', 2));
    case 'w':
        return runOf(text, 'w', 2) == 2 ? token(Kind::WeekOfYear, 2) : token(Kind::DayOfWeek, 1);
    case 'q':
        return token(Kind::Quarter, 1);
    case 'a': {
        if (startsWithIgnoringCase(text, "am/pm")) {
            return token(Kind::AmPm, 5);
        }
        if (startsWithIgnoringCase(text, "a/p")) {
            return token(Kind::AP, 3);
        }
        size_t n = runOf(text, 'a', 4);
        if (n == 4) {
            return token(Kind::JapaneseWeekdayName, 4);
        }
        if (n == 3) {
            return token(Kind::JapaneseWeekday, 3);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    while (!pattern.empty()) {
        size_t used = 1;
        if (pattern.front() == '"') {
            size_t close = pattern.find('"', 1);
            size_t end = close == std::string_view::npos ? pattern.size() : close;
            tokens.push_back({Kind::Literal, pattern.substr(1, end - 1)});
            used = std::min(end + 1, pattern.size());
        } else if (pattern.front() == '\\' && pattern.size() > 1) {
            tokens.push_back({Kind::Literal, pattern.substr(1, 1)});
            used = 2;
        } else if (pattern.front() == '/') {
            tokens.push_back({Kind::DateSeparator, pattern.substr(0, 1)});
        } else if (pattern.front() == ':') {
            tokens.push_back({Kind::TimeSeparator, pattern.substr(0, 1)});
        } else if (std::optional<Token> token = letterToken(pattern)) {
            tokens.push_back(*token);
            used = token->text.size();
        } else {
            tokens.push_back({Kind::Literal, pattern.substr(0, 1)});
        }
        pattern.remove_prefix(used);
    }
    return tokens;
}

bool isDateOrTime(Kind kind) {
    return kind != Kind::Literal && kind != Kind::DateSeparator && kind != Kind::TimeSeparator;
}

// Walks the tokens in one direction and makes each "m"/"mm" whose nearest date or time token on
// the side walked from is of the kind `neighbour` a minute.
template <typename Iterator>
void minutesBeside(Iterator first, Iterator last, Kind neighbour) {
    Kind nearest = Kind::Literal;
    for (Iterator it = first; it != last; ++it) {
        if (!isDateOrTime(it->kind)) {
            continue;
        }
        if (it->kind == Kind::MonthOrMinute && nearest == neighbour) {
            it->kind = Kind::Minute;
        }
        nearest = it->kind;
    }
}

void resolveMonthOrMinute(std::vector<Token>& tokens) {
    minutesBeside(tokens.begin(), tokens.end(), Kind::Hour);
    minutesBeside(tokens.rbegin(), tokens.rend(), Kind::Second);
    for (Token& token : tokens) {
        if (token.kind == Kind::MonthOrMinute) {
            token.kind = Kind::Month;
        }
    }
}

void appendPadded(std::string& out, int64_t value, size_t digits) {
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::array<char, 20> reversed{};
    size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        out += '-';
    }
    if (digits > count) {
        out.append(digits - count, '0');
    }
    out.append(std::make_reverse_iterator(reversed.begin() + static_cast<std::ptrdiff_t>(count)),
               reversed.rend());
}

// The letters of `lowerWord`, each in the case of the letter at the same place in `model`.
void appendInCaseOf(std::string& out, std::string_view lowerWord, std::string_view model) {
    for (size_t i = 0; i < lowerWord.size(); ++i) {
        char c = lowerWord[i];
        out += isUpperAscii(model[i]) ? static_cast<char>(c - 'a' + 'A') : c;
    }
}

int floorMod(int value, int divisor) {
    int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The fields as the tables may use them: a host that broke the moment's ranges still never
// reads outside a table.
struct Fields {
    int monthIndex; // 0..11
    int weekday;    // 0..6
    int dayOfYear;  // 1..366
    int weekOfYear; // 1..54
};

Fields fieldsOf(const Moment& moment) {
    Fields fields{};
    fields.monthIndex = std::clamp(moment.month, 1, 12) - 1;
    fields.weekday = std::clamp(moment.weekday, 0, 6);
    bool leapDay = fields.monthIndex >= 2 && isLeapYear(moment.year);
    fields.dayOfYear =
        daysBeforeMonth[static_cast<size_t>(fields.monthIndex)] + moment.day + (leapDay ? 1 : 0);
    // Week 1 runs from 1 January to the first Saturday; each Sunday starts the next week.
    int januaryFirstWeekday = floorMod(fields.weekday - (fields.dayOfYear - 1), 7);
    fields.weekOfYear = (fields.dayOfYear - 1 + januaryFirstWeekday) / 7 + 1;
    return fields;
}

} // namespace

std::string formatDateTime(const Moment& moment, std::string_view pattern,
                           const DateTimeSeparators& separators) {
    std::vector<Token> tokens = tokenize(pattern);
    resolveMonthOrMinute(tokens);
    bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
        return token.kind == Kind::AmPm || token.kind == Kind::AP;
    });
    Fields fields = fieldsOf(moment);
    auto month = static_cast<size_t>(fields.monthIndex);
    auto weekday = static_cast<size_t>(fields.weekday);
    bool afternoon = moment.hour >= 12;
    int hour = moment.hour;
    if (twelveHour) {
        hour = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
    }

    std::string out;
    out.reserve(pattern.size() * 2);
    for (const Token& token : tokens) {
        size_t digits = token.text.size();
        switch (token.kind) {
        case Kind::Literal:
            out += token.text;
            break;
        case Kind::DateSeparator:
            out += separators.date;
            break;
        case Kind::TimeSeparator:
            out += separators.time;
            break;
        case Kind::FullYear:
            appendPadded(out, moment.year, 4);
            break;
        case Kind::ShortYear:
            appendPadded(out, floorMod(moment.year, 100), 2);
            break;
        case Kind::DayOfYear:
            appendPadded(out, fields.dayOfYear, 1);
            break;
        case Kind::Month:
            appendPadded(out, moment.month, digits);
            break;
        case Kind::MonthAbbreviation:
            out += monthNames[month].substr(0, 3);
            break;
        case Kind::MonthName:
            out += monthNames[month];
            break;
        case Kind::Day:
            appendPadded(out, moment.day, digits);
            break;
        case Kind::WeekdayAbbreviation:
            out += weekdayNames[weekday].substr(0, 3);
            break;
        case Kind::WeekdayName:
            out += weekdayNames[weekday];
            break;
        case Kind::JapaneseWeekday:
            out += japaneseWeekdays[weekday];
            break;
        case Kind::JapaneseWeekdayName:
            out += japaneseWeekdays[weekday];
            out += japaneseWeekdaySuffix;
            break;
        case Kind::Hour:
            appendPadded(out, hour, digits);
            break;
        case Kind::MonthOrMinute:
            STOP_IF(token.kind == Kind::MonthOrMinute); // resolveMonthOrMinute leaves none
            break;
        case Kind::Minute:
            appendPadded(out, moment.minute, digits);
            break;
        case Kind::Second:
            appendPadded(out, moment.second, digits);
            break;
        case Kind::AmPm:
            appendInCaseOf(out, afternoon ? "pm" : "am", token.text.substr(afternoon ? 3 : 0, 2));
            break;
        case Kind::AP:
            appendInCaseOf(out, afternoon ? "p" : "a", token.text.substr(afternoon ? 2 : 0, 1));
            break;
        case Kind::WeekOfYear:
            appendPadded(out, fields.weekOfYear, 1);
            break;
        case Kind::DayOfWeek:
            appendPadded(out, fields.weekday + 1, 1);
            break;
        case Kind::Quarter:
            appendPadded(out, fields.monthIndex / 3 + 1, 1);
            break;
        }
    }
    return out;
}

// Only the zeros of the pattern count; any other character in it is ignored.
std::string formatNumber(int64_t value, std::string_view pattern) {
    std::string out;
    appendPadded(out, value, static_cast<size_t>(std::count(pattern.begin(), pattern.end(), '0')));
    return out;
}

} // namespace dorvinex
