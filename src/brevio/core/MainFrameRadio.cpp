// The link to the radio-control program (message 1090), the locator to the
// map program (1091) and the external logbook's notification.
#include "brevio/core/MainFrame.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/Locator.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/LocalLink.h"
#include "platform/Program.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/ShellOpen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

void CMainFrame::DropRadioLink()
{
    if (!m_radioLink)
        return;
    m_radioLink->Close();
    QObject::disconnect(m_radioLink.get(), nullptr, this, nullptr);
    // Possibly from within one of its own replies.
    m_radioLink.release()->deleteLater();
}

void CMainFrame::TidyRadioLink()
{
    // Kept while linked; once unlinked, until what it still carries (the
    // PTT-off of an over the loss ended) is answered.
    if (!m_bRadioLinked && !m_bProbing && m_radioLink && m_radioLink->Pending() == 0)
        DropRadioLink();
}

bool CMainFrame::IsAwaitingRadioProgram() const
{
    // An answer not yet handed over still owes what its reply asks next.
    return m_radioLink && !m_radioLink->Idle();
}

void CMainFrame::OnRadioLinkLost(CRadioProgramLink* pLink)
{
    if (pLink != m_radioLink.get())
        return;
    m_bRadioServing[pLink->Program()] = false;
    const bool linked = m_bRadioLinked;
    DropRadioLink();
    // A probe learns it from its own reply.
    if (!linked)
        return;
    // This program itself stood still: the program took the silence for
    // the keying program's end.
    LoseRadioLink(false, -1, m_ownRun.TakeAtLoss());
}

void CMainFrame::ProbeRadioProgram(std::function<void()> then)
{
    if (then)
        m_afterProbe.push_back(std::move(then));
    if (m_bProbing)
        return;
    m_bRadioLinked = false;
    m_nRadioProgram = 0;
    ProbeProgram(1);
}

void CMainFrame::ProbeProgram(int nProgram)
{
    if (nProgram > 2) {
        m_bProbing = false;
        DropRadioLink();
        ProbeDone();
        return;
    }
    if (!OpenRadioLink(nProgram)) {
        ProbeProgram(nProgram + 1);  // window not found
        return;
    }
    m_bProbing = true;
    m_ownRun.ProbeGoes();
    m_radioLink->Command(2, 0, [this, nProgram](std::optional<uint32_t> reply) {
        // A 0 comes from a program that serves but has no radio to read
        // (yet); no answer at all, from none.
        m_bRadioServing[nProgram] = reply.has_value();
        if (!reply)
            m_bRadioReadBy[nProgram] = false;
        if (reply.value_or(0) == 0) {
            ProbeProgram(nProgram + 1);
            return;
        }
        m_bProbing = false;
        m_bRadioLinked = true;
        m_bPttOnBusyTold = false;
        m_nRadioProgram = nProgram;
        m_bRadioReadBy[nProgram] = true;
        // What an earlier link was asked counts for nothing now: the radio
        // it left keyed is asked about at the first poll.
        m_nReceiveAskedMs = platform::Sleeper::instance().nowMs() - kReceiveAskMs;
        if (nProgram == 2)
            m_radioLink->Command(99, 0);
        ProbeDone();
    });
}

bool CMainFrame::OpenRadioLink(int nProgram)
{
    if (m_radioLink && m_radioLink->Program() == nProgram && m_radioLink->IsOpen())
        return true;
    DropRadioLink();
    auto link = std::make_unique<CRadioProgramLink>(nProgram);
    if (!link->Open(nProgram == 1 ? RadioProgramClass() : RavelinClass())) {
        // Not serving: once it serves again it starts afresh.
        m_bRadioReadBy[nProgram] = false;
        m_bRadioServing[nProgram] = false;
        return false;
    }
    link->SetAnswerTimeout(s_nRadioAnswerTimeoutMs > 0 ? s_nRadioAnswerTimeoutMs : kRadioSilenceMs);
    CRadioProgramLink* raw = link.get();
    connect(raw, &CRadioProgramLink::Lost, this, [this, raw] { OnRadioLinkLost(raw); });
    // The program's time for a PTT-on counts from when it gets it: the
    // last over's PTT-off may have kept it queued for a second or more
    // with the radio slow, which is no delay of the program's.
    connect(raw, &CRadioProgramLink::PttOnWritten, this, [this] {
        if (m_pttOnPatience.isActive())
            m_pttOnPatience.start(kRemoteTimeoutMs);
    });
    m_radioLink = std::move(link);
    return true;
}

void CMainFrame::ProbeDone()
{
    const std::vector<std::function<void()>> after = std::exchange(m_afterProbe, {});
    for (const std::function<void()>& then : after)
        then();
}

void CMainFrame::PollRadio()
{
    // One poll at a time: the next tick waits for answers still due.
    if (!m_bRadioLinked || IsAwaitingRadioProgram())
        return;
    RadioCommand(2, 0, [this] {
        // A lost link skips the status poll of the same tick.
        if (m_bRadioLinked)
            RadioCommand(9, 0);
    });
}

