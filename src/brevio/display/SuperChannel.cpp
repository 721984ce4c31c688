/*
 * Keeps one browser channel's received text and its tuning. AddChar files each character into the
 * raw text and the shown text, keeps a lower-case copy in step for the alarms, and spots locators
 * on the way; MarkGap marks where listening stopped. Restart, RestingFrequency and
 * SearchNewFrequency tune the DSP channel to a peak and set the search time, and the next
 * character received ends the search. IsActive and MsSinceSearch measure the time since the last
 * character and since the search began, and CheckAlarms matches the text against the alarm list.
 */
#include "brevio/display/SuperChannel.h"

#include "brevio/core/Locator.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/display/AlarmList.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The C library's classes in its own locale: ASCII only.
bool IsAsciiLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiAlnum(int c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

QString UpperAscii(const QString& strText)
{
    QString upper = strText;
    for (QChar& c : upper)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return upper;
}

CBrowserEnvironment& Env()
{
    return CBrowserEnvironment::Instance();
}
} // namespace

int CSuperChannel::ElapsedMs(const CTimeStamp& a, const CTimeStamp& b)
{
    const int64_t ms = a.InMs() - b.InMs();
    const int64_t magnitude = ms < 0 ? -ms : ms;
    // The distance either way, capped at INT32_MAX, so the order of the two stamps does not
    // matter.
    return magnitude > INT32_MAX ? INT32_MAX : int(magnitude);
}

void CSuperChannel::Reset()
{
    *this = CSuperChannel();
}

void CSuperChannel::ClearText()
{
    m_bAlarmHit = 0;
    m_strRaw.clear();
    m_strDisplay.clear();
    m_strLower.clear();
    m_alarmTitles.clear();
    m_timeStart = CTimeStamp();
    // A zero last-character time makes the channel inactive.
    m_timeLastChar = CTimeStamp();
}

bool CSuperChannel::IsActive() const
{
    if (m_timeLastChar.IsZero())
        return false;
    const int64_t limit = int64_t(CurrentSettings().m_nBrowserThInactive) * 1000;
    // The limit is inclusive: a channel silent for exactly the inactivity setting still counts as
    // active.
    return ElapsedMs(Env().Now(), m_timeLastChar) <= limit;
}

int CSuperChannel::MsSinceSearch() const
{
    return ElapsedMs(Env().Now(), m_timeSearch);
}

void CSuperChannel::ApplySquelch()
{
    Env().SetSquelchThreshold(m_nSquelchThreshold, m_nSquelchSpeed, m_nDspChannel);
}

void CSuperChannel::Restart()
{
    Env().EnableRxChannel(m_nDspChannel, 1);
    ApplySquelch();
    // The peak is sought within the channel's slice; when the peak found is the base frequency
    // itself, the channel takes RestingFrequency instead.
    int peak = Env().GetClosestPeak(m_nBaseFrequency, m_nBaseFrequency + m_nSpan);
    if (peak == m_nBaseFrequency)
        peak = RestingFrequency();
    Env().SetRxFrequency(peak, m_nDspChannel);
    m_bImdBound = 0;
    m_nImd = 0;
    m_bAlarmHit = 0;
    // The channel counts as searching from now until a character arrives.
    m_bSearching = 1;
    m_timeSearch = Env().Now();
}

int CSuperChannel::RestingFrequency() const
{
    // The base frequency may lie just beside a signal of the slot below:
    // a channel waiting there would copy its sidebands as text.
    const int reach = kSideReach * CurrentSettings().GetSpeedFactor();
    const int base = m_nBaseFrequency;
    const int below = Env().GetClosestPeak(base, std::max(0, base - reach));
    if (below == base)
        return base;
    // Example with a reach of 60: base 1000 and a peak at 970 give a rest at 1030, held within the
    // slot's top. A further peak at 1050 then moves it to (970 + 1050) / 2 = 1010.
    int rest = std::min(below + reach, base + m_nSpan);
    // A signal above within reach too: the middle is the best there is.
    const int above = Env().GetClosestPeak(rest, std::min(4000, rest + reach));
    if (above != rest)
        rest = (below + above) / 2;
    return rest;
}

