#include "corvane/frontpanel/ClockText.h"

#include "platform/CalendarText.h"

const char* const CClockText::kFormats[10] = {
    "%H:%M:%S",          "%I:%M:%S %p",          "%c",
    "%d/%m/%y %H:%M:%S", "%d/%m/%Y %H:%M:%S",    "%m/%d/%y %H:%M:%S",
    "%m/%d/%Y %H:%M:%S", "%d-%b-%Y %H:%M:%S",    "%d %B %Y, %H:%M:%S",
    "%Y/%m/%d %H:%M:%S"};

namespace {

constexpr int kDateAndTime = 2;

// The part of each format that writes the time; the locale's "%c" writes
// it as its "%X" does.
const char* const kTimeParts[10] = {"%H:%M:%S", "%I:%M:%S %p", nullptr,    "%H:%M:%S", "%H:%M:%S",
                                    "%H:%M:%S", "%H:%M:%S",    "%H:%M:%S", "%H:%M:%S", "%H:%M:%S"};

int formatIndex(int nFormat)
{
    return nFormat >= 0 && nFormat < 10 ? nFormat : 0;
}

// A conversion that writes nothing in the locale leaves its blank at
// the end.
QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString zoneWord(int zone)
{
    return zone == 0 ? QStringLiteral(" GMT") : zone == 1 ? QStringLiteral(" UTC") : QString();
}

} // namespace

int CClockText::EffectiveZone(int nZone, bool bAlternate)
{
    int zone = ((nZone % 3) + 3) % 3;
    if (bAlternate)
        zone = zone == 2 ? 1 : 2;
    return zone;
}

QString CClockText::Text(int64_t nSeconds, int nZone, int nFormat)
{
    const int zone = EffectiveZone(nZone, false);
    const int index = formatIndex(nFormat);
    QString format = QString::fromLatin1(kFormats[index]);
    // The locale's own zone word would name the zone the time was turned
    // into ("GMT" for UTC too), and before the clock's word.
    if (index == kDateAndTime && zone != 2)
        format = WithoutZone(platform::localeDateTimeFormat());
    return withoutTrailingBlanks(platform::formatCalendarTime(format, nSeconds, zone != 2)) + zoneWord(zone);
}

QString CClockText::ShortText(int64_t nSeconds, int nZone, int nFormat)
{
    const int zone = EffectiveZone(nZone, false);
    const int index = formatIndex(nFormat);
    const QString format = kTimeParts[index] ? QString::fromLatin1(kTimeParts[index])
                                             : WithoutZone(platform::localeTimeFormat());
    return withoutTrailingBlanks(platform::formatCalendarTime(format, nSeconds, zone != 2)) + zoneWord(zone);
}

QString CClockText::WithoutZone(const QString& strFormat)
{
    static const QString flags = QStringLiteral("_-0^#");
    QString out;
    const qsizetype size = strFormat.size();
    qsizetype i = 0;
    while (i < size) {
        if (strFormat.at(i) != QLatin1Char('%')) {
            out += strFormat.at(i++);
            continue;
        }
        // A conversion: '%', flags, a width, an E or O, its letter.
        qsizetype j = i + 1;
        while (j < size && (flags.contains(strFormat.at(j)) || strFormat.at(j).isDigit()))
            ++j;
        if (j < size && (strFormat.at(j) == QLatin1Char('E') || strFormat.at(j) == QLatin1Char('O')))
            ++j;
        if (j >= size) {
            out += strFormat.mid(i);
            break;
        }
        const QChar letter = strFormat.at(j);
        if (letter == QLatin1Char('Z') || letter == QLatin1Char('z')) {
            if (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            else if (j + 1 < size && strFormat.at(j + 1) == QLatin1Char(' '))
                ++j;
        } else {
            out += strFormat.mid(i, j - i + 1);
        }
        i = j + 1;
    }
    return out;
}