void CMainFrame::ApplyDecodedStatus(uint32_t nWord)
{
    m_bRadioAtt = (nWord >> 1) & 1;
    // The radio-control program reports IPO (preamplifier off) in bit 2.
    const bool bit2 = (nWord >> 2) & 1;
    m_bRadioPreamp = m_nRadioProgram == 1 ? !bit2 : bit2;
    m_bRadioNarrow = (nWord >> 3) & 1;
    m_bRadioNB = (nWord >> 4) & 1;
    m_bRadioDig = (nWord >> 5) & 1;
    if (m_pRadioBar) {
        m_pRadioBar->SetAgc(int((nWord >> 16) & 0x0F));
        // The radio's own state, not the program's: an over with nothing
        // to key the radio (PTT: None) leaves it receiving, and a radio
        // keyed otherwise reports its transmit meters.
        const CPSK31Settings& s = CurrentSettings();
        const bool keyed = m_bTransmitting && ((s.m_bPTTFT817 || s.m_bPTTRVL) ? m_nPttProgram != 0 : s.m_nPTTMode != 0);
        if (keyed || (nWord >> 24) != 0)
            m_pRadioBar->SetMeter(int(((nWord >> 28) & 0x0F) | (((nWord >> 24) & 0x0F) << 4)), true);
        else
            m_pRadioBar->SetMeter(int((nWord >> 8) & 0x0F), false);
    }
}

namespace {
// Commands answered with the status word, which is never 0 while the
// program serves.
bool IsStatusCommand(int nCommand)
{
    switch (nCommand) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 15:
        return true;
    default:
        return false;
    }
}
} // namespace

QString CMainFrame::NotTunedText(int nProgram, uint32_t nHz)
{
    return QStringLiteral("The radio was not tuned: %1 left it on %2 (it was busy with the radio, or cannot take "
                          "that frequency)")
        .arg(RadioProgramName(nProgram), CRadioToolBar::FormatFrequency(nHz));
}

void CMainFrame::ClearNotTunedNote()
{
    if (m_strNotTunedNote.isEmpty())
        return;
    if (statusBar()->currentMessage() == m_strNotTunedNote)
        statusBar()->clearMessage();
    m_strNotTunedNote.clear();
}

void CMainFrame::ConnectRadioHelpers()
{
    // Said where the operator asked: the radio program says why in its own window.
    auto sayNotTuned = [this](uint32_t nHz) {
        m_strNotTunedNote = NotTunedText(m_nRadioProgram, nHz);
        statusBar()->showMessage(m_strNotTunedNote);
    };
    connect(&m_tuning, &CTuningWatch::NotTuned, this, sayNotTuned);
    connect(&m_tuning, &CTuningWatch::NotShown, this, [this, sayNotTuned] {
        if (m_bRadioLinked)
            sayNotTuned(m_pRadioBar ? uint32_t(std::max(0, m_pRadioBar->GetFrequency())) : 0);
    });
    connect(&m_tuning, &CTuningWatch::Tuned, this, &CMainFrame::ClearNotTunedNote);
    connect(&m_activation, &CRadioProgramActivation::Finished, this,
            [this](CRadioProgramActivation::Outcome eOutcome, const QString& strPath, const QString& strReason) {
                QApplication::restoreOverrideCursor();
                if (eOutcome == CRadioProgramActivation::Outcome::NotFound)
                    platform::messageBox(this, QStringLiteral("Radio control program not found"),
                                         QStringLiteral("Error"), platform::MB_OK | int(platform::MB_ICONERROR));
                else if (eOutcome == CRadioProgramActivation::Outcome::StartFailed)
                    CShellOpen::ReportFailure(strPath, strReason, this);
            });
}

void CMainFrame::LoseRadioLink(bool bAnswered, int nCommand, COwnStallWatch::Stall stall)
{
    // Nothing more is asked of it from now on.
    m_bRadioLinked = false;
    m_tuning.Stop();
    m_bPttOnBusyTold = false;
    // The stop may come only with the answers to what is asked below: the
    // stall it is told with travels along.
    auto unlink = [this, stall](bool bRadioSilent) {
        m_bRadioAtt = false;
        m_bRadioPreamp = false;
        if (m_pRadioBar) {
            m_pRadioBar->SetFrequency(0);
            m_pRadioBar->SetMeter(0, false);
            m_pRadioBar->SetAgc(-1);
        }
        if (m_nPttProgram) {
            StopTransmissionWithoutRadio(bRadioSilent, stall.ms);
        } else if (stall && stall.keyed) {
            // The over ended by itself as this program ran again (its CW
            // identification done): its end still came from the program.
            TellOwnStall(stall);
        }
        TidyRadioLink();
    };
    // A frequency of 0 again, from a program that still gives its status
    // word: it runs and serves, but its radio has stopped answering it. Once
    // closing it answers 0 to everything, once gone nothing, and after a
    // close that was cancelled one 0 (it released the radio) and then the
    // frequency again.
    if (m_nPttProgram && bAnswered && !IsStatusCommand(nCommand) && m_radioLink && m_radioLink->IsOpen()) {
        m_radioLink->Command(2, 0, [this, unlink](std::optional<uint32_t> frequency) {
            if (frequency != std::optional<uint32_t>(0) || !m_radioLink) {
                unlink(false);
                return;
            }
            m_radioLink->Command(9, 0, [unlink](std::optional<uint32_t> status) { unlink(status.value_or(0) != 0); });
        });
        return;
    }
    unlink(false);
}

namespace {
QString MayTransmitNote()
{
    return QStringLiteral("; the radio may still be transmitting: switch it to receive at the radio");
}

QString BackInReceiveNote(const QString& strProgram)
{
    return QStringLiteral("; %1 has since confirmed that the radio is back in receive").arg(strProgram);
}
} // namespace

void CMainFrame::WatchOwnRun()
{
    // Past the program's lease: it has ended the transmission, whatever
    // answer comes first (the release is told with a 0, but a PTT-off
    // sent first, at the end of the identification, gets its own answer).
    const COwnStallWatch::Stall stall = m_ownRun.Tick(m_nPttProgram);
    if (stall && m_nPttProgram == stall.keyed)
        StopTransmissionWithoutRadio(false, stall.ms);
    else if (stall)
        TellOwnStall(stall);
}

