// The engine's notifications, transmit control and the sound card.
#include "brevio/core/MainFrame.h"

#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/DspMessageSink.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/FramePace.h"
#include "brevio/core/MixerDialog.h"
#include "brevio/core/ModeToolBar.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/FileForWriting.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <cstring>
#include <utility>

namespace {
const char* const kStatusTexts[] = {
    "In Receive mode",
    "In Transmit mode",
    "CPU too slow or busy. The soundcard was reset because the CPU could not keep up.",
    "Transmission completed. All characters in the transmission queue and any CW ID have been sent.",
    "Input wave file finished reading.",
    "Output wave file reached time limit.",
    "Input file %d%% complete.",
    "Output file %d%% complete.",
    "<unknown>",
    "<unknown>",
    "Memory allocation error",
    "Tried to read and soundcard is not open",
    "Input buffers over-flowed",
    "Timed out waiting for input buffers",
    "Tried to write and soundcard is not open",
    "Output buffers under-flowed",
    "Timed out waiting for output buffers",
    "Device does not support 16 bit, 8000 Hz, Mono format",
    "Device is still outputing",
    "Header not prepared",
    "Device is synchronous",
    "Bad Device ID, multimedia hardware not present",
    "Driver failed to enable",
    "Device already allocated",
    "Device handle is invalid",
    "No device driver present",
    "Function is not supported",
    "Error value out of range",
    "Invalid flag passed",
    "Invalid parameter passed",
    "Handle is in use",
    "Driver does not call DriverCallback",
    "Registry error",
    "Unknown error",
    "Can't open wave file for input",
    "File is not a RIFF wave type",
    "Invalid wave file",
    "No data in file",
    "nNot a supported data type",
    "Error reading data from file",
    "Tried to read and file is not open",
    "Can't open wave file for output",
    "Error writing to wave file",
    "Tried to write and file is not open",};
} // namespace

QString CMainFrame::CWIdUnderWayText()
{
    return QStringLiteral("Sending the CW identification: the transmission ends with it (Escape stops it now)");
}

QString CMainFrame::StatusText(int nCode)
{
    if (nCode < 0 || nCode >= int(std::size(kStatusTexts)))
        return QStringLiteral("<unknown>");
    return QString::fromLatin1(kStatusTexts[nCode]);
}

void CMainFrame::HandleDspEvent(const CDspEvent& e)
{
    switch (e.m_nMessage) {
    case WM_FFT_READY:
        OnFftReady();
        break;
    case WM_DSP_CHAR:
        OnDspChar(e.m_wParam, e.m_lParam);
        break;
    case WM_DSP_STATUS:
        OnDspStatus(e.m_wParam, e.m_lParam);
        break;
    case WM_DSP_IMD:
        OnDspImd(e.m_wParam, e.m_lParam);
        break;
    case WM_DSP_CLOCK_ERROR:
        OnDspClockError(e.m_wParam, e.m_lParam);
        break;
    default:
        break;
    }
}

void CMainFrame::OnFftReady()
{
    // 500 ms without spectrum data means the sound card has stopped. The
    // watch is set once and, when it comes due, set again for what is left
    // of the 500 ms since the latest block: not stopped and started anew
    // with each of the sixteen blocks a second.
    m_lastSpectrum.start();
    if (!IsTimerActive(101))
        SetTimer(101, kDataFlowingMs, true);
    if (auto* host = dynamic_cast<IDisplayCanvasHost*>(m_pDisplayBar))
        if (m_pDisplayBar->isVisible() && host->GetCanvas())
            host->GetCanvas()->OnFFTReady();
    if (ISuperView* super = SuperView())
        if (super->IsRunning() && super->GetCanvas())
            super->GetCanvas()->OnFFTReady();
    CFramePace::Instance().Frame();
    m_bDataFlowing = true;
    if (!m_bSettled && --m_nSettleCount <= 0) {
        m_nSettleCount = 0;
        m_bSettled = true;
    }
}

void CMainFrame::PumpEcho(CTxTextWindow* pTx, bool bAutoStop)
{
    // A window told to stop (F1 again) hands over nothing more: the engine
    // ends the over with what it holds, and a "[stop]" ahead stays off the air.
    if (!pTx || !pTx->IsSending())
        return;
    if (!pTx->SendNext()) {
        if (!pTx->HasUnsent() && bAutoStop)
            fnStopTX();
    }
    if (pTx->NextIsStop()) {
        pTx->SkipStop();
        fnStopTX();
    }
}