int CSuperChannel::SearchNewFrequency(int nStart, int nHigh, int nLow, const std::vector<int>& used)
{
    if (nStart == -1)
        nStart = m_nCurrentFrequency;
    const int guard = kPeakGuard * CurrentSettings().GetSpeedFactor();
    auto taken = [&](int p) {
        for (int u : used)
            if (u - guard <= p && p <= u + guard)
                return true;
        return false;
    };
    // The search goes upwards from the start to nHigh first, then from nLow up to the start.
    const int ranges[2][2] = {{nStart, nHigh}, {nLow, nStart}};
    for (const auto& range : ranges) {
        int from = range[0];
        const int end = range[1];
        for (;;) {
            const int p = Env().GetClosestPeak(from, end);
            // A peak that does not lie further along the range ends it too,
            // so the walk always finishes.
            if (p == from || (end >= from ? (p < from || p > end) : (p > from || p < end)))
                break;
            if (taken(p)) {
                // A peak too close to one in use is passed over, and the next look starts from it.
                from = p;
                continue;
            }
            // Once tuned, the channel is searching again from now, and the IMD state of the old
            // frequency is dropped.
            m_bSearching = 1;
            m_timeSearch = Env().Now();
            Env().SetRxFrequency(p, m_nDspChannel);
            m_nCurrentFrequency = p;
            m_bImdBound = 0;
            m_nImd = 0;
            return p;
        }
    }
    // -1 means nothing was free in either range, and the channel's tuning is left unchanged.
    return -1;
}

QString CSuperChannel::DistanceText(double dKm, double dMiles, bool bKilometres)
{
    return bKilometres ? GroupedFigureText(dKm) + QStringLiteral("km") : GroupedFigureText(dMiles) + QStringLiteral("m");
}

QString CSuperChannel::HeadingText(double dHeading)
{
    return FigureText(dHeading) + QChar(0xB0);
}

void CSuperChannel::SpotLocator()
{
    const CPSK31Settings& s = CurrentSettings();
    const qsizetype length = m_strRaw.size();
    // This is called once the character after a word is in the raw text. The six characters before
    // it are the candidate, and the one before those must not be a letter or digit, so only a
    // whole six-character word counts: raw "de JO65HA " yields "JO65HA".
    if (IsAsciiAlnum(m_strRaw[length - 8].unicode()))
        return;
    const QString candidate = UpperAscii(m_strRaw.mid(length - 7, 6));
    const bool valid = IsValidLocator(candidate);
    // A valid locator is sent on when that option is set, even one's own.
    if (s.m_bLocOrbisk && valid)
        Env().SendLocatorToOrbisk(candidate);
    const QString own = UpperAscii(s.m_strLocator);
    // One's own locator, also when the slashed zero shows its digit 0.
    if (!valid || !IsValidLocator(own) || PlainLocator(candidate) == PlainLocator(own))
        return;
    double ownLon = 0, ownLat = 0, lon = 0, lat = 0;
    LocatorToLatLong(own, ownLon, ownLat);
    LocatorToLatLong(candidate, lon, lat);
    double heading = 0, km = 0, miles = 0;
    GetDistanceAndBearing(ownLon, ownLat, lon, lat, heading, km, miles);
    const QString distance = DistanceText(km, miles, s.m_bLocUnits != 0);
    const QString headingText = HeadingText(heading);
    // Heading and distance each appear as their options ask, with one blank between them when both
    // are shown. The bracket follows the locator, before the character that ended it.
    m_strDisplay += QStringLiteral(" [%1%2%3]")
                        .arg(s.m_bLocSuperHeading ? headingText : QString(),
                             s.m_bLocSuperHeading && s.m_bLocSuperDistance ? QStringLiteral(" ") : QString(),
                             s.m_bLocSuperDistance ? distance : QString());
    // The logged frequency is the audio frequency, after the radio's own when that is known.
    const int audio = Env().GetRxFrequency(m_nDspChannel);
    const QString frequency = Env().GetRadioFrequency() != 0
                                  ? QStringLiteral("%1 + %2").arg(Env().GetRadioFrequencyText()).arg(audio)
                                  : QString::number(audio);
    Env().LogLocator(candidate, distance, headingText, frequency);
}

