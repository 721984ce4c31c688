/*
 * Collects the settings whose writes were given up during one span of writes, sorted by why, and
 * turns them into the notice the operator sees. Write reads the link's counts of unconfirmed,
 * unread, unplaced and unanswered writes before and after each write to tell how many were given
 * up and why. WriteWithin names a nested write into the enclosing collection through a
 * thread-local pointer. Report shows the notice and keeps it, so that later reads (SettingKnown,
 * SwitchedOffSettingRead) can withdraw or reword it.
 */
#include "corvane/core/SettingWrites.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"

#include <QHash>
#include <QList>
#include <utility>

namespace {
// The collection whose Write runs on this thread.
thread_local CSettingWrites* t_pWriting = nullptr;

std::function<void()>& begunObserver()
{
    static std::function<void()> observer;
    return observer;
}

std::function<void(bool)>& reportedObserver()
{
    static std::function<void(bool)> observer;
    return observer;
}

// Each notice Report showed of settings sent and not known to be taken,
// with those of them not read since.
QHash<QString, QStringList>& unknownNotices()
{
    static QHash<QString, QStringList> notices;
    return notices;
}

// Each notice Report showed of writes a Cancel cut once sent, with those
// writes: a later read of a setting switched off on the way rewords it.
QList<std::pair<QString, CSettingWrites>>& cutNotices()
{
    static QList<std::pair<QString, CSettingWrites>> notices;
    return notices;
}

// Two or more settings as a text names them: "A, B and C".
QString Listed(const QStringList& settings)
{
    QStringList first = settings;
    const QString last = first.takeLast();
    return QStringLiteral("%1 and %2").arg(first.join(QStringLiteral(", ")), last);
}
} // namespace

CSettingWrites::CSettingWrites(const CCatLink* pLink) : m_pLink(pLink)
{
    // Only a collection bound to a link counts as a span begun; one made without a link tells no
    // observer and never reports.
    if (m_pLink && begunObserver())
        begunObserver()();
}

void CSettingWrites::SetObserver(std::function<void()> begun, std::function<void(bool)> reported)
{
    begunObserver() = std::move(begun);
    reportedObserver() = std::move(reported);
}

CSettingWrites::Counts::Counts(const CCatLink* pLink)
    : unconfirmed(pLink->GetUnconfirmedWrites()), unread(pLink->GetUnreadWrites()),
      unplaced(pLink->GetUnplacedWrites()), unanswered(pLink->GetUnansweredWrites())
{
}

CSettingWrites::Reason CSettingWrites::Why(const CCatLink* pLink, const Counts& before, int nGivenUp)
{
    // The given-up writes counted as unread or unplaced were never sent. For example, 3 given up
    // with 1 unread and 1 unplaced leaves 1 sent.
    const int unread = pLink->GetUnreadWrites() - before.unread;
    const int unplaced = pLink->GetUnplacedWrites() - before.unplaced;
    // Something was sent unless every write given up lacked a sure reading
    // or a record to go to; of what was sent, a write the radio did not
    // answer for may have taken, and must not be told as refused.
    const bool sent = unread + unplaced < nGivenUp;
    // Given up because the operator cancelled the run: not the radio's doing.
    if (pLink->Interrupted())
        return sent ? Reason::CutSent : Reason::CutUnsent;
    // A sent write counts as unanswered when the link's unanswered count grew during the write;
    // otherwise the radio answered and did not take it.
    if (sent)
        return pLink->GetUnansweredWrites() > before.unanswered ? Reason::Unanswered : Reason::NotTaken;
    // Nothing was sent: a missing channel outweighs a missing reading, so one unplaced write among
    // unread ones names the setting under NoChannel.
    return unplaced > 0 ? Reason::NoChannel : Reason::NotRead;
}

void CSettingWrites::Name(const QString& strSetting, Reason reason)
{
    // Each list holds a setting once, but a setting named under two reasons appears in both lists
    // and so in both sentences of Text.
    QStringList& list = reason == Reason::NotRead      ? m_notRead
                        : reason == Reason::NoChannel  ? m_noChannel
                        : reason == Reason::Unanswered ? m_unanswered
                        : reason == Reason::CutSent    ? m_cutSent
                        : reason == Reason::CutUnsent  ? m_cutUnsent
                                                       : m_notTaken;
    if (!list.contains(strSetting))
        list << strSetting;
}