void CMainFrame::TellOwnStall(COwnStallWatch::Stall stall)
{
    m_strTxStopNote = COwnStallWatch::StopNote(stall.ms, RadioProgramName(stall.keyed));
    CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
    statusBar()->showMessage(m_strTxStopNote);
}

QString CMainFrame::RadioProgramName(int nProgram)
{
    return nProgram == 1 ? QStringLiteral("FT-817 Corvane") : QStringLiteral("Ravelin");
}

void CMainFrame::StopTransmissionWithoutRadio(bool bRadioSilent, qint64 nOwnStallMs)
{
    // The program that keyed the radio is gone or closing (it unkeys the
    // radio itself then), or its radio no longer answers it: going on would
    // only pretend to transmit. Ended as
    // Escape ends it; the unsent text stays, and the end of the transmission
    // still asks that program to unkey.
    const int program = m_nPttProgram;
    m_bRadioMayTransmit = false;
    m_bRadioBackInReceive = false;
    AbortTransmit();
    // Asked now, not at the engine's end: a closing program answers only
    // while it is still there.
    if (m_nPttProgram)
        PttOff();
    if (nOwnStallMs > 0)
        m_strTxStopNote = COwnStallWatch::StopNote(nOwnStallMs, RadioProgramName(program));
    else
        m_strTxStopNote =
            bRadioSilent
                ? QStringLiteral("Transmission stopped: the radio stopped answering %1").arg(RadioProgramName(program))
                : QStringLiteral("Transmission stopped: the link to %1 was lost").arg(RadioProgramName(program));
    if (m_bRadioMayTransmit)
        m_strTxStopNote += MayTransmitNote();
    else if (m_bRadioBackInReceive)
        m_strTxStopNote += BackInReceiveNote(RadioProgramName(program));
    CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
    statusBar()->showMessage(m_strTxStopNote);
}

int CMainFrame::OnAirCount()
{
    CTxTextWindow* tx = TxChannelWindow();
    return tx ? tx->Sender().GetOnAirCount() : 0;
}

void CMainFrame::WatchKeyedOver(uint32_t nStatus, int nOnAir)
{
    if (!m_overWatch.IsArmed())
        return;
    if (m_nPttProgram == 0 || m_nPttProgram != m_nRadioProgram) {
        m_overWatch.Ended();
        return;
    }
    if (m_overWatch.ReportedReceive(nStatus, platform::Sleeper::instance().nowMs(), nOnAir))
        StopTransmissionReleasedElsewhere();
}

void CMainFrame::StopTransmissionReleasedElsewhere()
{
    // Sending on would only pretend to transmit. Ended as Escape ends it:
    // the unsent text stays, and the over's end still sends the PTT-off
    // that tells the program the radio is no longer keyed for us.
    const QString name = RadioProgramName(m_nPttProgram);
    m_overWatch.Ended();
    // What went out once the radio was read in receive reached no one: it
    // is shown unsent and goes with the next over.
    if (CTxTextWindow* tx = TxChannelWindow())
        tx->Sender().NotOnAirAfter(m_overWatch.OnAirAtFirstReceive());
    AbortTransmit();
    m_strTxStopNote = QStringLiteral("Transmission stopped: %1 reads the radio in receive; something other than "
                                     "PSK31 Brevio switched it to receive")
                          .arg(name);
    CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
    statusBar()->showMessage(m_strTxStopNote);
}

void CMainFrame::ClearTxStopNote()
{
    if (!m_strTxStopNote.isEmpty() && statusBar()->currentMessage() == m_strTxStopNote)
        statusBar()->clearMessage();
    m_strTxStopNote.clear();
}

void CMainFrame::RadioCommand(int nCommand, int nArgument, std::function<void()> then)
{
    if (!m_bRadioLinked || !m_radioLink)
        return;
    const COwnStallWatch::Stall quiet = m_ownRun.RequestGoes(m_nPttProgram);
    // The radio is read after this: what the answer says holds from here.
    const int onAir = OnAirCount();
    const int before = m_pRadioBar ? m_pRadioBar->GetFrequency() : -1;
    m_radioLink->Command(nCommand, nArgument,
                         [this, nCommand, nArgument, before, quiet, onAir,
                          then = std::move(then)](std::optional<uint32_t> answer) {
        // Lost: told once, by the link itself.
        if (!answer || !m_bRadioLinked) {
            TidyRadioLink();
            return;
        }
        const uint32_t reply = *answer;
        if (reply == 0) {
            // Asking nothing that long, this program was itself held up
            // (stopped, or its machine asleep): the radio program took that
            // as the keying program's end.
            LoseRadioLink(true, nCommand, m_ownRun.Take(quiet));
            return;
        }
        if (IsStatusCommand(nCommand)) {
            ApplyDecodedStatus(reply);
            WatchKeyedOver(reply, onAir);
            if (nCommand == 9)
                ConfirmReceiveIfOwed(reply);
        } else {
            if (m_pRadioBar)
                m_pRadioBar->SetFrequency(int(reply));
            m_tuning.Answered(nCommand, nArgument, before, reply);
        }
        if (then)
            then();
    });
}

void CMainFrame::ArmCWId()
{
    // Set before the window hands the engine the first characters, so that a
    // "[cw-id-on]" or "[cw-id-off]" at the very start of the text counts.
    if (m_bCWIdArmed)
        return;
    m_bCWIdPending = m_bSendCWId;
    m_bCWIdArmed = true;
}

bool CMainFrame::KeyRadioForTransmit(QString* pWhy)
{
    // One over at a time; and none the engine cannot send.
    if (IsOverUnderWay())
        return false;
    // A port that could not be opened may be there by now.
    if (!m_strComPttError.isEmpty())
        ApplyComPortPtt();
    // Not while the operator is told the radio may still be on the air: he
    // may be switching it off at the radio.
    if (m_bWarningRadioMayTransmit) {
        const QString why = QStringLiteral("Not transmitting: the radio may still be transmitting (see the message)");
        TellTxRefused(why);
        if (pWhy)
            *pWhy = why;
        return false;
    }
    if (QString why; !CanTransmit(&why)) {
        TellTxRefused(why);
        if (pWhy)
            *pWhy = why;
        return false;
    }
    const CPSK31Settings& s = CurrentSettings();
    if (!s.m_bPTTFT817 && !s.m_bPTTRVL) {
        ArmCWId();
        return true;
    }
    const int program = m_bRadioLinked ? m_nRadioProgram : (s.m_bPTTFT817 ? 1 : 2);
    if (m_bRadioLinked && m_radioLink && m_radioLink->IsOpen()) {
        // The over opens now; its sound waits until the program reports the
        // radio keyed (BeginTx).
        const int serial = ++m_nPttOnSerial;
        m_pttOnPatience.disconnect();
        m_pttOnPatience.setSingleShot(true);
        connect(&m_pttOnPatience, &QTimer::timeout, this, [this, serial, program] { OnPttOnOverdue(serial, program); });
        m_pttOnPatience.start(kRemoteTimeoutMs);
        m_radioLink->WishPtt(true, [this, serial, program](std::optional<uint32_t> answer) {
            OnPttOnAnswer(serial, program, answer);
        });
        m_nPttProgram = program;
        // A stall from now on is one with the radio keyed for us.
        m_ownRun.Keyed(program);
        m_bAwaitingPttOn = true;
        m_bBeginWhenKeyed = false;
        // Keyed on purpose now: this over's own PTT-off tells the rest.
        m_nReceiveUnconfirmed = 0;
        m_bPttPrepared = true;
        ArmCWId();
        return true;
    }
    TellPttOnRefused(program, pWhy);
    return false;
}

void CMainFrame::TellPttOnRefused(int nProgram, QString* pWhy)
{
    // Nothing would key the radio: sending now would only pretend to.
    const QString name = RadioProgramName(nProgram);
    // A program that serves but has given no frequency since it began is
    // still starting (its search for the radio can take a while on a slow
    // one); it is not gone. Whether it serves is what the link or the last
    // probe (every 5 s while unlinked) found: nothing waits here for it.
    const bool serving = (m_radioLink && m_radioLink->IsOpen() && m_radioLink->Program() == nProgram) ||
                         m_bRadioServing[nProgram];
    const bool starting = serving && !m_bRadioReadBy[nProgram];
    const QString why = starting ? QStringLiteral("Not transmitting: %1 has not read the radio yet").arg(name)
                                 : QStringLiteral("Not transmitting: %1 could not key the radio").arg(name);
    if (pWhy)
        *pWhy = why;
    if (starting) {
        CPSK31App::LogPrintf("Switching radio to Tx failed: %s has not read the radio yet",
                             name.toLocal8Bit().constData());
        TellOperator(QStringLiteral("%1 could not switch the radio to transmit: it has not read the radio yet (it "
                                    "may still be starting and looking for the radio).\nNothing was transmitted; "
                                    "try again once it shows the radio's frequency.")
                         .arg(name),
                     // A notice of the program's, not a fault: it is there.
                     platform::program().name, platform::MB_OK | int(platform::MB_ICONERROR));
        return;
    }
    CPSK31App::LogPrintf("Switching radio to Tx failed: %s did not key the radio", name.toLocal8Bit().constData());
    TellOperator(QStringLiteral("%1 could not switch the radio to transmit: it is not running or it has lost the "
                                "radio.\nNothing was transmitted.")
                     .arg(name),
                 QStringLiteral("Error"), platform::MB_OK | int(platform::MB_ICONERROR));
}

void CMainFrame::OnPttOnAnswer(int nSerial, int nProgram, std::optional<uint32_t> answer)
{
    // The over it was asked for has ended meanwhile (its PTT-off followed).
    if (nSerial != m_nPttOnSerial || !m_bAwaitingPttOn || m_nPttProgram != nProgram) {
        TidyRadioLink();
        return;
    }
    m_bAwaitingPttOn = false;
    m_pttOnPatience.stop();
    // In time: no longer busy.
    m_bPttOnBusyTold = false;
    // Lost: the link's loss ends the over.
    if (!answer)
        return;
    if (*answer != 0) {
        if (m_pRadioBar)
            m_pRadioBar->SetFrequency(int(*answer));
        CPSK31App::LogPrintf("Switching radio to Tx");
        // The text held back until now goes to the engine.
        if (CTxTextWindow* tx = TxChannelWindow(); tx && tx->IsSending())
            tx->StartStop(1);
        if (std::exchange(m_bBeginWhenKeyed, false) && !m_bInTxDelay)
            BeginTx();
        return;
    }
    // Refused: a radio that keyed all the same without confirming it must
    // not stay on the air. The over stops, its text unsent.
    m_nPttProgram = 0;
    // An open over's end sends it; one not started yet has none.
    const bool endUnkeys = m_bOverOpen || m_bEngineTx || m_bTransmitting;
    EndOverNow();
    if (!endUnkeys && m_radioLink && m_radioLink->IsOpen())
        m_radioLink->WishPtt(false);
    // A 0 is the loss of the link only from a program that no longer serves
    // (closing, or its radio gone): one busy with a run of its own answers
    // a PTT-on 0 and the frequency poll with the frequency.
    auto refused = [this, nProgram] {
        if (m_bRadioLinked)
            LoseRadioLink(true, 3);
        QString why;
        TellTxRefused(QStringLiteral("Not transmitting: %1 could not key the radio").arg(RadioProgramName(nProgram)));
        ShowTxRefusalInWindow(m_strTxStopNote);
        TellPttOnRefused(nProgram, &why);
    };
    if (!m_bRadioLinked || !m_radioLink || !m_radioLink->IsOpen()) {
        refused();
        return;
    }
    m_radioLink->Command(2, 0, [this, nProgram, refused](std::optional<uint32_t> frequency) {
        if (frequency.value_or(0) == 0 || !m_bRadioLinked || m_nRadioProgram != nProgram) {
            refused();
            return;
        }
        if (m_pRadioBar)
            m_pRadioBar->SetFrequency(int(*frequency));
        TellPttOnNotNow(nProgram);
    });
}

