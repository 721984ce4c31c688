#include "corvane/memory/MemoryTransfer.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/EepromImage.h"
#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/memory/MemoryArchiveCheck.h"

#include <QStringList>
#include <atomic>

namespace {
QList<int>& failed()
{
    static QList<int> channels;
    return channels;
}

QList<int>& refused()
{
    static QList<int> channels;
    return channels;
}

bool& bitmapRead()
{
    static bool read = false;
    return read;
}

QList<int>& untried()
{
    static QList<int> channels;
    return channels;
}

QList<int>& written()
{
    static QList<int> channels;
    return channels;
}

QList<QPair<int, CChannelWrite::Result>>& results()
{
    static QList<QPair<int, CChannelWrite::Result>> list;
    return list;
}

CMemoryTransfer::Stop& stop()
{
    static CMemoryTransfer::Stop why = CMemoryTransfer::STOP_NONE;
    return why;
}

// Tells when a run is to end before its next channel: the operator gave up
// (the link refuses every exchange from then on), or the radio answered
// nothing for a few channels in a row.
class RunGuard {
public:
    RunGuard()
    {
        CRadioApp* app = GetRadioApp();
        m_pLink = app ? &app->GetCatLink() : nullptr;
        untried().clear();
        written().clear();
        stop() = CMemoryTransfer::STOP_NONE;
    }
    // Before channel i: FALSE once the run is over.
    bool Go()
    {
        CRadioWait::BetweenSteps();
        const std::atomic<bool>* interrupt = m_pLink ? m_pLink->GetInterruptFlag() : nullptr;
        if (interrupt && interrupt->load())
            stop() = CMemoryTransfer::STOP_CANCELLED;
        else if (m_nSilent >= CMemoryTransfer::kSilentChannels)
            stop() = CMemoryTransfer::STOP_SILENT;
        return stop() == CMemoryTransfer::STOP_NONE;
    }
    // After the last channel: a Cancel that came during it, and failed it,
    // ended the run as much as one before a channel.
    void End()
    {
        const std::atomic<bool>* interrupt = m_pLink ? m_pLink->GetInterruptFlag() : nullptr;
        if (stop() == CMemoryTransfer::STOP_NONE && !failed().isEmpty() && interrupt && interrupt->load())
            stop() = CMemoryTransfer::STOP_CANCELLED;
    }
    // After a channel that was tried.
    void Tried(bool bOk)
    {
        // A channel that failed with the last exchange unanswered.
        if (!bOk && m_pLink && m_pLink->GetFailedInARow() > 0)
            ++m_nSilent;
        else
            m_nSilent = 0;
    }

private:
    CCatLink* m_pLink = nullptr;
    int m_nSilent = 0;
};
} // namespace

const QList<int>& CMemoryTransfer::GetUntriedChannels()
{
    return untried();
}

const QList<int>& CMemoryTransfer::GetWrittenChannels()
{
    return written();
}

CMemoryTransfer::Stop CMemoryTransfer::GetStop()
{
    return stop();
}

QString CMemoryTransfer::ChannelRanges(const QList<int>& channels)
{
    return CRadioMemoryList::ChannelRanges(channels);
}

QString CMemoryTransfer::StopText(const QString& strDone, bool bCutTold)
{
    if (stop() == STOP_NONE)
        return {};
    QStringList parts;
    if (stop() != STOP_CANCELLED)
        parts << QStringLiteral("The FT-817 did not answer for %1 memory channels in a row, so the rest were not tried.")
                     .arg(kSilentChannels);
    else if (!untried().isEmpty())
        parts << QStringLiteral("Cancelled: the rest were not tried.");
    else if (!bCutTold)
        parts << QStringLiteral("Cancelled during the last memory channel to be %1.").arg(strDone);
    if (!written().isEmpty())
        parts << QStringLiteral("These memory channels were %1: %2.").arg(strDone, ChannelRanges(written()));
    if (!untried().isEmpty())
        parts << QStringLiteral("These memory channels were not %1: %2.").arg(strDone, ChannelRanges(untried()));
    return parts.join(QStringLiteral("\n \n"));
}

const QList<int>& CMemoryTransfer::GetFailedChannels()
{
    return failed();
}

const QList<int>& CMemoryTransfer::GetRefusedChannels()
{
    return refused();
}

const QList<QPair<int, CChannelWrite::Result>>& CMemoryTransfer::GetWriteResults()
{
    return results();
}

bool CMemoryTransfer::BitmapRead()
{
    return bitmapRead();
}

QString CMemoryTransfer::FailedChannelNames()
{
    return ChannelNames(failed());
}