bool CSettingWrites::Write(const QString& strSetting, const std::function<void()>& write)
{
    // Without a link the write is not even run, yet it counts as done.
    if (!m_pLink)
        return true;
    const Counts before(m_pLink);
    // Makes this the collection that WriteWithin names into while write runs, and restores the
    // enclosing one afterwards, so nested Writes keep separate counts.
    CSettingWrites* enclosing = std::exchange(t_pWriting, this);
    // Saved and zeroed so that a nested Write on the same collection counts only the writes named
    // inside itself.
    const int namedBefore = std::exchange(m_nNamedWithin, 0);
    write();
    const int namedWithin = std::exchange(m_nNamedWithin, namedBefore);
    t_pWriting = enclosing;
    // Example: 2 unconfirmed before, 5 after, and 1 named within gives 3 given up; 2 of them are
    // left to this setting and are passed to Why.
    const int givenUp = m_pLink->GetUnconfirmedWrites() - before.unconfirmed;
    // When every given-up write was already named by an inner WriteWithin, the outer setting is
    // not named again and the result is true.
    if (givenUp <= namedWithin)
        return true;
    Name(strSetting, Why(m_pLink, before, givenUp - namedWithin));
    return false;
}

bool CSettingWrites::WriteBackOn(const QString& strSetting, const std::function<void()>& write)
{
    if (Write(strSetting, write))
        return true;
    // When KeptFromRadio holds for the setting, it moves from the cut-unsent list to the left-off
    // list, so Text says it was left off rather than not written.
    if (KeptFromRadio(strSetting)) {
        m_cutUnsent.removeAll(strSetting);
        if (!m_leftOff.contains(strSetting))
            m_leftOff << strSetting;
    }
    return false;
}

void CSettingWrites::Send(const QString& strSetting, const std::function<void()>& send)
{
    // Read before send runs: a Cancel that came earlier names the setting as not sent, and one
    // that came during send names it as sent and cut.
    const bool refused = m_pLink && m_pLink->Interrupted();
    send();
    if (refused)
        Name(strSetting, Reason::CutUnsent);
    else if (m_pLink && m_pLink->Interrupted())
        Name(strSetting, Reason::CutSent);
}

bool CSettingWrites::WriteWithin(const CCatLink* pLink, const QString& strSetting, const std::function<void()>& write)
{
    // Without a link, the write runs anyway and counts as done, unlike in Write, which skips it.
    if (!pLink) {
        write();
        return true;
    }
    const Counts before(pLink);
    write();
    const int givenUp = pLink->GetUnconfirmedWrites() - before.unconfirmed;
    if (givenUp == 0)
        return true;
    // Named only into the collection writing on this thread over the same link; adding to
    // m_nNamedWithin keeps that Write from naming its own setting for these writes.
    if (t_pWriting && t_pWriting->m_pLink == pLink) {
        t_pWriting->Name(strSetting, Why(pLink, before, givenUp));
        t_pWriting->m_nNamedWithin += givenUp;
    }
    return false;
}

QString CSettingWrites::Text() const
{
    QStringList parts;
    if (!m_notTaken.isEmpty())
        parts << NotTakenText(m_notTaken);
    if (!m_unanswered.isEmpty())
        parts << UnansweredText(m_unanswered);
    if (!m_notRead.isEmpty())
        parts << NotReadText(m_notRead);
    if (!m_noChannel.isEmpty())
        parts << NoChannelText(m_noChannel);
    if (!m_cutSent.isEmpty())
        parts << CutSentText(m_cutSent);
    if (!m_cutUnsent.isEmpty())
        parts << CutUnsentText(m_cutUnsent);
    if (!m_leftOff.isEmpty())
        parts << LeftOffText(m_leftOff);
    return parts.join(QLatin1Char(' '));
}

bool CSettingWrites::Report(bool bTell) const
{
    const bool taken = m_notTaken.isEmpty() && m_notRead.isEmpty() && m_noChannel.isEmpty() && m_unanswered.isEmpty() &&
                       m_cutSent.isEmpty() && m_cutUnsent.isEmpty() && m_leftOff.isEmpty();
    // The observer hears the outcome whether or not the operator is told.
    if (m_pLink && reportedObserver())
        reportedObserver()(taken);
    if (!bTell)
        return taken;
    if (taken) {
        CMainFrame::ActionSucceeded();
        return true;
    }
    const QString text = Text();
    CMainFrame::ShowNotice(text);
    // Keyed by the notice text, so SettingKnown can withdraw the notice once each of its settings
    // has been read; an identical later notice replaces the entry.
    const QStringList unknown = m_unanswered + m_cutSent;
    if (!unknown.isEmpty())
        unknownNotices().insert(text, unknown);
    if (!m_cutSent.isEmpty()) {
        // Only the latest few can still be on the screen.
        constexpr qsizetype kKept = 8;
        // The oldest is dropped first, so at most 8 are kept. Each keeps a copy of the whole
        // collection so its text can be rebuilt.
        if (cutNotices().size() >= kKept)
            cutNotices().removeFirst();
        cutNotices().append({text, *this});
    }
    return false;
}

