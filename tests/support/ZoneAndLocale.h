#pragma once
// The time zones and locales the programs show times in, and a scope that
// runs the test process in one of each: the zone through TZ (which the C
// library's local times and Qt's read afresh), the locale through the C
// library's setlocale (what strftime writes). QLocale::system() stays the
// process's own.
//
//   for (const char* zone : testsupport::kZones)
//       for (const char* locale : testsupport::kLocales) {
//           const testsupport::ZoneAndLocale here(zone, locale);
//           ASSERT_TRUE(here.ok()) << here.why();
//           ...
//       }
#include <QByteArray>
#include <QString>
#include <clocale>
#include <ctime>
#include <string>

namespace testsupport {

// Fixed and half- and quarter-hour offsets, a day ahead of UTC, west of it,
// and both changes of summer time in Europe and North America.
inline constexpr const char* kZones[] = {"UTC",          "Europe/Berlin",      "America/St_Johns",
                                         "Asia/Kolkata", "Pacific/Chatham",    "Pacific/Kiritimati",
                                         "America/Adak", "Europe/London",      "America/New_York"};
// Debian's locales-all has the named ones (scripts/setup installs it).
inline constexpr const char* kLocales[] = {"C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

class ZoneAndLocale {
public:
    explicit ZoneAndLocale(const char* zone, const char* locale = nullptr)
        : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_zone(qgetenv("TZ")),
          m_locale(std::setlocale(LC_ALL, nullptr))
    {
        qputenv("TZ", zone);
        tzset();
        if (locale && !std::setlocale(LC_ALL, locale))
            m_why = QStringLiteral("no locale %1 here: scripts/setup installs locales-all").arg(QLatin1String(locale));
    }
    ~ZoneAndLocale()
    {
        std::setlocale(LC_ALL, m_locale.c_str());
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneAndLocale(const ZoneAndLocale&) = delete;
    ZoneAndLocale& operator=(const ZoneAndLocale&) = delete;

    bool ok() const { return m_why.isEmpty(); }
    std::string why() const { return m_why.toStdString(); }

private:
    bool m_hadZone;
    QByteArray m_zone;
    std::string m_locale;
    QString m_why;
};

} // namespace testsupport