void CMainFrame::TellPttOnNotNow(int nProgram)
{
    const QString name = RadioProgramName(nProgram);
    const QString why = QStringLiteral("Not transmitting: %1 could not key the radio now").arg(name);
    TellTxRefused(why);
    ShowTxRefusalInWindow(why);
    CPSK31App::LogPrintf("Switching radio to Tx failed: %s could not key the radio now",
                         name.toLocal8Bit().constData());
    TellOperator(
        // Its answer cannot say which: a scanning radio is refused with the
        // same 0 as a busy program.
        QStringLiteral("%1 could not switch the radio to transmit now: the radio may be scanning (a scanning radio is "
                       "not keyed), %1 may be busy with the radio (one of its own windows is using it), or the radio "
                       "did not take the command.\nNothing was transmitted; stop the scan if the radio scans, then "
                       "try again.")
            .arg(name),
        // A notice of the program's, not a fault: the link stays.
        platform::program().name, platform::MB_OK | int(platform::MB_ICONERROR));
}

void CMainFrame::OnPttOnOverdue(int nSerial, int nProgram)
{
    if (nSerial != m_nPttOnSerial || !m_bAwaitingPttOn || m_nPttProgram != nProgram)
        return;
    // Held by a program busy with its radio: the over gives up. The PTT-off
    // that ends it goes out at once, right behind the held PTT-on, which
    // FT-817 Corvane then refuses; one carried out all the same is undone
    // by it next.
    m_bAwaitingPttOn = false;
    m_bBeginWhenKeyed = false;
    m_bPttOnHeld = true;
    const QString name = RadioProgramName(nProgram);
    const QString why = QStringLiteral("Not transmitting: %1 was busy with the radio").arg(name);
    EndOverNow();
    m_bPttOnHeld = false;
    TellTxRefused(why);
    ShowTxRefusalInWindow(why);
    CPSK31App::LogPrintf("Switching radio to Tx failed: %s was busy with the radio", name.toLocal8Bit().constData());
    const QString text = QStringLiteral("%1 could not switch the radio to transmit in time: it is busy with the radio "
                                        "(one of its own windows is reading or writing it).\nNothing was transmitted; "
                                        "try again once it is done.")
                             .arg(name);
    // A repeating beacon would bring a box after each one answered.
    if (m_bPttOnBusyTold || !m_strPttOnBusyBox.isEmpty())
        return;
    m_bPttOnBusyTold = true;
    m_strPttOnBusyBox = text;
    m_bBusyBoxSaysMayTransmit = false;
    // A notice of the program's, not a fault: the link stays.
    TellOperator(text, platform::program().name, platform::MB_OK | int(platform::MB_ICONERROR), [this] {
        m_strPttOnBusyBox.clear();
        if (std::exchange(m_bBusyBoxSaysMayTransmit, false)) {
            m_strRadioMayTransmitBox.clear();
            m_bWarningRadioMayTransmit = false;
        }
    });
}

void CMainFrame::OnPttOffOverdue()
{
    const int keyed = m_nPttOffAwaited;
    if (!keyed || m_bPttOffToldBusy || !m_radioLink || !m_radioLink->IsOpen())
        return;
    m_bPttOffToldBusy = true;
    TellRadioMayTransmit(RadioNotReleased::Busy, keyed);
}

void CMainFrame::PttOff()
{
    m_overWatch.Ended();
    const int keyed = std::exchange(m_nPttProgram, 0);
    m_bAwaitingPttOn = false;
    m_bBeginWhenKeyed = false;
    m_pttOnPatience.stop();
    // The link may have gone while the radio was keyed: the program that
    // keyed it is still asked to unkey it while its connection is there.
    const int program = m_bRadioLinked ? m_nRadioProgram : keyed;
    if (!program)
        return;
    if (!m_radioLink || !m_radioLink->IsOpen() || m_radioLink->Program() != program) {
        // Hung or gone: nothing says what became of the radio.
        if (keyed)
            TellRadioMayTransmit(RadioNotReleased::LinkLost, keyed);
        return;
    }
    const COwnStallWatch::Stall quiet = m_ownRun.RequestGoes(m_nPttProgram);
    m_radioLink->WishPtt(false, [this, keyed, quiet](std::optional<uint32_t> answer) {
        // After a stall of this program's with the radio keyed for it, a 0
        // tells that the program released it meanwhile, not that it could
        // not (FT-817 Corvane answers the next request of a program it gave
        // up on with 0).
        if (answer == std::optional<uint32_t>(0))
            if (const COwnStallWatch::Stall stall = m_ownRun.Take(quiet)) {
                OnPttOffAnswerAfterStall({stall.ms, keyed ? keyed : stall.keyed});
                return;
            }
        OnPttOffAnswer(keyed, answer);
    });
    // Behind a PTT-on still held, nothing was keyed yet to be overdue.
    if (keyed && !m_bPttOnHeld) {
        m_nPttOffAwaited = keyed;
        m_bPttOffToldBusy = false;
        m_pttOffPatience.disconnect();
        m_pttOffPatience.setSingleShot(true);
        connect(&m_pttOffPatience, &QTimer::timeout, this, &CMainFrame::OnPttOffOverdue);
        m_pttOffPatience.start(kRemoteTimeoutMs);
    }
}

