#pragma once
// The process in another locale for a while, as a program started under
// LC_ALL=name has it: the C library's locale and Qt's default one; both as
// they were at the end. The locales come from Debian's locales-all.
//
//   testsupport::InLocale german("de_DE.UTF-8");
//   ASSERT_TRUE(german.WritesADecimalComma()) << german.Why();
#include <QLocale>
#include <QString>

#include <clocale>
#include <string>

namespace testsupport {

class InLocale {
public:
    explicit InLocale(const char* name) : m_name(name), m_before(std::setlocale(LC_ALL, nullptr)), m_qtBefore(QLocale())
    {
        m_bSet = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~InLocale()
    {
        std::setlocale(LC_ALL, m_before.c_str());
        QLocale::setDefault(m_qtBefore);
    }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

    // The C library and Qt both write 1.5 as "1,5" now: the locale is in
    // force, and a number that follows it would show.
    bool WritesADecimalComma() const
    {
        return m_bSet && std::string(std::localeconv()->decimal_point) == "," &&
               QLocale().toString(1.5, 'f', 1) == QLatin1String("1,5");
    }
    std::string Why() const
    {
        return m_bSet ? "the locale " + m_name + " writes no decimal comma"
                      : "the locale " + m_name + " is not installed (Debian's locales-all)";
    }

private:
    std::string m_name;
    std::string m_before;
    QLocale m_qtBefore;
    bool m_bSet = false;
};

} // namespace testsupport