void CMainFrame::AutostopSet(int nChannel, CTxTextWindow* pTx)
{
    // Through the window, so that it says the over is ending.
    if (m_bTransmitting && !m_bOverEnding && m_nTxChannel == nChannel && m_nTxMode != 4 && pTx && !pTx->HasUnsent())
        PumpEcho(pTx, true);
}

void CMainFrame::OnDspChar(uintptr_t wParam, intptr_t lParam)
{
    const int channel = int(lParam);
    const int character = int(wParam & 0xFF);
    if (channel >= 0 && channel <= 3) {
        if (m_pFormRx[channel])
            PostRegisteredMessage(m_pFormRx[channel], RegisteredMessage::nMsgCharRdy, uintptr_t(character), 0);
        return;
    }
    if (channel >= 10 && channel <= 49) {
        if (ISuperView* super = SuperView())
            super->OnChannelChar(character, channel);
        // A channel window that took this signal over shows it until its
        // own decoder reads it too.
        for (CFormRx* form : m_pFormRx)
            if (form)
                form->OnBrowserChar(character, channel);
        return;
    }
    if (channel >= 0)
        return;  // 4-9 and anything above 49 belong to nobody

    // The echo of a character just sent: it went on air, and it pulls the next one.
    if (m_nTxChannel >= 0 && m_nTxChannel <= 3) {
        CFormRx* form = m_pFormRx[m_nTxChannel];
        if (!form)
            return;
        // Shown now, not posted: the end of the over may already wait behind
        // it, and once the window is back on receive an echo is not shown.
        SendRegisteredMessage(form, RegisteredMessage::nMsgCharRdy, uintptr_t(character), 1);
        if (CTxTextWindow* tx = form->GetTxWindow())
            tx->OnEcho(character);
        // The transmit window sends CR and LF together, so an LF echo pulls nothing.
        if (m_bTransmitting && character != '\n')
            PumpEcho(form->GetTxWindow(), form->IsAutoStop());
    } else if (m_nTxChannel >= 10) {
        ISuperView* super = SuperView();
        if (super && super->GetTxWindow())
            super->GetTxWindow()->OnEcho(character);
        if (super && m_bTransmitting && character != '\n')
            PumpEcho(super->GetTxWindow(), super->IsAutoStop());
    }
}

void CMainFrame::OnDspStatus(uintptr_t wParam, intptr_t lParam)
{
    const int code = int(intptr_t(wParam));
    const int value = int(lParam);
    bool log = true;
    if (code >= 0 && code < 99)
        m_arrStatusSeen[code] = 1;
    const CPSK31Settings& s = CurrentSettings();
    if (code == 0) {
        m_bTransmitting = false;
        m_bDataFlowing = true;
        m_bEngineTx = false;
        ReturnWindowsToReceive();
        // The flag starts each over as Add CW Ident says, and "[cw-id-on]" or
        // "[cw-id-off]" in the text changes it for this over alone.
        if (m_bCWIdPending && !s.m_strCWString.isEmpty()) {
            // The radio stays keyed while the identification goes out; its
            // own status 0 ends the transmission.
            m_bCWIdPending = false;
            m_nTxMode = 4;
            m_bEngineTx = fnStartTX(4) == 0;
            fnStopTX();
            if (m_bEngineTx)
                return;
        }
        m_bOverOpen = false;
        UpdateModeList();
        OverEnded();
    } else if (code == 1) {
        m_bTransmitting = true;
        m_bDataFlowing = true;
        UpdateModeList();
        for (CFormRx* form : m_pFormRx)
            if (form)
                form->SetTxState(true, false);
        // The Super Browser's transmit window starts sending now as a channel's
        // does: a "[stop]" it passed over at the start left the engine nothing.
        // The identification goes out alone: its text waits for the next start.
        if (m_nTxChannel >= 10)
            if (ISuperView* super = SuperView()) {
                if (m_nTxMode == 4)
                    super->SetStatusText(CWIdUnderWayText());
                else
                    super->OnDspStatus(1);
            }
        // Nothing was left to send: no echo will come to end an over with
        // autostop, so it ends here, saying all text was sent.
        if (m_nTxMode != 4) {
            CTxTextWindow* tx = nullptr;
            bool autoStop = false;
            if (m_nTxChannel >= 0 && m_nTxChannel <= 3 && m_pFormRx[m_nTxChannel]) {
                tx = m_pFormRx[m_nTxChannel]->GetTxWindow();
                autoStop = m_pFormRx[m_nTxChannel]->IsAutoStop();
            } else if (m_nTxChannel >= 10) {
                if (ISuperView* super = SuperView()) {
                    tx = super->GetTxWindow();
                    autoStop = super->IsAutoStop();
                }
            }
            if (tx && !tx->HasUnsent())
                PumpEcho(tx, autoStop);
        }
    } else if (code == 6) {
        log = value % 10 == 0;
    }
    if (log) {
        const QByteArray format = StatusText(code).toLatin1();
        char text[512] = {};
        std::snprintf(text, sizeof text, format.constData(), value);
        CPSK31App::LogPrintf("Status: [%d] %s", code, text);
        CPSK31App::LogPrintf("%s", "");
    }
    if (code == 0 && (s.m_bPTTFT817 || s.m_bPTTRVL) && m_arrStatusSeen[1]) {
        CPSK31App::LogPrintf("Switching radio to Rx");
        PttOff();
    }
    // The input file plays again by itself: a restart of the card would cut
    // an over short and begin the output file anew.
    if (code == 4 && s.m_bInputRepeat)
        fnRewindInput(99);
}