void CSuperChannel::MarkGap()
{
    // Only one gap mark at a time, and none in an empty text.
    if (m_strRaw.isEmpty() || m_strRaw.endsWith(QChar(ReceiveGap::kCode)))
        return;
    m_strRaw += QChar(ReceiveGap::kCode);
    // An empty shown text gets no mark: the gap stays in the raw text alone.
    if (m_strDisplay.isEmpty())
        return;
    // Apart from the words either side, as a word of its own.
    const QString& newline = CurrentSettings().m_strBrowserNewline;
    QString mark = ReceiveGap::Mark() + QLatin1Char(' ');
    if (!m_strDisplay.endsWith(QLatin1Char(' ')) && !(!newline.isEmpty() && m_strDisplay.endsWith(newline)))
        mark.prepend(QLatin1Char(' '));
    m_strDisplay += mark;
    // The lower-case copy takes the same characters, so it stays index for index with the shown
    // text.
    m_strLower += CAlarm::ToLowerAscii(mark);
}

void CSuperChannel::AddChar(int nChar)
{
    const CPSK31Settings& s = CurrentSettings();
    int c = nChar & 0xFF;
    if (c == '0' && s.m_bRxSlashZero)
        c = kSlashedZero;
    m_strRaw += QChar(c);
    // Cut back now and then rather than at every character.
    if (m_strRaw.size() > kRawKept + kRawKept / 8) {
        m_strRaw = m_strRaw.right(kRawKept);
        m_strRaw[0] = QChar(ReceiveGap::kCode);
    }
    // Any character ends the search, blanks included.
    m_bSearching = 0;
    m_timeSearch = CTimeStamp();

    // Control characters other than CR are shown as blanks.
    if (c < 32 && c != '\r')
        c = ' ';
    // Leading blanks and line ends are not shown and leave the channel's times alone, so they keep
    // no channel active.
    if ((c == ' ' || c == '\r') && m_strDisplay.isEmpty())
        return;

    const CTimeStamp now = Env().Now();
    m_timeLastChar = now;
    if (m_strDisplay.isEmpty())
        m_timeStart = now;

    const QString& newline = s.m_strBrowserNewline;
    const qsizetype n = newline.size();
    auto endsWithNewline = [&] { return m_strDisplay.size() >= n && m_strDisplay.endsWith(newline); };
    // Blanks never stack or follow a line end; a line end takes back a trailing blank and is never
    // doubled.
    if (c == ' ') {
        if (m_strDisplay.endsWith(QLatin1Char(' ')) || endsWithNewline())
            return;
    } else if (c == '\r') {
        if (m_strDisplay.endsWith(QLatin1Char(' '))) {
            m_strDisplay.chop(1);
            m_strLower.chop(1);
        }
        if (endsWithNewline())
            return;
    }

    // A character that ends a word may end a locator, so spotting runs before that character
    // itself is shown.
    if (!IsAsciiAlnum(c) && m_strRaw.size() >= 8 && !s.m_strLocator.isEmpty() &&
        (s.m_bLocSuperDistance || s.m_bLocSuperHeading))
        SpotLocator();

    if (c == '\r') {
        m_strDisplay += newline;
        m_strLower += CAlarm::ToLowerAscii(newline);
    } else {
        m_strDisplay += QChar(c);
        m_strLower += CAlarm::ToLowerAscii(QString(QChar(c)));
    }
}

void CSuperChannel::CheckAlarms()
{
    const CAlarmList& alarms = Alarms();
    // With no box or with alarms off, the matched titles go, so a later match fires again.
    if (!HasBox() || !alarms.Enabled()) {
        m_alarmTitles.clear();
        // The highlight belongs to a matching alarm; with alarms off it goes.
        if (!alarms.Enabled())
            m_bAlarmHit = 0;
        return;
    }
    QStringList titles, matched;
    alarms.MatchAll(m_strLower.left(kAlarmTextLength), titles, matched);
    m_bAlarmHit = 0;
    for (int i = 0; i < titles.size(); ++i) {
        const CAlarm* alarm = alarms.FindByTitle(titles[i]);
        if (!alarm)
            continue;
        // Only alarms not matched at the last check fire, so each match fires once for as long as
        // it lasts. The channel number counts from 1 for DSP id 10.
        if (!m_alarmTitles.contains(titles[i]))
            alarm->Fire(m_nDspChannel - 9, matched[i]);
        if (alarm->HasFlag(CAlarm::kHighlight))
            m_bAlarmHit = 1;
    }
    // All matched titles are kept, including those whose alarm was not found.
    m_alarmTitles = titles;
}
