#pragma once
// Times of day as the C library writes them, in the conventions of the
// program's locale (LC_TIME): a moment written with a strftime format, as
// UTC or as the local time of the zone in effect. The zone (TZ) is read
// afresh at every call, as Qt's own local times read it.
#include <QString>
#include <cstdint>

namespace platform {

// The moment (seconds since the epoch) written with the strftime format.
// Where the locale has no words for AM and PM, the C locale's are written.
QString formatCalendarTime(const QString& format, int64_t seconds, bool utc);

// What "%c" (the date and time) and "%X" (the time) stand for in the
// locale, as strftime formats. Some locales end "%c" with the zone ("%Z").
QString localeDateTimeFormat();
QString localeTimeFormat();

} // namespace platform