void CMainFrame::OnDspImd(uintptr_t wParam, intptr_t lParam)
{
    const int channel = int(lParam & 0x7F);
    const int flag = (lParam & 0x80) ? 1 : 0;
    const int reading = int(intptr_t(wParam));
    if (channel <= 3) {
        if (m_pFormRx[channel])
            m_pFormRx[channel]->SetIMD(reading, flag);
    } else if (channel >= 10 && channel <= 49) {
        if (ISuperView* super = SuperView())
            super->OnChannelImd(channel - 10, reading, flag);
    }
}

void CMainFrame::OnDspClockError(uintptr_t wParam, intptr_t lParam)
{
    if (lParam >= 0 && lParam <= 3 && m_pFormRx[lParam])
        m_pFormRx[lParam]->SetClockError(int(intptr_t(wParam)));
}

int CMainFrame::TxModeCode(int nSpeed, int nModulation)
{
    return RxModeCode(nSpeed, nModulation);
}

bool CMainFrame::CanTransmit(QString* pWhy) const
{
    if (!m_bSoundcardRunning) {
        if (pWhy)
            *pWhy = m_strSoundcardError.isEmpty()
                        ? QStringLiteral("Not transmitting: the sound card is stopped (Soundcard > Start starts it)")
                        : QStringLiteral("Not transmitting: the sound card did not start: %1").arg(m_strSoundcardError);
        return false;
    }
    // The engine would send with nothing keying the radio.
    if (!m_strComPttError.isEmpty()) {
        if (pWhy)
            *pWhy = QStringLiteral("Not transmitting: the PTT port COM%1 cannot be opened: %2")
                        .arg(CurrentSettings().m_nPTTPort)
                        .arg(m_strComPttError);
        return false;
    }
    return true;
}

void CMainFrame::ApplyComPortPtt()
{
    const CPSK31Settings& s = CurrentSettings();
    const int mode = s.GetComPttMode();
    const bool failed = SetComPortPtt(s.m_nPTTPort, mode) != 0 && mode != 0;
    const bool wasRefused = !m_strComPttError.isEmpty();
    m_strComPttError = failed ? CPSK31App::GetDspErrorText() : QString();
    if (!wasRefused || failed)
        return;
    // The port opens now, or no longer keys the radio (a radio program
    // does): a refusal for it would stay on as if it still held.
    ClearRefusals(QStringLiteral("Not transmitting: the PTT port COM"));
}

void CMainFrame::ClearSoundcardRefusals()
{
    // Told where an over was refused for a card that now runs, the reason
    // would stay on as if it still held.
    ClearRefusals(QStringLiteral("Not transmitting: the sound card"));
}