void CSettingWrites::SwitchedOffSettingRead(const QString& strSetting, bool bOn)
{
    for (auto it = cutNotices().begin(); it != cutNotices().end();) {
        if (!it->second.m_cutSent.contains(strSetting)) {
            ++it;
            continue;
        }
        CSettingWrites settled = it->second;
        settled.m_cutSent.removeAll(strSetting);
        if (!bOn && !settled.m_leftOff.contains(strSetting))
            settled.m_leftOff << strSetting;
        const QString text = settled.Text();
        // The unknown entry moves to the new text so SettingKnown can find the reworded notice; it
        // is dropped when this setting was its last unknown one.
        if (auto unknown = unknownNotices().find(it->first); unknown != unknownNotices().end()) {
            QStringList still = unknown.value();
            still.removeAll(strSetting);
            unknownNotices().erase(unknown);
            if (!still.isEmpty())
                unknownNotices().insert(text, still);
        }
        CMainFrame::AmendNotice(it->first, text);
        // Each notice is reworded at most once; after it leaves the list, later reads leave its
        // text as it stands.
        it = cutNotices().erase(it);
    }
}

void CSettingWrites::SettingKnown(const QString& strSetting)
{
    // Removes the setting from every notice with an unknown outcome and withdraws a notice once
    // none of its settings is left unknown.
    for (auto it = unknownNotices().begin(); it != unknownNotices().end();) {
        it.value().removeAll(strSetting);
        if (!it.value().isEmpty()) {
            ++it;
            continue;
        }
        CMainFrame::WithdrawNotice(it.key());
        it = unknownNotices().erase(it);
    }
}

bool CSettingWrites::WriteOne(const CCatLink* pLink, const QString& strSetting, const std::function<void()>& write)
{
    CSettingWrites writes(pLink);
    writes.Write(strSetting, write);
    return writes.Report();
}

QString CSettingWrites::NotTakenText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("The FT-817 did not take the change to %1; it keeps its setting.").arg(settings.first());
    return QStringLiteral("The FT-817 did not take the changes to %1; it keeps its settings.").arg(Listed(settings));
}

QString CSettingWrites::UnansweredText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("The FT-817 stopped answering once the change to %1 was sent, so it is not known "
                              "whether it took it.")
            .arg(settings.first());
    return QStringLiteral("The FT-817 stopped answering once the changes to %1 were sent, so it is not known "
                          "whether it took them.")
        .arg(Listed(settings));
}

QString CSettingWrites::NotReadText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("The FT-817 gave no sure answer when %1 was read, so it was not written.").arg(settings.first());
    return QStringLiteral("The FT-817 gave no sure answer when %1 were read, so they were not written.")
        .arg(Listed(settings));
}

QString CSettingWrites::NoChannelText(const QStringList& settings)
{
    return QStringLiteral("FT-817 Corvane does not know which memory channel the FT-817 is on, so it had no channel "
                          "to write %1 to.")
        .arg(settings.size() == 1 ? settings.first() : Listed(settings));
}

QString CSettingWrites::CutSentText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("Cancel came once the change to %1 was sent, so it is not known whether the FT-817 "
                              "took it.")
            .arg(settings.first());
    return QStringLiteral("Cancel came once the changes to %1 were sent, so it is not known whether the "
                          "FT-817 took them.")
        .arg(Listed(settings));
}

QString CSettingWrites::CutUnsentText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("Cancel came before %1 was written: the FT-817 keeps its setting.").arg(settings.first());
    return QStringLiteral("Cancel came before %1 were written: the FT-817 keeps its settings.").arg(Listed(settings));
}

QString CSettingWrites::LeftOffText(const QStringList& settings)
{
    // QString::arg fills both %1 markers in the one-setting form.
    if (settings.size() == 1)
        return QStringLiteral("Cancel came before %1 was switched on again: the FT-817 is left with %1 off.")
            .arg(settings.first());
    return QStringLiteral("Cancel came before %1 were switched on again: the FT-817 is left with them off.")
        .arg(Listed(settings));
}