void CMainFrame::OnPttOffAnswer(int nKeyed, std::optional<uint32_t> answer)
{
    bool toldBusy = false;
    if (nKeyed && nKeyed == m_nPttOffAwaited) {
        m_pttOffPatience.stop();
        m_nPttOffAwaited = 0;
        toldBusy = std::exchange(m_bPttOffToldBusy, false);
    }
    if (!answer) {
        TidyRadioLink();
        // Told once: a PTT-off already told overdue is not told again, but
        // the box still up no longer blames a busy program that is gone.
        if (nKeyed && !toldBusy)
            TellRadioMayTransmit(m_bFinishingLink ? RadioNotReleased::Busy : RadioNotReleased::LinkLost, nKeyed);
        else if (nKeyed && !m_bFinishingLink && !m_strRadioMayTransmitBox.isEmpty() &&
                 m_nReceiveUnconfirmed == nKeyed) {
            CPSK31App::LogPrintf("Switching radio to Rx not answered, the link was lost: the radio may still be "
                                 "transmitting");
            const QString text = RadioMayTransmitText(RadioNotReleased::LinkLost, nKeyed);
            platform::amendMessageBox(this, std::exchange(m_strRadioMayTransmitBox, text), text,
                                      platform::MB_OK | int(platform::MB_ICONWARNING));
        }
        return;
    }
    // Late, but carried out: the warning goes.
    if (toldBusy && *answer != 0 && m_nReceiveUnconfirmed == nKeyed)
        RadioBackInReceive();
    auto after = [this, reply = *answer] {
        if (m_bRadioLinked) {
            if (reply == 0)
                LoseRadioLink(true, 4);
            else if (m_pRadioBar)
                m_pRadioBar->SetFrequency(int(reply));
        }
        TidyRadioLink();
    };
    if (!nKeyed || *answer != 0 || !m_radioLink) {
        after();
        return;
    }
    // Not confirmed in receive. FT-817 Corvane answers 0 when the radio did
    // not read back in receive, also while it closes (a close that returned
    // the radio answers with the frequency). Its status word, never 0 while
    // it serves, tells which.
    m_radioLink->Command(9, 0, [this, nKeyed, after](std::optional<uint32_t> status) {
        if (status.value_or(0) != 0) {
            if (nKeyed == 1) {
                TidyRadioLink();
                TellRadioMayTransmit(RadioNotReleased::Refused, nKeyed);
                return;
            }
            after();
            return;
        }
        after();
        if (!status)
            TellRadioMayTransmit(RadioNotReleased::LinkLost, nKeyed);
        else if (nKeyed == 1)
            TellRadioMayTransmit(RadioNotReleased::Closed, nKeyed);
    });
}

void CMainFrame::OnPttOffAnswerAfterStall(COwnStallWatch::Stall stall)
{
    if (stall.keyed && stall.keyed == m_nPttOffAwaited) {
        m_pttOffPatience.stop();
        m_nPttOffAwaited = 0;
        m_bPttOffToldBusy = false;
    }
    if (m_bRadioLinked)
        LoseRadioLink(true, 4, stall);
    else if (stall.keyed)
        TellOwnStall(stall);
    TidyRadioLink();
}

QString CMainFrame::RadioMayTransmitText(RadioNotReleased eWhy, int nProgram)
{
    const QString name = RadioProgramName(nProgram);
    switch (eWhy) {
    case RadioNotReleased::Refused:
        return QStringLiteral("%1 could not switch the radio back to receive: it may still be transmitting.\n"
                              "Switch it to receive at the radio.")
            .arg(name);
    case RadioNotReleased::Busy:
        return QStringLiteral("%1 did not switch the radio back to receive in time (it is busy with the radio): it "
                              "may still be transmitting.\nSwitch it to receive at the radio if %1 does not say "
                              "that it did.")
            .arg(name);
    case RadioNotReleased::Closed:
        return QStringLiteral("%1 closed without confirming that the radio is back in receive: it may still be "
                              "transmitting.\nSwitch it to receive at the radio.")
            .arg(name);
    case RadioNotReleased::LinkLost:
        break;
    }
    return QStringLiteral("The link to %1 was lost while it had the radio keyed: the radio may still be "
                          "transmitting.\nSwitch it to receive at the radio.")
        .arg(name);
}

