/*
 * Tries port and speed pairs over the CAT link until the radio reports a frequency, then records
 * the pair, may ask once about a slow speed, and reads every memory channel. Everything it shows
 * goes through the View it was given, so Search can run on a worker thread behind a queued view
 * while Finish runs on the dialog's thread. A cancel flag held as a pointer, and passed on to the
 * link, is checked between tries, inside pauses and between channels. Connect is Search followed
 * by Finish, with a wait cursor.
 */
#include "corvane/core/StartupSearch.h"

#include "corvane/core/RadioWait.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/EepromImage.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/MemoryChannelList.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"
#include "shared/StringEx.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

namespace {
// Sets the wait cursor for its lifetime, so every return path restores it.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

CStartupSearch::CStartupSearch(View& view, CCatLink& link, CRadioMemoryList& memory)
    : m_pView(&view), m_link(link), m_memory(memory)
{
}

void CStartupSearch::SetCancelFlag(const std::atomic<bool>* pCancel)
{
    m_pCancel = pCancel;
    // The link gets the same flag, so its exchanges can stop early as well; null clears both.
    m_link.SetInterruptFlag(pCancel);
}

void CStartupSearch::Pause(int nMs) const
{
    // In short steps: a cancelled search does not sit out the radio's pauses.
    constexpr int kStepMs = 25;
    // Sleeps in steps of at most 25 ms and checks the flag before each. For example, 260 ms is ten
    // 25-ms steps and a final 10-ms step, and a cancel is noticed within one step.
    for (int left = nMs; left > 0 && !IsCancelled(); left -= kStepMs)
        platform::sleepMs(std::min(left, kStepMs));
}

void CStartupSearch::Select(int nPort, int nSpeed)
{
    // Indices are stored unchecked; GetPort and GetSpeed return an empty string for an index
    // outside the lists.
    m_nPort = nPort;
    m_nSpeed = nSpeed;
    m_pView->SelectPort(nPort);
    m_pView->SelectSpeed(nSpeed);
}

QString CStartupSearch::AskSpeedValueName(const QString& strPort, const QString& strSpeed)
{
    // The blank at the end belongs to the stored name.
    return QStringLiteral("Ask baud rate %1 %2 ").arg(strPort, strSpeed);
}

QString CStartupSearch::SpeedQuestion(const QString& strSpeed)
{
    CStringEx speed;
    // Formats the speed with thousands separators for the message; text that is not a number gives
    // zero.
    speed.FormatThousands(strSpeed.toUInt(), QString());
    return QStringLiteral("Your FT-817 is not configured for the fastest performance.\n") + QStringLiteral("\n") +
           QStringLiteral("Use Menu Item 14 [CAT RATE] to set the baud rate to 38,400 bps.\n") +
           QStringLiteral("\n") + QStringLiteral("Press 'Yes' to continue with ") + speed + QStringLiteral(" bps.");
}

void CStartupSearch::AddRow(const QString& strStatus, int nImage)
{
    // Each row carries the current port and speed next to its status.
    m_pView->AddRow({GetPort(), GetSpeed(), strStatus, nImage});
}

void CStartupSearch::AddHint(const QString& strText)
{
    m_pView->AddRow({QString(), QString(), strText, IMAGE_HINT});
}

bool CStartupSearch::TryCurrent()
{
    const QString port = GetPort();
    const QString speed = GetSpeed();
    QString error;
    // On failure the link's error text becomes the row.
    if (!m_link.Open(port, speed, error)) {
        AddRow(error, IMAGE_FAILURE);
        AddHint(QStringLiteral("Check that %1 is not in use by another program.").arg(port));
        return false;
    }
    const auto answered = [this] {
        uint32_t frequency = 0;
        uint8_t mode = 0;
        m_link.ReadFrequencyAndMode(frequency, mode);
        // A frequency of zero or of all bits set counts as no answer.
        if (frequency == 0 || frequency == 0xFFFFFFFFu)
            return false;
        AddRow(QStringLiteral("Connected"), IMAGE_SUCCESS);
        AddRow(QStringLiteral("Rx = %1").arg(CFrequencyText(frequency, CFrequencyText::FORM_CAT_BYTES).GetText()),
               IMAGE_SUCCESS);
        return true;
    };
    // Two wake-ups, each followed by a longer wait: attempt 0 waits 250 ms, and attempt 1 waits
    // 250 ms, sends the wake-up again and waits 500 ms. Together with the extra read below, the
    // frequency is asked up to three times.
    for (int attempt = 0; attempt < 2 && !IsCancelled(); ++attempt) {
        if (attempt > 0)
            Pause(250);
        // A radio that was switched off needs the wake-up and then time
        // before it answers; sent whether the radio is on or not.
        m_link.SetPower(true);
        Pause((attempt + 1) * 250);
        if (answered())
            return true;
    }
    // A reply lost on the line is not a missing radio: the read is asked
    // once more before the port is given up, as the panel's poll asks again.
    if (!IsCancelled() && answered())
        return true;
    // A cancelled try closes the port without a failure row.
    if (IsCancelled()) {
        m_link.Close();
        return false;
    }
    AddRow(QStringLiteral("Failed to get Rx frequency"), IMAGE_FAILURE);
    m_link.Close();
    return false;
}

bool CStartupSearch::Connect(bool bSearch, bool bAskSpeed)
{
    WaitCursor wait;
    return Search(bSearch) && Finish(bAskSpeed);
}

// Starts with the current selection, then, when searching, every port with every speed from the
// first of each, including the pair already tried. It stops at the first answer or a cancel.
bool CStartupSearch::Search(bool bSearch)
{
    m_pView->ClearRows();
    m_pView->SetProgressText(QStringLiteral("Connecting to FT-817..."));

    bool connected = false;
    if (bSearch) {
        m_pView->SetProgressText(QStringLiteral("Searching for FT-817..."));
        connected = TryCurrent();
        for (int p = 0; p < m_ports.size() && !connected && !IsCancelled(); ++p) {
            for (int s = 0; s < m_speeds.size() && !connected && !IsCancelled(); ++s) {
                Select(p, s);
                m_pView->Repaint();
                connected = TryCurrent();
            }
        }
    } else {
        connected = TryCurrent();
    }
    // A cancel wins over a connection just made: the port is closed and the search fails.
    if (IsCancelled()) {
        m_link.Close();
        return false;
    }
    if (!connected)
        m_pView->SetProgressText(QStringLiteral("Failed to connect"));
    return connected;
}

bool CStartupSearch::Finish(bool bAskSpeed)
{
    const CRegistry registry;
    // The pair is stored before the question, so the next start offers it even if the operator
    // declines.
    registry.WriteString(QStringLiteral("Startup port"), GetPort());
    registry.WriteString(QStringLiteral("Startup speed"), GetSpeed());
    m_pView->Repaint();

    // Only a speed other than the last one in the list is asked about.
    if (bAskSpeed && !m_speeds.isEmpty() && GetSpeed() != m_speeds.last()) {
        const QString name = AskSpeedValueName(GetPort(), GetSpeed());
        // Each port and speed has its own value; with none stored it is 1, so the question is
        // asked. Yes stores 0, so that pair is never asked about again, while No closes the link
        // and gives up.
        if (registry.GetInt(name, 1) != 0) {
            const int answer = platform::messageBox(m_pView->Owner(), SpeedQuestion(GetSpeed()), m_pView->Title(),
                                                    platform::MB_YESNO | platform::MB_ICONQUESTION);
            if (answer != platform::IDYES) {
                m_link.Close();
                return false;
            }
            registry.WriteInt(name, 0);
        }
    }
    return LoadMemory();
}

bool CStartupSearch::LoadMemory()
{
    m_pView->ShowProgress(true);
    m_pView->SetProgressText(QStringLiteral("Initialising..."));
    m_pView->RepaintProgress();
    // Without the bitmap every channel would look empty: a radio that stops
    // answering here is a failed connection, not an empty memory.
    if (!GetEepromImage().ReloadUsedBitmap()) {
        AddRow(QStringLiteral("Failed to read the memory channel map"), IMAGE_FAILURE);
        m_pView->SetProgressText(QStringLiteral("Failed to connect"));
        m_pView->ShowProgress(false);
        m_link.Close();
        return false;
    }
    const int count = m_memory.GetCount();
    QList<int> unread;
    int silent = 0;
    for (int i = 0; i < count; ++i) {
        // The operator's Cancel is taken between the channels too.
        CRadioWait::BetweenSteps();
        // Both the search's own flag and whatever flag the link holds now end the load.
        const std::atomic<bool>* interrupt = m_link.GetInterruptFlag();
        const bool cancelled = IsCancelled() || (interrupt && interrupt->load());
        // For example, with a limit of 3, three used channels that fail in a row stop the load
        // before the fourth, and every channel from there on is listed as not tried.
        if (cancelled || silent >= kSilentChannels) {
            QList<int> untried;
            for (int j = i; j < count; ++j)
                untried << j;
            AddRow(cancelled ? QStringLiteral("Cancelled while the memory channels were read")
                             : QStringLiteral("The FT-817 did not answer for %1 memory channels in a row")
                                   .arg(kSilentChannels),
                   IMAGE_FAILURE);
            if (!unread.isEmpty())
                AddRow(QStringLiteral("Not read: %1").arg(CRadioMemoryList::ChannelRanges(unread)), IMAGE_FAILURE);
            AddRow(QStringLiteral("Not tried: %1").arg(CRadioMemoryList::ChannelRanges(untried)), IMAGE_FAILURE);
            m_pView->SetProgressText(cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Failed to connect"));
            m_pView->ShowProgress(false);
            m_link.Close();
            return false;
        }
        m_pView->SetProgressText(QStringLiteral("Loading memory... %1 / %2").arg(i + 1).arg(count));
        m_pView->SetProgressPos(i + 1);
        m_pView->RepaintProgress();
        // A channel not in use is not asked for: it tells nothing of the radio.
        const bool asked = GetEepromImage().IsChannelUsed(i);
        // Every channel is loaded, used or not; any failure is listed as unread.
        const bool ok = m_memory.GetChannel(i)->LoadChannel(i, false);
        if (!ok)
            unread << i;
        if (asked)
            silent = !ok && m_link.GetFailedInARow() > 0 ? silent + 1 : 0;
    }
    return true;
}
