// The panel clock's texts in every zone and locale: one right zone word, the
// time the zone has then, and a shortened clock that keeps the time.
#include "corvane/frontpanel/ClockText.h"
#include "support/ZoneAndLocale.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using testsupport::ZoneAndLocale;

const QDateTime kWednesday(QDate(2026, 12, 16), QTime(11, 19, 40), Qt::UTC);

// Moments to show: a winter's morning, and a minute into each change of
// summer time of the zone in 2026 (Europe's and North America's both ways,
// Chatham's quarter-hour zone too).
QList<int64_t> momentsIn(const char* zone)
{
    QList<int64_t> moments{kWednesday.toSecsSinceEpoch()};
    const QTimeZone tz(zone);
    for (const QTimeZone::OffsetData& change :
         tz.transitions(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                        QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC)))
        moments << change.atUtc.toSecsSinceEpoch() + 66;
    return moments;
}

// The zone's time of the moment, as 24-hour and 12-hour clocks write it.
QStringList timesOf(int64_t seconds, bool utc)
{
    const QDateTime t = utc ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime::fromSecsSinceEpoch(seconds);
    const int hour12 = (t.time().hour() + 11) % 12 + 1;
    return {t.toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("%1:%2").arg(hour12, 2, 10, QLatin1Char('0')).arg(t.toString(QStringLiteral("mm:ss")))};
}

bool holdsOneOf(const QString& text, const QStringList& parts)
{
    return std::any_of(parts.cbegin(), parts.cend(), [&](const QString& p) { return text.contains(p); });
}

} // namespace