void CMainFrame::ClearRefusals(const QString& refusal)
{
    if (m_strTxStopNote.startsWith(refusal))
        ClearTxStopNote();
    for (CFormRx* form : m_pFormRx)
        if (CFrameRx* frame = form ? form->GetFrame() : nullptr)
            frame->ClearStatusNote(refusal, form->IsTxState());
    if (ISuperView* super = SuperView())
        super->ClearStatusNote(refusal);
}

void CMainFrame::TellTxRefused(const QString& strWhy)
{
    CPSK31App::LogPrintf("%s", strWhy.toLocal8Bit().constData());
    m_strTxStopNote = strWhy;
    statusBar()->showMessage(strWhy);
}

void CMainFrame::OverEnded()
{
    m_bOverEnding = false;
    if (m_bCardStopWaits || m_bCardRestartWaits)
        QTimer::singleShot(0, this, [this] { CardAfterOverEnd(); });
    if (!m_startWhenOverEnds)
        return;
    // After the radio is unkeyed, as a start from the keyboard would find it.
    m_bStartQueued = true;
    QTimer::singleShot(0, this, [this, start = std::move(m_startWhenOverEnds)] {
        m_bStartQueued = false;
        start();
    });
    m_startWhenOverEnds = nullptr;
}

bool CMainFrame::StartTransmit(bool bStart)
{
    if (!bStart) {
        if (EndsWithoutEngine()) {
            EndOverNow();
        } else {
            m_bOverEnding = true;
            fnStopTX();
        }
        return true;
    }
    const CPSK31Settings& s = CurrentSettings();
    const bool prepared = m_bPttPrepared;
    m_bPttPrepared = false;
    if (!prepared && !KeyRadioForTransmit()) {
        m_bCWIdArmed = false;
        return false;
    }
    m_bPttPrepared = false;  // KeyRadioForTransmit sets it for a later start
    m_bCWIdArmed = false;
    BringTxWindowForward();
    m_bOverEnding = false;
    ClearTxStopNote();
    m_strOutOfSightNote.clear();
    // Through a radio program, once it reports the radio keyed.
    if (!m_bAwaitingPttOn)
        CPSK31App::LogPrintf("Switching radio to Tx");
    m_nTxMode = TxModeCode(s.m_eSpeed, m_pModeBar ? m_pModeBar->GetMode() : 0);
    m_bOverOpen = true;
    UpdateModeList();
    // The transmit delay runs from the keying to the first sound, so that
    // the radio is on the air before the audio reaches it; the window stays
    // responsive meanwhile.
    if (s.m_nTxDelay > 0) {
        if (!m_pTxDelayTimer) {
            m_pTxDelayTimer = new QTimer(this);
            m_pTxDelayTimer->setSingleShot(true);
            // Never early: a coarse timer may fire 5% before its time.
            m_pTxDelayTimer->setTimerType(Qt::PreciseTimer);
            connect(m_pTxDelayTimer, &QTimer::timeout, this, [this] { BeginTx(); });
        }
        m_bInTxDelay = true;
        m_pTxDelayTimer->start(s.m_nTxDelay);
    } else {
        BeginTx();
    }
    return true;
}

void CMainFrame::BeginTx()
{
    m_bInTxDelay = false;
    if (m_pTxDelayTimer)
        m_pTxDelayTimer->stop();
    if (!m_bOverOpen)
        return;
    // Nothing goes on air before the radio program reports the radio keyed.
    if (m_bAwaitingPttOn) {
        m_bBeginWhenKeyed = true;
        return;
    }
    if (fnStartTX(m_nTxMode) == 0) {
        m_bEngineTx = true;
        // From here the radio program's readings of the radio must show it
        // keyed for us.
        if (m_nPttProgram != 0)
            m_overWatch.Keyed(platform::Sleeper::instance().nowMs());
        return;
    }
    // The engine refused (its card stopped during the delay): nothing goes
    // on air, and nothing would end the over.
    QString why;
    if (CanTransmit(&why))
        why = QStringLiteral("Not transmitting: %1").arg(CPSK31App::GetDspErrorText());
    EndOverNow();
    TellTxRefused(why);
    ShowTxRefusalInWindow(why);
}

