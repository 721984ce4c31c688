// FT-817 Corvane's panel clock on a 1024x768 screen, in the running program
// under a time zone and a locale of the operator's, with the locale's date
// and time ("%c", too wide for the clock there in English): the time of the
// moment with one right zone word, within the clock; a click shows the local
// time for a while.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QDateTime>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QTimeZone>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct Setting {
    const char* zone;
    const char* locale;
    int clockZone;  // 0 GMT, 1 UTC
};

class CorvaneClockShown : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<Setting> {
protected:
    QSize ScreenSize() const override { return QSize(1024, 768); }
    QMap<QString, QString> ProgramEnvironment() const override
    {
        const QString locale = QString::fromLatin1(GetParam().locale);
        return {{QStringLiteral("TZ"), QString::fromLatin1(GetParam().zone)},
                {QStringLiteral("LC_ALL"), locale},
                {QStringLiteral("LANG"), locale}};
    }
    // What the clock shows now and where it drew it, in its own coordinates.
    QString Shown(QRect* where = nullptr)
    {
        const QString answer = Ask(QStringLiteral("labels CClockStatic"));
        if (where) {
            const QStringList n = answer.section(QLatin1Char('@'), -1).split(QLatin1Char(','));
            *where = n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
        }
        return answer.section(QLatin1Char('@'), 0, -2);
    }
};

// The seconds of the day the text's time names ("10:13:20", "10:13:20 PM"),
// or -1 for a text without a time.
int SecondsOfDay(const QString& text)
{
    static const QRegularExpression time(QStringLiteral("\\b(\\d\\d):(\\d\\d):(\\d\\d)(?: (AM|PM))?\\b"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return -1;
    int hour = m.captured(1).toInt();
    if (m.captured(4) == QLatin1String("AM"))
        hour %= 12;
    else if (m.captured(4) == QLatin1String("PM"))
        hour = hour % 12 + 12;
    return hour * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}

// Whether the time named lies within a few seconds of the clock's time now.
bool NamesNow(const QString& text, const QDateTime& now)
{
    const int shown = SecondsOfDay(text);
    const int actual = now.time().msecsSinceStartOfDay() / 1000;
    const int apart = std::abs(shown - actual);
    return shown >= 0 && std::min(apart, 86400 - apart) <= 3;
}

} // namespace

TEST_P(CorvaneClockShown, TheLocalesDateAndTimeKeepsTheTimeAndOneZoneWord)
{
    const QString word = GetParam().clockZone == 0 ? QStringLiteral("GMT") : QStringLiteral("UTC");
    ASSERT_TRUE(StartCorvane({{QStringLiteral("Settings m_nClockFormat ...............:"), 2},
                              {QStringLiteral("Settings m_nClockZone .................:"), GetParam().clockZone}}));
    QRect clock;
    ASSERT_TRUE(WaitFor([&] {
        clock = ParseRect(Ask(QStringLiteral("locate CClockStatic")));
        return clock.isValid() && !Shown().isEmpty();
    })) << "the panel's clock does not show";

    // The time of the moment and one zone word, the right one, at its end
    // (the time and the word alone where the whole text is too wide), drawn
    // inside the clock.
    const QRegularExpression zoneWords(QStringLiteral("\\b(GMT|UTC)\\b|(^|\\s)[+-]\\d{4}\\b"));
    QRect where;
    QString text;
    EXPECT_TRUE(WaitFor([&] {
        text = Shown(&where);
        return text.endsWith(QLatin1Char(' ') + word) && !text.chopped(4).contains(zoneWords) &&
               NamesNow(text, QDateTime::currentDateTimeUtc());
    })) << "the clock shows \"" << text.toStdString() << "\" at " << QDateTime::currentDateTimeUtc().toString().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), clock.size()).contains(where))
        << "the text lies outside the clock: " << where.x() << "," << where.width() << " of " << clock.width();

    // A click: the local time for a while, then the zone's again.
    const QTimeZone local(GetParam().zone);
    ASSERT_TRUE(Input().Click(clock.center()));
    EXPECT_TRUE(WaitFor([&] {
        text = Shown(&where);
        return NamesNow(text, QDateTime::currentDateTime().toTimeZone(local)) &&
               !NamesNow(text, QDateTime::currentDateTimeUtc());
    })) << "after a click the clock shows \"" << text.toStdString() << "\"";
    EXPECT_TRUE(QRect(QPoint(0, 0), clock.size()).contains(where))
        << "the text lies outside the clock: " << where.x() << "," << where.width() << " of " << clock.width();
    EXPECT_TRUE(WaitFor([&] {
        text = Shown();
        return text.endsWith(QLatin1Char(' ') + word) && NamesNow(text, QDateTime::currentDateTimeUtc());
    })) << "the clock stays at \"" << text.toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(ZonesAndLocales, CorvaneClockShown,
                         ::testing::Values(Setting{"Asia/Kolkata", "en_US.UTF-8", 0},
                                           Setting{"Europe/Berlin", "de_DE.UTF-8", 1},
                                           Setting{"America/Adak", "C.UTF-8", 0},
                                           Setting{"Pacific/Chatham", "fr_FR.UTF-8", 1},
                                           Setting{"America/St_Johns", "C", 0}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return QString::fromLatin1(info.param.locale).replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });
