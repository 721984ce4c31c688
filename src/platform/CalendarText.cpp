#include "platform/CalendarText.h"

#include <ctime>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>
#if !defined(_WIN32)
#include <langinfo.h>
#endif

namespace platform {

namespace {

#if !defined(_WIN32)
// A text of the C library in the locale's own character set (LC_CTYPE),
// which need not be UTF-8.
QString fromLocaleText(const char* text)
{
    if (!text)
        return QString();
    std::mbstate_t state{};
    const char* source = text;
    const size_t size = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (size == size_t(-1))
        return QString::fromLocal8Bit(text);
    std::wstring wide(size, L'\0');
    state = std::mbstate_t{};
    source = text;
    std::mbsrtowcs(wide.data(), &source, size, &state);
    return QString::fromStdWString(wide);
}
#endif

// A twelve-hour time without its AM or PM names two moments: where the
// locale has no such words (German, French), the C locale's stand in for
// "%p" and "%P", and in "%r" (the locale's twelve-hour time) too.
std::wstring withDayHalfWords(const std::wstring& format, const std::tm& parts)
{
    wchar_t word[64] = {};
    if (std::wcsftime(word, std::size(word), L"%p", &parts) > 0 || format.find(L'%') == std::wstring::npos)
        return format;
    const bool pm = parts.tm_hour >= 12;
    static const std::wstring flags = L"_-0^#";
    std::wstring out;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != L'%') {
            out += format[i++];
            continue;
        }
        // A conversion: '%', flags, a width, an E or O, its letter.
        size_t j = i + 1;
        while (j < format.size() && (flags.find(format[j]) != std::wstring::npos || std::iswdigit(format[j])))
            ++j;
        if (j < format.size() && (format[j] == L'E' || format[j] == L'O'))
            ++j;
        if (j >= format.size()) {
            out += format.substr(i);
            break;
        }
        switch (format[j]) {
        case L'p': out += pm ? L"PM" : L"AM"; break;
        case L'P': out += pm ? L"pm" : L"am"; break;
        case L'r': out += pm ? L"%I:%M:%S PM" : L"%I:%M:%S AM"; break;
        default: out += format.substr(i, j - i + 1); break;
        }
        i = j + 1;
    }
    return out;
}

} // namespace

QString formatCalendarTime(const QString& format, int64_t seconds, bool utc)
{
    const time_t t = time_t(seconds);
    std::tm parts{};
#if defined(_WIN32)
    if (utc) {
        gmtime_s(&parts, &t);
    } else {
        _tzset();
        localtime_s(&parts, &t);
    }
#else
    if (utc) {
        gmtime_r(&t, &parts);
    } else {
        tzset();
        localtime_r(&t, &parts);
    }
#endif
    // Wide characters: the names of days and months come in whatever
    // character set the locale has.
    const std::wstring wideFormat = withDayHalfWords(format.toStdWString(), parts);
    wchar_t buffer[512] = {};
    const size_t length = std::wcsftime(buffer, std::size(buffer), wideFormat.c_str(), &parts);
    return QString::fromWCharArray(buffer, qsizetype(length));
}

QString localeDateTimeFormat()
{
#if defined(_WIN32)
    return QStringLiteral("%c");
#else
    const QString format = fromLocaleText(nl_langinfo(D_T_FMT));
    return format.isEmpty() ? QStringLiteral("%c") : format;
#endif
}

QString localeTimeFormat()
{
#if defined(_WIN32)
    return QStringLiteral("%X");
#else
    const QString format = fromLocaleText(nl_langinfo(T_FMT));
    return format.isEmpty() ? QStringLiteral("%X") : format;
#endif
}

} // namespace platform