void CMainFrame::BringTxWindowForward()
{
    // The operator sees the over go out and its sent marks: the window it
    // goes from, down to its icon, closed or behind another, comes forward.
    QMdiSubWindow* window = nullptr;
    if (m_nTxChannel >= 0 && m_nTxChannel <= 3)
        window = TheApp().GetChannelFrame(m_nTxChannel);
    else if (m_nTxChannel >= 10)
        window = TheApp().GetSuperFrame();
    if (window && (!window->isVisible() || window->isMinimized() || GetActiveChild() != window))
        TheApp().BringForward(window, -1);
    // The keyboard can be in this program while another program's window
    // covers it: it comes up over that one. Started while the operator works
    // in another program, it stays where it is.
    if (QApplication::activeWindow())
        raise();
}

CTxTextWindow* CMainFrame::TxChannelWindow()
{
    if (m_nTxChannel >= 0 && m_nTxChannel <= 3 && m_pFormRx[m_nTxChannel])
        return m_pFormRx[m_nTxChannel]->GetTxWindow();
    if (ISuperView* super = SuperView(); super && m_nTxChannel >= 10)
        return super->GetTxWindow();
    return nullptr;
}

void CMainFrame::ShowTxRefusalInWindow(const QString& strWhy)
{
    if (m_nTxChannel >= 0 && m_nTxChannel <= 3 && m_pFormRx[m_nTxChannel])
        m_pFormRx[m_nTxChannel]->SetFrameMessage(strWhy);
    else if (ISuperView* super = SuperView(); super && m_nTxChannel >= 10)
        super->SetStatusText(strWhy);
}

void CMainFrame::ReturnWindowsToReceive()
{
    for (CFormRx* form : m_pFormRx) {
        if (!form)
            continue;
        if (form->GetTxWindow())
            form->GetTxWindow()->OnReceive();
        form->SetTxState(false, false);
        if (form->GetTxWindow())
            form->GetTxWindow()->SkipStop();
        form->OnOverEnded();
    }
    if (ISuperView* super = SuperView()) {
        if (super->GetTxWindow())
            super->GetTxWindow()->OnReceive();
        super->OnDspStatus(0);
        if (super->GetTxWindow())
            super->GetTxWindow()->SkipStop();
    }
    // The window in front has just said "Receiving" where it said why.
    if (!m_strOutOfSightNote.isEmpty())
        TellInFrontWindow(std::exchange(m_strOutOfSightNote, QString()));
}

void CMainFrame::EndOverNow()
{
    const bool keyed = m_nPttProgram != 0;
    const bool open = m_bOverOpen || m_bEngineTx || m_bTransmitting || keyed;
    m_bInTxDelay = false;
    if (m_pTxDelayTimer)
        m_pTxDelayTimer->stop();
    // A radio keyed for a start that now never comes is unkeyed below; the
    // next start keys it anew.
    m_bPttPrepared = false;
    m_bOverOpen = false;
    m_bEngineTx = false;
    m_bTransmitting = false;
    m_bCWIdPending = false;
    fnAbortTX();
    fnClearTXBuffer();
    if (!open) {
        OverEnded();
        return;
    }
    ReturnWindowsToReceive();
    // A window the engine never reported transmitting hands on nothing more.
    for (CFormRx* form : m_pFormRx) {
        if (!form)
            continue;
        form->SetAutoStop(false);
        if (form->GetTxWindow() && form->GetTxWindow()->IsSending())
            form->GetTxWindow()->StartStop(0);
    }
    UpdateModeList();
    const CPSK31Settings& s = CurrentSettings();
    if (s.m_bPTTFT817 || s.m_bPTTRVL || keyed) {
        CPSK31App::LogPrintf("Switching radio to Rx");
        PttOff();
    }
    OverEnded();
}

bool CMainFrame::EndsWithoutEngine() const
{
    // An over, or a radio keyed for one, that no status 0 will end: the
    // engine took no transmitter, or its card no longer runs to report.
    return (m_bOverOpen || m_nPttProgram != 0) && (!m_bEngineTx || !m_bSoundcardRunning);
}

bool CMainFrame::IsTxDelayTimerRunning() const
{
    return m_pTxDelayTimer && m_pTxDelayTimer->isActive();
}

