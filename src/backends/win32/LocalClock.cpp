#include "backends/win32/LocalClock.h"

#include "settings/win32/WideText.h"

#include <windows.h>

#include <iterator>
#include <string>

namespace dorvinex::win32 {

Moment localMoment() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth,  now.wDay,    now.wDayOfWeek,
            now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

namespace {

std::string localeText(LCTYPE item, const char* fallback) {
    wchar_t text[16]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, static_cast<int>(std::size(text))) ==
        0) {
        return fallback;
    }
    return wideToUtf8(text);
}

} // namespace

DateTimeSeparators localeSeparators() {
    return {localeText(LOCALE_SDATE, "/"), localeText(LOCALE_STIME, ":")};
}

} // namespace dorvinex::win32