TEST(ClockText, ZoneConversionsLeaveTheFormatWithTheirBlank)
{
    const struct {
        const char* format;
        const char* without;
    } cases[] = {
        {"%a %d %b %Y %r %Z", "%a %d %b %Y %r"},     // en_US
        {"%a %d %b %Y %T %Z", "%a %d %b %Y %T"},     // de_DE
        {"%a %b %e %H:%M:%S %Y", "%a %b %e %H:%M:%S %Y"},  // C: nothing to take
        {"%Z %I:%M:%S %p", "%I:%M:%S %p"},           // the zone first
        {"kl. %H.%M %z", "kl. %H.%M"},               // a numeric zone
        {"%a, %d-%b-%Y %X %z", "%a, %d-%b-%Y %X"},
        {"%d %b %Y %EZ %T", "%d %b %Y %T"},          // with a modifier
        {"100%% %Y", "100%% %Y"},                    // a percent sign is no conversion
        {"%%Z %T", "%%Z %T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CClockText::WithoutZone(QString::fromUtf8(c.format)).toStdString(), c.without);
}

TEST(ClockText, WhatTheOperatorSawIsShownRight)
{
    const int64_t t = kWednesday.toSecsSinceEpoch();
    const struct {
        const char* locale;
        int zone;
        const char* text;
        const char* shortText;
    } cases[] = {
        {"en_US.UTF-8", 0, "Wed 16 Dec 2026 11:19:40 AM GMT", "11:19:40 AM GMT"},
        {"de_DE.UTF-8", 1, "Mi 16 Dez 2026 11:19:40 UTC", "11:19:40 UTC"},
        {"de_DE.UTF-8", 0, "Mi 16 Dez 2026 11:19:40 GMT", "11:19:40 GMT"},
        {"C.UTF-8", 0, "Wed Dec 16 11:19:40 2026 GMT", "11:19:40 GMT"},
        {"C", 1, "Wed Dec 16 11:19:40 2026 UTC", "11:19:40 UTC"},
        {"fr_FR.UTF-8", 1, "mer. 16 d\u00e9c. 2026 11:19:40 UTC", "11:19:40 UTC"},
    };
    for (const auto& c : cases) {
        const ZoneAndLocale here("America/St_Johns", c.locale);
        ASSERT_TRUE(here.ok()) << here.why();
        EXPECT_EQ(CClockText::Text(t, c.zone, 2).toStdString(), c.text) << c.locale;
        EXPECT_EQ(CClockText::ShortText(t, c.zone, 2).toStdString(), c.shortText) << c.locale;
    }
}

// The twelve-hour clock in every locale: a locale without words for AM and
// PM (German, French) shows the C locale's, so that 2 p.m. is not 2 a.m.
TEST(ClockText, TheTwelveHourClockSaysAmOrPmInEveryLocale)
{
    const struct {
        QTime utc;
        int zone;  // 0 GMT, 1 UTC, 2 local (Berlin, an hour on in winter)
        const char* text;
    } cases[] = {
        {QTime(14, 46, 57), 0, "02:46:57 PM GMT"}, {QTime(14, 46, 57), 1, "02:46:57 PM UTC"},
        {QTime(14, 46, 57), 2, "03:46:57 PM"},     {QTime(2, 46, 57), 0, "02:46:57 AM GMT"},
        {QTime(2, 46, 57), 2, "03:46:57 AM"},      {QTime(12, 0, 0), 1, "12:00:00 PM UTC"},
        {QTime(0, 0, 0), 1, "12:00:00 AM UTC"},    {QTime(23, 30, 0), 2, "12:30:00 AM"},
    };
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        const ZoneAndLocale here("Europe/Berlin", locale);
        ASSERT_TRUE(here.ok()) << here.why();
        for (const auto& c : cases) {
            const int64_t t = QDateTime(QDate(2026, 12, 16), c.utc, Qt::UTC).toSecsSinceEpoch();
            SCOPED_TRACE(testing::Message() << locale << " at " << c.utc.toString().toStdString() << " UTC, zone "
                                            << c.zone);
            EXPECT_EQ(CClockText::Text(t, c.zone, 1).toStdString(), c.text);
            EXPECT_EQ(CClockText::ShortText(t, c.zone, 1).toStdString(), c.text);
        }
    }
}

// Every zone, locale, format and clock zone, winter and both changes of
// summer time: the zone's own time of the moment, one zone word and the
// right one, and a shortened text made of the whole one's time and word.
TEST(ClockText, EveryZoneLocaleAndFormatShowsTheTimeWithOneRightZoneWord)
{
    const QRegularExpression zoneWord(QStringLiteral("\\b(GMT|UTC)\\b|(^|\\s)[+-]\\d{4}\\b"));
    for (const char* zone : testsupport::kZones) {
        for (const char* locale : testsupport::kLocales) {
            const ZoneAndLocale here(zone, locale);
            ASSERT_TRUE(here.ok()) << here.why();
            for (const int64_t moment : momentsIn(zone)) {
                for (int clockZone = 0; clockZone < 3; ++clockZone) {
                    const bool utc = clockZone != 2;
                    const QStringList times = timesOf(moment, utc);
                    const QString word = clockZone == 0 ? QStringLiteral(" GMT") : clockZone == 1 ? QStringLiteral(" UTC") : QString();
                    for (int format = 0; format < 10; ++format) {
                        SCOPED_TRACE(testing::Message() << zone << " " << locale << " at " << moment << " zone "
                                                        << clockZone << " format " << format);
                        const QString text = CClockText::Text(moment, clockZone, format);
                        const QString shortText = CClockText::ShortText(moment, clockZone, format);
                        EXPECT_TRUE(holdsOneOf(text, times)) << text.toStdString() << " lacks " << times.join('/').toStdString();
                        EXPECT_TRUE(holdsOneOf(shortText, times)) << shortText.toStdString();
                        if (utc) {
                            EXPECT_TRUE(text.endsWith(word)) << text.toStdString();
                            EXPECT_TRUE(shortText.endsWith(word)) << shortText.toStdString();
                            EXPECT_FALSE(text.chopped(4).contains(zoneWord)) << text.toStdString();
                            EXPECT_FALSE(shortText.chopped(4).contains(zoneWord)) << shortText.toStdString();
                        }
                        // The shortened clock: the time (with AM or PM), and
                        // in GMT and UTC the word; each part of the whole text.
                        const QStringList words = shortText.split(QLatin1Char(' '));
                        EXPECT_LE(words.size(), utc ? 3 : 2) << shortText.toStdString();
                        for (const QString& w : words)
                            EXPECT_TRUE(text.contains(w)) << w.toStdString() << " not in " << text.toStdString();
                    }
                }
            }
        }
    }
}

// The formats of fixed numbers read as Qt writes the same moment.
TEST(ClockText, NumericFormatsAreTheZonesDateAndTime)
{
    const char* const formats[10] = {"HH:mm:ss", nullptr, nullptr, "dd/MM/yy HH:mm:ss", "dd/MM/yyyy HH:mm:ss",
                                     "MM/dd/yy HH:mm:ss", "MM/dd/yyyy HH:mm:ss", nullptr, nullptr,
                                     "yyyy/MM/dd HH:mm:ss"};
    for (const char* zone : testsupport::kZones) {
        const ZoneAndLocale here(zone, "de_DE.UTF-8");
        ASSERT_TRUE(here.ok()) << here.why();
        for (const int64_t moment : momentsIn(zone))
            for (int clockZone = 0; clockZone < 3; ++clockZone)
                for (int format = 0; format < 10; ++format) {
                    if (!formats[format])
                        continue;
                    const QDateTime t = clockZone == 2 ? QDateTime::fromSecsSinceEpoch(moment)
                                                       : QDateTime::fromSecsSinceEpoch(moment, Qt::UTC);
                    const QString word = clockZone == 0 ? QStringLiteral(" GMT") : clockZone == 1 ? QStringLiteral(" UTC") : QString();
                    EXPECT_EQ(CClockText::Text(moment, clockZone, format).toStdString(),
                              (t.toString(QLatin1String(formats[format])) + word).toStdString())
                        << zone << " at " << moment << " zone " << clockZone;
                    EXPECT_EQ(CClockText::ShortText(moment, clockZone, format).toStdString(),
                              (t.toString(QStringLiteral("HH:mm:ss")) + word).toStdString())
                        << zone << " at " << moment << " zone " << clockZone;
                }
    }
}