void CMainFrame::AbortTransmit()
{
    m_bCWIdPending = false;
    // Escape after a start given while the over ended takes that start back.
    m_startWhenOverEnds = nullptr;
    m_bOverEnding = true;
    if (EndsWithoutEngine()) {
        EndOverNow();
        return;
    }
    fnAbortTX();
    fnClearTXBuffer();
}

void CMainFrame::EndOverOutOfSight(const QString& strWindow)
{
    const QString note = QStringLiteral("Transmission stopped: %1 was closed").arg(strWindow);
    CPSK31App::LogPrintf("%s", note.toLocal8Bit().constData());
    m_strOutOfSightNote = note;
    AbortTransmit();
    m_strTxStopNote = note;
    // Once the command that hid it is done: Close All Windows hides the
    // others after it, and a front window chosen now would go too.
    QTimer::singleShot(0, this, [this, note] {
        if (m_strTxStopNote == note)
            TellInFrontWindow(note);
    });
}

void CMainFrame::TellInFrontWindow(const QString& strText)
{
    QMdiSubWindow* front = GetActiveChild();
    if (auto* form = front ? qobject_cast<CFormRx*>(front->widget()) : nullptr) {
        // Its own bar, or the main window's while the transmit pane is hidden.
        form->SetFrameMessage(strText);
        return;
    }
    ISuperView* super = SuperView();
    if (front && front == TheApp().GetSuperFrame() && super) {
        super->SetStatusText(strText);
        if (super->IsStatusBarShown())
            return;
    }
    statusBar()->showMessage(strText);
}

void CMainFrame::UpdateModeList()
{
    // The modulation is the transmitter's as long as an over lasts.
    if (m_pModeBar && m_pModeBar->GetCombo())
        m_pModeBar->GetCombo()->setEnabled(!IsOverUnderWay());
}

void CMainFrame::CloseOnSignal(int nSignal)
{
    if (m_bClosingOnSignal)
        return;
    m_bClosingOnSignal = true;
    CPSK31App::LogPrintf("Ending on signal %d", nSignal);
    // Closing ends the over and unkeys the radio before anything else.
    close();
}

void CMainFrame::CloseWithoutDisplay()
{
    if (m_bClosingOnSignal)
        return;
    m_bClosingOnSignal = true;
    CPSK31App::LogPrintf("Ending: the display has gone");
    // Not the window's own close: what is about the windows (their places,
    // the wait cursor) speaks to the window system.
    EndWork();
    EndFiles();
}

void CMainFrame::SetSendCWId(bool bSend)
{
    m_bSendCWId = bSend;
    CRegistry().WriteBool(QStringLiteral("CMainFrame::m_bSendCWId"), bSend ? 1 : 0);
}