void CMainFrame::TellRadioMayTransmit(RadioNotReleased eWhy, int nProgram)
{
    static const char* const logLines[] = {
        "Switching radio to Rx failed: the radio may still be transmitting",
        "Switching radio to Rx not answered in time: the radio may still be transmitting",
        "Switching radio to Rx not confirmed as the radio program closed: the radio may still be transmitting",
        "Switching radio to Rx not answered, the link was lost: the radio may still be transmitting",
    };
    CPSK31App::LogPrintf("%s", logLines[int(eWhy)]);
    m_bRadioMayTransmit = true;
    m_bRadioBackInReceive = false;
    m_nReceiveUnconfirmed = nProgram;
    m_nReceiveAskedMs = platform::Sleeper::instance().nowMs();
    // Until the radio is confirmed in receive, it is read at least once a
    // second.
    if (!m_pReceiveCheck) {
        m_pReceiveCheck = new QTimer(this);
        m_pReceiveCheck->setInterval(1000);
        connect(m_pReceiveCheck, &QTimer::timeout, this, [this] {
            if (m_nReceiveUnconfirmed == 0) {
                m_pReceiveCheck->stop();
                return;
            }
            PollRadio();
        });
    }
    m_pReceiveCheck->start();
    // A stop already told learns it too.
    if (m_strTxStopNote.startsWith(QStringLiteral("Transmission stopped:")) &&
        !m_strTxStopNote.endsWith(MayTransmitNote())) {
        const bool shown = statusBar()->currentMessage() == m_strTxStopNote;
        if (m_strTxStopNote.endsWith(BackInReceiveNote(RadioProgramName(nProgram))))
            m_strTxStopNote.chop(BackInReceiveNote(RadioProgramName(nProgram)).size());
        m_strTxStopNote += MayTransmitNote();
        CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
        if (shown)
            statusBar()->showMessage(m_strTxStopNote);
    }
    // Ended by the system, the program must not wait for a click.
    if (m_bClosingOnSignal) {
        qWarning("The radio may still be transmitting: switch it to receive at the radio.");
        return;
    }
    m_bWarningRadioMayTransmit = true;
    // The polls go on while the box is up: it is amended should the radio
    // be confirmed in receive meanwhile. One box says it: one still up now
    // says this instead (it may have said the radio was back in receive).
    const QString text = RadioMayTransmitText(eWhy, nProgram);
    const int style = platform::MB_OK | int(platform::MB_ICONWARNING);
    // The box saying up says the text now, shown or held till closing.
    const auto sayInstead = [&](const QString& up) {
        for (HeldBox& held : m_heldBoxes)
            if (held.text == up)
                held = {text, QStringLiteral("Error"), style, std::move(held.answered)};
        platform::amendMessageBox(this, up, text, style, QStringLiteral("Error"));
    };
    if (!m_strRadioMayTransmitBox.isEmpty()) {
        sayInstead(std::exchange(m_strRadioMayTransmitBox, text));
        return;
    }
    m_strRadioMayTransmitBox = text;
    if (!m_strPttOnBusyBox.isEmpty()) {
        // The busy program turned out gone: its box, still up, says so now.
        // What it took the program for no longer stands as the reason.
        const QString up = std::exchange(m_strPttOnBusyBox, text);
        m_bBusyBoxSaysMayTransmit = true;
        sayInstead(up);
        if (eWhy == RadioNotReleased::LinkLost && m_strTxStopNote.startsWith(QStringLiteral("Not transmitting:"))) {
            const bool shown = statusBar()->currentMessage() == m_strTxStopNote;
            m_strTxStopNote = QStringLiteral("Not transmitting: the link to %1 was lost").arg(RadioProgramName(nProgram)) +
                              MayTransmitNote();
            CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
            if (shown)
                statusBar()->showMessage(m_strTxStopNote);
        }
        return;
    }
    TellOperator(text, QStringLiteral("Error"), style, [this] {
        m_strRadioMayTransmitBox.clear();
        m_bWarningRadioMayTransmit = false;
    });
}

void CMainFrame::TellOperator(const QString& strText, const QString& strCaption, int nStyle,
                              std::function<void()> answered)
{
    if (m_bFinishingLink) {
        m_heldBoxes.push_back({strText, strCaption, nStyle, std::move(answered)});
        return;
    }
    if (m_openBoxes.contains(strText))
        return;
    m_openBoxes << strText;
    const QPointer<CMainFrame> self(this);
    platform::showMessageBox(this, strText, strCaption, nStyle,
                             [self, strText, answered = std::move(answered)](int) {
                                 if (!self)
                                     return;
                                 self->m_openBoxes.removeOne(strText);
                                 if (answered)
                                     answered();
                             });
}

void CMainFrame::ShowHeldBoxes()
{
    const std::vector<HeldBox> held = std::exchange(m_heldBoxes, {});
    for (const HeldBox& box : held) {
        // Ended by the system, the program must not wait for a click.
        if (m_bClosingOnSignal)
            qWarning("%s: %s", qPrintable(box.caption), qPrintable(box.text));
        else
            platform::messageBox(this, box.text, box.caption, box.style);
        if (box.answered)
            box.answered();
    }
}

QString CMainFrame::RadioBackInReceiveText(int nProgram)
{
    return QStringLiteral("The radio is back in receive: %1 has since confirmed it.\nIt is no longer transmitting.")
        .arg(RadioProgramName(nProgram));
}

void CMainFrame::ConfirmReceiveIfOwed(uint32_t nStatus)
{
    // Asked of the program that keyed the radio, once it serves again and
    // its radio answers it (the poll's frequency came) without reading
    // transmitting; not while it reads the transmit meters: it sees to a
    // radio found so itself.
    if (m_nReceiveUnconfirmed == 0 || m_nReceiveUnconfirmed != m_nRadioProgram || !m_bRadioLinked || m_bClosing ||
        !m_radioLink || m_nPttProgram != 0 || (nStatus >> 24) != 0)
        return;
    const int64_t now = platform::Sleeper::instance().nowMs();
    if (now - m_nReceiveAskedMs < kReceiveAskMs)
        return;
    m_nReceiveAskedMs = now;
    // Answered with the frequency only once the radio reads receive; else
    // asked again later.
    m_radioLink->WishPtt(false, [this](std::optional<uint32_t> answer) {
        if (answer.value_or(0) != 0 && m_nReceiveUnconfirmed != 0)
            RadioBackInReceive();
    });
}