QString CMemoryTransfer::ChannelNames(const QList<int>& channels)
{
    QStringList names;
    for (int channel : channels)
        names << CRadioMemoryList::ChannelName(channel);
    return names.join(QStringLiteral(", "));
}

QString CMemoryTransfer::LoadFailureText()
{
    if (!bitmapRead())
        return stop() == STOP_CANCELLED
                   ? QStringLiteral("Cancelled while the memory channel map was read: no channel was read.")
                   : QStringLiteral("The FT-817 did not answer while its memory channel map was read.");
    QList<int> unread = failed();
    for (int channel : untried())
        unread.removeAll(channel);
    QStringList parts;
    if (stop() != STOP_NONE)
        parts << StopText(QStringLiteral("read"));
    if (!unread.isEmpty())
        parts << QStringLiteral("These memory channels could not be read from the FT-817: %1.").arg(ChannelNames(unread));
    return parts.join(QStringLiteral("\n \n"));
}

bool CMemoryTransfer::LoadAll(CRadioMemoryList& list, bool bForce, CMemoryProgress* pProgress)
{
    failed().clear();
    const int count = list.GetCount();
    if (pProgress) {
        pProgress->SetRange(0, count);
        pProgress->SetText(QStringLiteral("Initialising..."));
        pProgress->Repaint();
    }
    // Without the bitmap every channel would look unused: leave the list as
    // it is rather than fill it with a memory the radio does not hold.
    RunGuard run;
    bitmapRead() = GetEepromImage().ReloadUsedBitmap();
    if (!bitmapRead()) {
        // Given up while the map was read: that is what the operator hears.
        run.Go();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!run.Go()) {
            // Left as they were: not read is not found empty.
            for (int j = i; j < count; ++j)
                untried() << j;
            failed() << untried();
            break;
        }
        if (pProgress) {
            pProgress->SetText(QStringLiteral("Loading memory... %1 / %2").arg(i + 1).arg(count));
            pProgress->SetPos(i + 1);
            pProgress->Repaint();
        }
        CMemoryChannel& c = *list.GetChannel(i);
        // A channel not in use is not asked for: it tells nothing of the radio.
        const bool asked = bForce || GetEepromImage().IsChannelUsed(i);
        const bool ok = c.LoadChannel(i, bForce);
        if (!ok)
            failed() << i;
        if (asked)
            run.Tried(ok);
    }
    run.End();
    return failed().isEmpty();
}

bool CMemoryTransfer::WriteChanged(CRadioMemoryList& list, CMemoryProgress* pProgress)
{
    failed().clear();
    refused().clear();
    results().clear();
    RunGuard run;
    const int count = list.GetCount();
    // The radio needs channel 1 in use and holding a frequency.
    if (CMemoryChannel* first = list.GetChannel(0)) {
        if (!first->IsUsed()) {
            first->SetEmpty(true);
            first->SetModified(true);
        }
        if (!first->HasFrequency()) {
            list.ResetChannel(0);
            first->SetModified(true);
        }
    }
    for (int i = 0; i < count; ++i) {
        CMemoryChannel& c = *list.GetChannel(i);
        if (c.IsModified() && !run.Go()) {
            for (int j = i; j < count; ++j)
                if (list.GetChannel(j)->IsModified())
                    untried() << j;
            failed() << untried();
            break;
        }
        if (pProgress) {
            pProgress->SetText(QStringLiteral("Saving memory... %1 / %2").arg(i + 1).arg(count));
            pProgress->SetPos(i + 1);
            pProgress->Repaint();
        }
        if (!c.IsModified())
            continue;
        // A record the radio could not tune to is not put into its memory.
        if (c.HasFrequency() && !CMemoryArchiveCheck::CheckFrequencies(c.GetRawBytes()).isEmpty()) {
            refused() << i;
            failed() << i;
            continue;
        }
        // An erased channel has no frequency but must still go out (as FF).
        const bool hadFrequency = c.HasFrequency();
        c.SetHasFrequency(true);
        CChannelWrite::Channel done;
        done.nChannel = i;
        done.wanted = CMemoryWritePlan::WantedBytes(c);
        done.bInUse = c.IsUsed();
        const bool ok = c.WriteToRadio(i, &done.result, &done.bWasInUse);
        c.SetHasFrequency(hadFrequency);
        results() << qMakePair(i, done.result);
        CChannelWrite::ShowOnProgramList(done);
        run.Tried(ok);
        if (ok)
            written() << i;
        else
            failed() << i;
    }
    run.End();
    return failed().isEmpty();
}