void CMainFrame::StartSoundcard()
{
    const CPSK31Settings& s = CurrentSettings();
    CPSK31App::LogPrintf("Starting soundcard");
    CPSK31App::LogPrintf("------------------");
    int mode = 0;
    if (s.m_bInputEnable && !s.m_strInputWaveFile.isEmpty()) {
        const QByteArray path = s.m_strInputWaveFile.toLocal8Bit();
        CPSK31App::LogPrintf("Input file ...: %s", path.constData());
        CPSK31App::LogPrintf("  Offset .....: %d", s.m_nInputOffset);
        int length = 0;
        if (fnSetInputWavePath(path.constData(), &length, s.m_nInputOffset) == 0 && length != 0)
            mode |= 0x01;
        CPSK31App::LogPrintf("  Length .....: %d", length);
        CPSK31App::LogPrintf("  Status .....: %s", CPSK31App::GetDspErrorText().toLocal8Bit().constData());
    }
    // The library writes the output file itself: one the program leaves as
    // it is (a definitions file that could not be read whole) is not handed
    // to it, and the card starts without the recording.
    QString outputRefusal;
    if (s.m_bOutputEnable && !s.m_strOutputWaveFile.isEmpty()) {
        const QByteArray path = s.m_strOutputWaveFile.toLocal8Bit();
        CPSK31App::LogPrintf("Output file ..: %s", path.constData());
        CPSK31App::LogPrintf("  Limit ......: %d", s.m_nOutputLimit);
        CPSK31App::LogPrintf("  Append .....: %d", s.m_bOutputAppend);
        platform::FileForWriting asked;
        const bool mayWrite =
            platform::openForWriting(s.m_strOutputWaveFile, platform::WriteWay::ByLibrary, asked, &outputRefusal);
        if (mayWrite && fnSetOutputWavePath(path.constData(), s.m_nOutputLimit, s.m_bOutputAppend) == 0)
            mode |= 0x02 | 0x04;
        const QString status = mayWrite
                                   ? CPSK31App::GetDspErrorText()
                                   : QString(outputRefusal).replace(QLatin1Char('\n'), QLatin1Char(' '));
        CPSK31App::LogPrintf("  Status .....: %s", status.toLocal8Bit().constData());
    }
    if (s.m_bSoundcardEchoInput)
        mode |= 0x10;
    if (!s.m_bSoundcardEchoOutput)
        mode |= 0x08;
    CPSK31App::LogPrintf("Echo Input ...: %s", s.m_bSoundcardEchoInput ? "Yes" : "No");
    CPSK31App::LogPrintf("Echo Output ..: %s", s.m_bSoundcardEchoOutput ? "Yes" : "No");
    CPSK31App::LogPrintf("Mode .........: %02X", unsigned(mode));
    CPSK31App::LogPrintf("Soundcard ....: %d", s.m_nSoundcardNum);
    const int result = fnStartSoundCardEx(CDspMessageSink::Instance().GetSink(), s.m_nSoundcardNum, 50, mode);
    const QString error = result == 0 ? QStringLiteral("OK") : CPSK31App::GetDspErrorText();
    m_bSoundcardRunning = result == 0;
    m_strSoundcardError = result == 0 ? QString() : error;
    CPSK31App::LogPrintf("Starting .....: %s", error.toLocal8Bit().constData());
    CPSK31App::LogPrintf("%s", "");
    if (result != 0)
        platform::messageBox(this, QStringLiteral("Error starting soundcard %1: %2").arg(s.m_nSoundcardNum).arg(error),
                             QStringLiteral("Soundcard"), platform::MB_OK | int(platform::MB_ICONERROR));
    else
        ClearSoundcardRefusals();
    fnAbortTX();
    // Over the window the change came from (the options sheet), which the
    // operator goes back to.
    if (!outputRefusal.isEmpty())
        platform::messageBox(QApplication::activeWindow() ? QApplication::activeWindow() : this, outputRefusal,
                             QStringLiteral("Error"), platform::MB_OK | int(platform::MB_ICONERROR));
}

void CMainFrame::OnSoundcardStart()
{
    if (m_bCardStopWaits) {
        // Started again before the over it waits for has ended: the card
        // never stopped.
        m_bCardStopWaits = false;
        return;
    }
    if (m_bDataFlowing) {
        CPSK31App::LogPrintf("Stopping soundcard");
        if (CardWaitsForOverEnd())
            m_bCardStopWaits = true;
        else
            StopSoundcardNow();
    } else if (CardWaitsForOverEnd()) {
        m_bCardRestartWaits = true;
    } else {
        StartSoundcard();
    }
    m_bDataFlowing = false;
}

void CMainFrame::StopSoundcardNow()
{
    fnStopSoundCard();
    m_bSoundcardRunning = false;
    m_strSoundcardError.clear();
}

void CMainFrame::RestartSoundcardNow()
{
    fnStopSoundCard();
    m_bSoundcardRunning = false;
    StartSoundcard();
}

bool CMainFrame::CardWaitsForOverEnd()
{
    // The engine marks a character sent once its audio has left for the
    // card; what the card still holds when it stops never plays, and the
    // last character's gap is not followed by the carrier a receiver
    // decides it by. Ended as Escape ends it, the over marks sent exactly
    // what went out.
    if (!m_bSoundcardRunning || !m_bEngineTx || !IsOverUnderWay())
        return false;
    const bool waitsAlready = m_bCardStopWaits || m_bCardRestartWaits;
    AbortTransmit();
    if (!IsOverUnderWay())
        return false;
    if (!waitsAlready)
        QTimer::singleShot(kCardWaitMs, this, [this, wait = ++m_nCardWait] {
            if (wait == m_nCardWait && (m_bCardStopWaits || m_bCardRestartWaits))
                CardAfterOverEnd();
        });
    return true;
}

