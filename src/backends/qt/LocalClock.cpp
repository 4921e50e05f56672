#include "backends/qt/LocalClock.h"

#include "backends/qt/QtText.h"

#include <QLocale>

#include <chrono>
#include <ctime>

namespace dorvinex::qt {

namespace {

// The first character of a locale format that is not part of a field: the separator between
// its fields, or the fallback where the format has none.
std::string separatorIn(const QString& format, const char* fallback) {
    for (QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) {
            return utf8Text(QString(c));
        }
    }
    return fallback;
}

} // namespace

Moment LocalClock::now() {
    using namespace std::chrono;
    int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t unixSeconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    Moment result = at(unixSeconds);
    result.millisecond = static_cast<int>(ms - unixSeconds * 1000);
    return result;
}

// glibc's localtime() looks at the zone file on every call, a file system lookup on each tick;
// localtime_r() never does. tzset() once a minute picks up a changed zone (TZ or
// /etc/localtime) in time for the next minute. A clock set back, or forward past the cached
// minute, leaves the cache and reads the zone again.
Moment LocalClock::at(int64_t unixSeconds) {
    if (known && unixSeconds >= minuteStart && unixSeconds - minuteStart < 60) {
        Moment result = minute;
        result.second = static_cast<int>(unixSeconds - minuteStart);
        return result;
    }
    tzset();
    auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return minute;
    }
    minute = {local.tm_year + 1900,
              local.tm_mon + 1,
              local.tm_mday,
              local.tm_wday,
              local.tm_hour,
              local.tm_min,
              0};
    // A leap second's tm_sec of 60 still falls inside its minute.
    int second = local.tm_sec < 60 ? local.tm_sec : 59;
    minuteStart = unixSeconds - second;
    known = true;
    Moment result = minute;
    result.second = second;
    return result;
}

DateTimeSeparators localeSeparators() {
    QLocale locale = QLocale::system();
    return {separatorIn(locale.dateFormat(QLocale::ShortFormat), "/"),
            separatorIn(locale.timeFormat(QLocale::ShortFormat), ":")};
}

} // namespace dorvinex::qt
