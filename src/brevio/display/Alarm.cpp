/*
 * Matches an alarm's find expression against received text and carries out its actions. Match
 * sends the stored expression through MatchFind, which lowers it and tries it with MatchPattern.
 * MatchPattern wraps the expression in greedy groups and trims what the middle group caught. Fire
 * then beeps, starts the wave file and speaks the phrase built by Phrase, and sends any failure to
 * CAlarmActions::Tell.
 */
#include "brevio/display/Alarm.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/display/AlarmActions.h"

#include <QStringList>
#include <boost/regex.hpp>
#include <algorithm>
#include <string>

namespace {
// Received text is single-byte; the regular expressions work on those bytes.
std::string Bytes(const QString& strText)
{
    const QByteArray latin = strText.toLatin1();
    return std::string(latin.constData(), size_t(latin.size()));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

// Assigning a default-built alarm resets every field at once, the lower-case copy included.
void CAlarm::Clear()
{
    *this = CAlarm();
}

// Each code unit in A-Z moves by the ASCII case offset, so "CQ G4ABC" becomes "cq g4abc".
QString CAlarm::ToLowerAscii(const QString& strText)
{
    QString lower = strText;
    for (QChar& c : lower)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

void CAlarm::SetExpression(const QString& strText)
{
    m_strExpression = strText;
    m_strExpressionLower = ToLowerAscii(strText);
}

int CAlarm::MatchPattern(const QString& strExpression, const QString& strText, QString& strMatched)
{
    QString text = strText;
    // With the slashed zero read as a digit, an expression holding 0 also finds callsigns sent
    // with it.
    text.replace(QChar(0xD8), QLatin1Char('0'));
    try {
        // The leading greedy (.*) takes all it can, so group 2 is the last occurrence. regex_match
        // must cover the whole subject, and the outer groups allow that.
        const boost::regex pattern("(.*)(" + Bytes(strExpression) + ")(.*)", boost::regex::perl);
        const std::string subject = Bytes(text);
        boost::smatch match;
        if (!boost::regex_match(subject, match, pattern))
            return 0;
        if (match.size() < 3)
            return 0;
        std::string found = match[2].str();
        const auto first = std::find_if_not(found.begin(), found.end(), IsBlank);
        // Trims blanks at both ends, so "  cq dx " gives "cq dx". An all-blank match leaves first
        // at or past last and gives an empty string.
        const auto last = std::find_if_not(found.rbegin(), found.rend(), IsBlank).base();
        found = first < last ? std::string(first, last) : std::string();
        strMatched = QString::fromLatin1(found.data(), qsizetype(found.size()));
        return 1;
    } catch (const boost::regex_error&) {
        return -1;
    } catch (...) {
        // Too complex to finish, or anything else the library throws: no match.
        return 0;
    }
}

int CAlarm::MatchFind(const QString& strFind, const QString& strText, QString& strMatched)
{
    return MatchPattern(ToLowerAscii(strFind), strText, strMatched);
}

bool CAlarm::Match(const QString& strText, QString& strMatched) const
{
    if (!m_bEnabled)
        return false;
    // Comparing with 1 makes a bad expression (-1) count as no match.
    return MatchFind(m_strExpression, strText, strMatched) == 1;
}

QString CAlarm::Phrase(int nChannel, const QString& strMatched) const
{
    // The answer is empty when speaking is off, or when there is neither speech text nor the
    // add-match flag.
    if (!HasFlag(kSpeak) || (!HasFlag(kAddMatch) && m_strSpeech.isEmpty()))
        return QString();
    QString phrase = m_strSpeech;
    if (HasFlag(kAddMatch) && !strMatched.isEmpty()) {
        if (!phrase.isEmpty())
            phrase += QStringLiteral(", ");
        phrase += strMatched;
    }
    // With speech "DX", match "k1abc", both add flags and channel 3, the phrase is "DX, k1abc  on
    // channel 3". With nothing else it is "Alarm   on channel 3".
    if (HasFlag(kAddChannel)) {
        const QString s = QString::asprintf("  on channel %d", nChannel);
        phrase = phrase.isEmpty() ? QStringLiteral("Alarm ") + s : phrase + s;
    }
    return phrase;
}

QString CAlarm::PlayErrorText(const QString& strReason)
{
    return QStringLiteral("Error playing .wav file -\n") + strReason;
}

QString CAlarm::FiredPlayErrorText(const QString& strTitle, const QString& strPath, const QString& strReason)
{
    return PlayErrorText(strReason) + QStringLiteral("\n\nAlarm \"%1\": %2").arg(strTitle, strPath);
}

QString CAlarm::PlayErrorCaption()
{
    return QStringLiteral("Error");
}

QString CAlarm::SpeechErrorCaption()
{
    // A phrase that cannot be heard fails as a wave file does, not as the
    // engine's start does.
    return PlayErrorCaption();
}

void CAlarm::Fire(int nChannel, const QString& strMatched) const
{
    CAlarmActions& actions = CAlarmActions::Instance();
    if (HasFlag(kBeep))
        actions.Beep();
    if (HasFlag(kPlayWave) && !m_strWave.isEmpty()) {
        // Title and path are copied in, so a failure reported later still names this alarm.
        const auto tell = [title = m_strTitle, path = m_strWave](const QString& strReason) {
            CAlarmActions::Instance().Tell(FiredPlayErrorText(title, path, strReason), PlayErrorCaption());
        };
        if (const QString reason = actions.PlayWave(m_strWave, tell); !reason.isEmpty())
            tell(reason);
    }
    const QString phrase = Phrase(nChannel, strMatched);
    if (phrase.isEmpty())
        return;
    // One utterance holding every repeat: a new text would cut off the one
    // still being spoken.
    const int repeats = CurrentSettings().m_nBrowserTextRepeats;
    // Zero repeats means no speech. Three repeats of "DX" speak "DX. DX. DX".
    if (repeats <= 0)
        return;
    QStringList parts;
    for (int i = 0; i < repeats; ++i)
        parts.append(phrase);
    actions.Speak(parts.join(QStringLiteral(". ")), HasFlag(kSpell), HasFlag(kPhonetic), [](const QString& strError) {
        CAlarmActions::Instance().Tell(strError, SpeechErrorCaption());
    });
}