void CMainFrame::CardAfterOverEnd()
{
    ++m_nCardWait;
    const bool stop = std::exchange(m_bCardStopWaits, false);
    const bool restart = std::exchange(m_bCardRestartWaits, false);
    if (stop)
        StopSoundcardNow();
    else if (restart)
        RestartSoundcardNow();
    else
        return;
    m_bDataFlowing = false;
    // Stopped before the engine reported the end: the card, gone, reports
    // it now if at all, and a stop given meanwhile must end the over itself.
    if (IsOverUnderWay())
        m_bOverEnding = false;
}

void CMainFrame::RewindInput()
{
    m_nSettleCount = 101;
    m_bSettled = false;
    auto clearCanvases = [this] {
        if (auto* host = dynamic_cast<IDisplayCanvasHost*>(m_pDisplayBar))
            if (host->GetCanvas())
                host->GetCanvas()->SetClearFlag();
        if (ISuperView* super = SuperView())
            if (super->GetCanvas())
                super->GetCanvas()->SetClearFlag();
    };
    clearCanvases();
    if (fnRewindInput(99) != 0) {
        // The sound card itself has no beginning to go back to.
        const QString why = QStringLiteral("Not rewound: the input is the sound card itself; only a wave file heard in "
                                           "its place (Options, Wave Files) can be rewound (%1)")
                                .arg(CPSK31App::GetDspErrorText());
        CPSK31App::LogPrintf("%s", why.toLocal8Bit().constData());
        statusBar()->showMessage(why);
    }
    clearCanvases();
}

void CMainFrame::OnOptions(intptr_t lParam)
{
    const bool forced = lParam != 0;
    const CPSK31Settings& c = CurrentSettings();
    const CPSK31Settings& p = PreviousSettings();
    if (forced || c.m_strCWString != p.m_strCWString || c.m_nCWSpeed != p.m_nCWSpeed) {
        // The engine keeps the address; the buffer lives as long as the frame.
        const QByteArray text = c.m_strCWString.toLatin1().left(kCWIdLimit);
        std::memset(m_szCWId, 0, sizeof m_szCWId);
        std::memcpy(m_szCWId, text.constData(), size_t(text.size()));
        fnSetCWIDString(m_szCWId);
        fnSetCWIDSpeed(c.m_nCWSpeed);
    }
    if (c.m_bInputEnable != p.m_bInputEnable || c.m_nInputOffset != p.m_nInputOffset ||
        c.m_bInputRepeat != p.m_bInputRepeat || c.m_strInputWaveFile != p.m_strInputWaveFile ||
        c.m_bOutputAppend != p.m_bOutputAppend || c.m_bOutputEnable != p.m_bOutputEnable ||
        c.m_nOutputLimit != p.m_nOutputLimit || c.m_strOutputWaveFile != p.m_strOutputWaveFile ||
        c.m_bSoundcardEchoInput != p.m_bSoundcardEchoInput || c.m_bSoundcardEchoOutput != p.m_bSoundcardEchoOutput ||
        c.m_nSoundcardNum != p.m_nSoundcardNum) {
        if (CardWaitsForOverEnd()) {
            // The new settings are read when the card starts; a stop asked
            // for earlier gives way to them, as it would have at once.
            m_bCardRestartWaits = true;
            m_bCardStopWaits = false;
        } else {
            RestartSoundcardNow();
        }
    }
    if (c.m_nSoundcardClockAdjust != p.m_nSoundcardClockAdjust)
        fnSetClockErrorAdjustment(c.m_nSoundcardClockAdjust);
    if (c.GetComPttMode() != p.GetComPttMode() || c.m_nPTTPort != p.m_nPTTPort)
        ApplyComPortPtt();
    if (forced || c.m_bAutosaveEnable != p.m_bAutosaveEnable) {
        KillTimer(105);
        if (c.m_bAutosaveEnable)
            SetTimer(105, 60000);
    }
    UpdateStatusPanes();
}

void CMainFrame::ReduceMixerLevels(int nPercent)
{
    if (!m_bSettled)
        return;
    if (!m_pMixerLineIn)
        m_pMixerLineIn = new CMixerDialog(this, 0);
    m_pMixerLineIn->ReduceLevel(nPercent);
    if (!m_pMixerMic)
        m_pMixerMic = new CMixerDialog(this, 1);
    m_pMixerMic->ReduceLevel(nPercent);
}