void CMainFrame::RadioBackInReceive()
{
    const int program = std::exchange(m_nReceiveUnconfirmed, 0);
    m_bRadioMayTransmit = false;
    m_bRadioBackInReceive = true;
    // A box still up holds the next over back until it is answered: the
    // operator may be at the radio.
    CPSK31App::LogPrintf("Switching radio to Rx confirmed: the radio is back in receive");
    if (!m_strRadioMayTransmitBox.isEmpty()) {
        // Good news after a fault: no longer under the "Error" caption.
        const QString text = RadioBackInReceiveText(program);
        platform::amendMessageBox(this, std::exchange(m_strRadioMayTransmitBox, text), text,
                                  platform::MB_OK | int(platform::MB_ICONINFORMATION), platform::program().name);
    }
    if (!m_strTxStopNote.endsWith(MayTransmitNote()))
        return;
    const bool shown = statusBar()->currentMessage() == m_strTxStopNote;
    m_strTxStopNote.chop(MayTransmitNote().size());
    m_strTxStopNote += BackInReceiveNote(RadioProgramName(program));
    CPSK31App::LogPrintf("%s", m_strTxStopNote.toLocal8Bit().constData());
    if (shown)
        statusBar()->showMessage(m_strTxStopNote);
}

void CMainFrame::ActivateRadioProgram()
{
    // One at a time; each step is told its outcome later, the window running on.
    if (m_activation.IsRunning())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_activation.Run(QCoreApplication::applicationDirPath());
}

void CMainFrame::PostActivation(const QString& strClass, std::function<void(bool bServed)> then)
{
    // The running program comes to the front on the activation request,
    // which goes on the one connection to it, in order with the rest.
    const int program = strClass == RadioProgramClass() ? 1 : 2;
    if (m_radioLink && m_radioLink->IsOpen() && m_radioLink->Program() == program) {
        // Unlinked, the connection stays for the next probe (every 5 s).
        m_radioLink->Message(CRadioProgramActivation::kActivateMessage, 1, 0,
                             [then = std::move(then)](std::optional<uint32_t> answer) {
                                 if (then)
                                     then(answer.has_value());
                             });
        return;
    }
    // A probe under way has the connection: asked once it is over.
    if (m_bProbing) {
        m_afterProbe.push_back([this, strClass, then = std::move(then)]() mutable {
            PostActivation(strClass, std::move(then));
        });
        return;
    }
    if (!m_bRadioLinked) {
        // Unlinked, the connection is free: made for this (the next probe
        // takes it over), without waiting for it.
        if (!OpenRadioLink(program)) {
            // Told later, as an answer would be.
            QTimer::singleShot(0, this, [then = std::move(then)] {
                if (then)
                    then(false);
            });
            return;
        }
        PostActivation(strClass, std::move(then));
        return;
    }
    // Linked to the other program, whose connection stays.
    CRadioProgramActivation::AskOnOwnConnection(strClass, kRemoteTimeoutMs, this, std::move(then));
}

uint32_t CMainFrame::OnRadioLink(uint32_t wParam, int32_t lParam)
{
    Q_UNUSED(lParam);
    if (m_bClosing || wParam != 14)
        return 0;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return 1;
}

void CMainFrame::LocatorParams(const QString& strLocator, uint32_t& wParam, int32_t& lParam)
{
    char buffer[9] = {};
    const QByteArray text = strLocator.toLatin1().left(8);
    std::memcpy(buffer, text.constData(), size_t(text.size()));
    wParam = uint32_t(uint8_t(buffer[0])) | (uint32_t(uint8_t(buffer[1])) << 8) |
             (uint32_t(uint8_t(buffer[2])) << 16) | (uint32_t(uint8_t(buffer[3])) << 24);
    lParam = int32_t(uint32_t(uint8_t(buffer[4])) | (uint32_t(uint8_t(buffer[5])) << 8) |
                     (uint32_t(uint8_t(buffer[6])) << 16) | (uint32_t(uint8_t(buffer[7])) << 24));
}

void CMainFrame::SendLocatorToOrbisk(const QString& strLocator)
{
    if (strLocator.size() != 6)
        return;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    // The map program reads the digit, whichever way the window showed it.
    LocatorParams(PlainLocator(strLocator), wParam, lParam);
    PostToProgram(OrbiskClass(), WM_REMOTE_LOCATOR, wParam, lParam);
}

void CMainFrame::PostToProgram(const QString& strClass, uint32_t nMessage, uint32_t wParam, int32_t lParam)
{
    // Not awaited: the connection goes once the message is answered, or
    // its answer is given up.
    auto* link = new platform::LocalLink(this);
    if (!link->open(strClass)) {
        delete link;
        return;
    }
    link->setAnswerTimeout(kRemoteTimeoutMs);
    link->request(nMessage, wParam, lParam, [link](std::optional<uint32_t>) { link->deleteLater(); });
}

void CMainFrame::NotifyExternalLogbook()
{
    const CPSK31Settings& s = CurrentSettings();
    if (!s.m_bExtLogbookEnable || s.m_strExtLogbookClass.isEmpty())
        return;
    PostToProgram(s.m_strExtLogbookClass, WM_USER + uint32_t(s.m_nExtLogbookMsgId), uint32_t(s.m_nExtLogbookWPARAM),
                  s.m_nExtLogbookLPARAM);
}
