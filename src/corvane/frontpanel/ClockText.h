#pragma once
// The texts of the front panel's clock: a moment in GMT, UTC or local time
// in one of ten formats, whole, or cut down to the time (and the zone) for a
// clock too narrow for it. Names of days and months, and what "%c" writes,
// follow the program's locale.
#include <QString>
#include <cstdint>

class CClockText {
public:
    static const char* const kFormats[10];

    // Zone 0 GMT, 1 UTC, 2 local, taken modulo 3; the alternate view (a
    // click) shows local time for GMT and UTC, and UTC for local time.
    static int EffectiveZone(int nZone, bool bAlternate);

    // The moment (seconds since the epoch) in the zone and format: in GMT
    // and UTC followed by that word, in local time as the format writes it.
    static QString Text(int64_t nSeconds, int nZone, int nFormat);
    // The same cut down to the time as the format writes it, followed in
    // GMT and UTC by that word.
    static QString ShortText(int64_t nSeconds, int nZone, int nFormat);

    // A strftime format without its zone conversions (%Z, %z), each with the
    // blank that set it apart: where the locale's "%c" ends with the zone,
    // the clock writes its own word for GMT and UTC instead.
    static QString WithoutZone(const QString& strFormat);
};
