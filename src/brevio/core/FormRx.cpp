// The channel form: structure, life cycle, timers, remembered values and
// registered messages.
#include "brevio/core/FormRx.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SquelchBar.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/core/VectorScope.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/StringEx.h"
#include "shared/buttons/ButtonStyles.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/MdiCaption.h"

#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTextCursor>

namespace {
// One row per bitmap button. The position and size are in dialog units, because place converts
// them with DluRect. bitmap is the resource OnInitialUpdate loads, and tip is its tooltip.
struct ButtonRow {
    int id;
    int x, y, w, h;
    int bitmap;
    const char* tip;
};
// The constructor creates the buttons from this table, and OnInitialUpdate later gives them their
// bitmaps and tips. The pane toggle's empty tip leaves its tooltip disabled.
const ButtonRow kButtons[] = {
    {CFormRx::IDC_START, 3, 38, 16, 16, 212, "Start transmitting (F1)"},
    {CFormRx::IDC_START_AUTOSTOP, 3, 54, 16, 16, 213, "Start transmitting, stop when all text sent (F2)"},
    {CFormRx::IDC_STOP, 3, 70, 16, 16, 737, "Stop transmitting (F4)"},
    {CFormRx::IDC_MARK_UNSENT, 3, 88, 16, 16, 215, "Mark all text as 'unsent'"},
    {CFormRx::IDC_ERASE_TX, 3, 104, 16, 16, 214, "Erase TX window"},
    {CFormRx::IDC_TX_PANE, 0, 46, 18, 18, 378, ""},
};
} // namespace

// m_path starts with no document, because the receive window does not exist yet. It is rebuilt on
// that window's document further down.
CFormRx::CFormRx(QWidget* parent)
    : CResizableFormView(IDD, QSize(DluX(102), DluY(122)), parent), m_path(nullptr, this)
{
    resize(GetDesignSize());
    setProperty("controlId", IDD);
    setMouseTracking(true);
    // Each control carries its id in the "controlId" property, and GetButton finds the buttons by
    // that property.
    auto place = [](QWidget* w, int id, int x, int y, int cx, int cy) {
        w->setProperty("controlId", id);
        w->setGeometry(DluRect(x, y, cx, cy));
    };
    // Created in the template's order.
    m_pTxWindow = new CTxTextWindow(this);
    place(m_pTxWindow, IDC_TX, 22, 94, 80, 28);
    m_pSquelch = new CSquelchBar(this);
    place(m_pSquelch, IDC_SQUELCH, 3, 3, 16, 15);
    m_pScope = new CVectorScope(this);
    place(m_pScope, IDC_SCOPE, 3, 20, 16, 16);
    // The buttons and the squelch bar take the keyboard from Tab, as in a
    // dialog, but not from a click: the keys stay in the text.
    m_pSquelch->setFocusPolicy(Qt::TabFocus);
    for (const ButtonRow& b : kButtons) {
        auto* button = new COXBitmapButton(this);
        place(button, b.id, b.x, b.y, b.w, b.h);
        button->setFocusPolicy(Qt::TabFocus);
        m_buttons.append(button);
        const int id = b.id;
        // The id is captured by value, so each button sends its own command.
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    m_pRxWindow = new CRxTextWindow(this);
    place(m_pRxWindow, IDC_RX, 22, 0, 80, 93);
    m_pSplitter = new CColourStatic(this);
    place(m_pSplitter, IDC_SPLITTER, 22, 93, 80, 1);
    const COLORREF face = COXBitmapButton::ButtonFaceColour();
    m_pSplitter->SetColours(face, face);
    m_pSplitter->setCursor(Qt::SizeVerCursor);

    // Tab goes on to the next control: a tab in the text would go on air.
    m_pTxWindow->setTabChangesFocus(true);
    m_pRxWindow->setTabChangesFocus(true);
    // From here on, the receive path writes into the receive window's document.
    m_path = CRxTextPath(m_pRxWindow->document(), this);
    m_pRxWindow->SetTxWindow(m_pTxWindow);
    // The pane's own state ("Sending ..."): for its bar only, shown with it.
    m_pTxWindow->SetStatusSink([this](const QString& text) {
        if (CFrameRx* frame = GetFrame())
            frame->SetStatusText(text);
    });
    m_pTxWindow->SetAutoStopSource([this] { return IsAutoStop(); });
    // The filter watches both text windows and their viewports, since mouse events reach the
    // viewport rather than the window.
    for (QWidget* w : {static_cast<QWidget*>(m_pRxWindow), m_pRxWindow->viewport(),
                       static_cast<QWidget*>(m_pTxWindow), m_pTxWindow->viewport()})
        w->installEventFilter(this);

    // Timer ids 100..105 map to m_timers[0..5]. StartTimer and StopTimer index by nId - 100, so
    // they need an id in that range.
    const int ids[] = {100, 101, 102, 103, 104, 105};
    for (int i = 0; i < 6; ++i) {
        const int id = ids[i];
        connect(&m_timers[i], &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    // Each timeout runs one FillStep of the receive path.
    m_fillTimer.setSingleShot(true);
    connect(&m_fillTimer, &QTimer::timeout, this, [this] { m_path.FillStep(); });
    // The transmit pane and its splitter stay hidden until the pane toggle is switched on.
    m_pTxWindow->hide();
    m_pSplitter->hide();
}

CFormRx::~CFormRx() = default;

// A linear search by control id. It gives null for an id that is not one of the table's buttons.
COXBitmapButton* CFormRx::GetButton(int nId) const
{
    for (COXBitmapButton* b : m_buttons)
        if (b->property("controlId").toInt() == nId)
            return b;
    return nullptr;
}

// Gives null when the form is not hosted in a CFrameRx.
CFrameRx* CFormRx::GetFrame() const
{
    return dynamic_cast<CFrameRx*>(parentWidget());
}

// Registry value name built from the form, the control and the channel, each as eight hex digits.
// For example, control 0x10 on channel 2 ends in "00000010 00000002", and channel -1 becomes
// FFFFFFFF.
QString CFormRx::ControlValueName(int nControlId, int nChannel)
{
    return QString::asprintf("%08X %08X %08X", unsigned(IDD), unsigned(nControlId), unsigned(nChannel));
}

// As ControlValueName, but with a member name between dashes in place of a control id.
QString CFormRx::MemberValueName(const char* pszMember, int nChannel)
{
    return QString::asprintf("%08X-%s-%08X", unsigned(IDD), pszMember, unsigned(nChannel));
}

void CFormRx::StartTimer(int nId, int nMs)
{
    QTimer& t = m_timers[nId - 100];
    t.start(nMs);
}

void CFormRx::StopTimer(int nId)
{
    m_timers[nId - 100].stop();
}

// Unlike StartTimer and StopTimer, this checks the range and gives false for any id outside
// 100..105.
bool CFormRx::IsTimerActive(int nId) const
{
    return nId >= 100 && nId <= 105 && m_timers[nId - 100].isActive();
}

bool CFormRx::IsMainTransmitting() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsTransmitting();
}

bool CFormRx::IsOverUnderWay() const
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->IsOverUnderWay();
}

int CFormRx::MainTxChannel() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetTxChannel() : -1;
}

// True only while the main frame transmits and its transmit channel is this form's channel.
bool CFormRx::IsTransmittingOnThis() const
{
    return IsMainTransmitting() && MainTxChannel() == m_nChannel;
}

// Whether the pane is shown is simply the toggle button's state, so it is false before the buttons
// exist.
bool CFormRx::IsTxPaneShown() const
{
    const COXBitmapButton* b = GetButton(IDC_TX_PANE);
    return b && b->IsToggledOn();
}

// Puts the keyboard in the transmit text when the pane is open, otherwise in the receive text.
void CFormRx::TakeKeyboard()
{
    QWidget* text = IsTxPaneShown() ? static_cast<QWidget*>(m_pTxWindow) : m_pRxWindow;
    text->setFocus(Qt::OtherFocusReason);
}

void CFormRx::OnInitialUpdate()
{
    // Rich edits and splitter take the width change (their heights follow the
    // panes); the squelch bar the height change; the rest moves down.
    static const AnchorRow anchors[] = {
        {IDC_RX, 4, kKeepCurrent, 0, 0},
        {IDC_TX, 4, kKeepCurrent, 0, 0},
        {IDC_SPLITTER, 4, 0, 0, 0},
        {IDC_SQUELCH, 0, 4, 0, 0},
        {IDC_SCOPE, 0, 0, 0, 4},
        {IDC_START, 0, 0, 0, 4},
        {IDC_START_AUTOSTOP, 0, 0, 0, 4},
        {IDC_STOP, 0, 0, 0, 4},
        {IDC_MARK_UNSENT, 0, 0, 0, 4},
        {IDC_ERASE_TX, 0, 0, 0, 4},
        {IDC_TX_PANE, 0, 0, 0, 4},
    };
    // The anchors are taken at the design size, so the offsets refer to the template layout. The
    // current size is then put back and the controls are moved to fit it.
    const QSize current = size();
    resize(GetDesignSize());
    SetControlAnchors(anchors, int(std::size(anchors)));
    resize(current);
    RepositionControls(true);

    // The minimum frame size is the design size plus whatever the frame adds around the form, with
    // the difference clamped at zero.
    if (CFrameRx* frame = GetFrame())
        frame->SetMinTrackSize(GetDesignSize() + (frame->size() - size()).expandedTo(QSize(0, 0)));
    // The gap in pixels between the receive window's bottom (93) and the transmit window's top
    // (94). It is measured in converted units so it stays correct at any font scale.
    m_nSplitterGap = DluY(94) - DluY(93);

    for (const ButtonRow& b : kButtons) {
        COXBitmapButton* button = GetButton(b.id);
        button->LoadBitmapResource(b.bitmap, false, RGB(255, 0, 0));
        button->SetToolTipText(QString::fromLatin1(b.tip));
        // An empty tip, such as the pane toggle's, leaves the tooltip off.
        button->EnableToolTip(*b.tip != 0);
    }
    COXBitmapButton* pane = GetButton(IDC_TX_PANE);
    pane->SetExtendedStyle(BBS_TOGGLE);
    pane->hide();

    m_pRxWindow->SetTxWindow(m_pTxWindow);
    // Applies the toggle's current state, which is off at this point, so the pane starts hidden.
    OnToggleTxPane();
    OnOptions(true);
    // Timer 100 is the 250 ms tick that drives buttons, visibility, level, title and scope.
    StartTimer(100, 250);
    // Zero readings still start their decay timers.
    SetClockError(0);
    SetIMD(0, 0);
    m_bInitialised = true;
    // When SetChannel ran first, its stored squelch and frequency are applied now that the
    // controls are ready.
    if (m_nChannel != -1)
        RestoreChannelValues();
}

// Each stored value falls back to the current member value, so a channel seen for the first time
// keeps the defaults.
void CFormRx::SetChannel(int nChannel)
{
    m_nChannel = nChannel;
    const CRegistry reg;
    m_bRxScroll = reg.GetInt(MemberValueName("CFormRx::m_bRxScroll", nChannel), m_bRxScroll ? 1 : 0) != 0;
    m_lAFC = reg.GetInt(MemberValueName("CFormRx::m_lAFC", nChannel), m_lAFC);
    m_nResizeRx = reg.GetInt(MemberValueName("m_nResizeRx", nChannel), m_nResizeRx);
    m_nResizeTx = reg.GetInt(MemberValueName("m_nResizeTx", nChannel), m_nResizeTx);
    fnSetAFCLimit(m_lAFC, nChannel);
    // A pane remembered as open is toggled on and applied straight away.
    if (reg.GetInt(ControlValueName(IDC_TX_PANE, nChannel), 0) != 0) {
        GetButton(IDC_TX_PANE)->SetToggleState(BBST_ON);
        OnToggleTxPane();
    }
    if (CFrameRx* frame = GetFrame())
        frame->SetChannel(nChannel);
    ApplyRxMode(nChannel);
    fnSetSquelchThreshold(m_pSquelch->GetSquelch(), CurrentSettings().m_nRxSquelch, nChannel);
}

// Nothing is stored until a channel is assigned, which is any value of 0 or more.
void CFormRx::SaveChannelValues()
{
    if (m_nChannel < 0)
        return;
    const CRegistry reg;
    reg.WriteInt(ControlValueName(IDC_SQUELCH, m_nChannel), m_pSquelch->GetSquelch());
    reg.WriteInt(ControlValueName(IDC_FREQUENCY, m_nChannel), fnGetRXFrequency(m_nChannel));
    reg.WriteInt(ControlValueName(IDC_TX_PANE, m_nChannel), IsTxPaneShown() ? 1 : 0);
    reg.WriteInt(MemberValueName("m_nResizeRx", m_nChannel), m_nResizeRx);
    reg.WriteInt(MemberValueName("m_nResizeTx", m_nChannel), m_nResizeTx);
}

void CFormRx::RestoreChannelValues()
{
    if (m_nChannel < 0)
        return;
    const CRegistry reg;
    // The squelch defaults to 50, and the frequency defaults to the engine's current frequency, so
    // a fresh channel is not retuned.
    m_pSquelch->SetSquelch(reg.GetInt(ControlValueName(IDC_SQUELCH, m_nChannel), 50));
    // The engine holds text back by the threshold the bar shows: the one
    // stored, not the default the channel was set up with.
    fnSetSquelchThreshold(m_pSquelch->GetSquelch(), CurrentSettings().m_nRxSquelch, m_nChannel);
    fnSetRXFrequency(reg.GetInt(ControlValueName(IDC_FREQUENCY, m_nChannel), fnGetRXFrequency(m_nChannel)), 0,
                     m_nChannel);
}

void CFormRx::RememberFrequency(int nHz)
{
    if (m_nChannel >= 0)
        CRegistry().WriteInt(ControlValueName(IDC_FREQUENCY, m_nChannel), nHz);
}

// After a retune, the IMD and clock readings belong to the old signal, so they are cleared without
// waiting for their decay.
void CFormRx::OnRetuned()
{
    m_join.Forget();
    m_nClockError = 0;
    m_nImd = 0;
    m_nImdFlag = 0;
}

void CFormRx::SetIMD(int nReading, int nFlag)
{
    m_nImd = nReading;
    m_nImdFlag = nFlag;
    // The decay setting is in seconds, with at least 1. For example, 0 gives 1000 ms and 5 gives
    // 5000 ms, after which timer 102 clears the reading.
    StartTimer(102, std::max(1, CurrentSettings().m_nDecayIMD) * 1000);
}

void CFormRx::SetClockError(int nReading)
{
    m_nClockError = nReading;
    StartTimer(103, std::max(1, CurrentSettings().m_nDecayClock) * 1000);
}

// Gives an empty string unless a radio bar reports a positive frequency with text and the
// real-frequency display is enabled. Otherwise the result is the dial frequency plus the audio
// offset.
QString CFormRx::RealFrequencyText(int nAudio)
{
    CMainFrame* frame = GetMainFrame();
    const CRadioToolBar* radio = frame ? frame->GetRadioBar() : nullptr;
    if (!radio || radio->GetFrequency() <= 0 || radio->GetFrequencyText().isEmpty() ||
        !CurrentSettings().m_bDisplayRealFrequency)
        return QString();
    const int64_t hz = int64_t(radio->GetFrequency()) + nAudio;
    // Below 10000 Hz the number is shown plainly. Above that it is grouped with '.', so 7040000 +
    // 1000 becomes 7041000 with dots between the groups.
    if (hz < 10000)
        return QString::number(hz);
    CStringEx text;
    text.FormatThousands(uint32_t(hz), '.', QString());
    return text;
}

// Channels are shown 1-based. For example, channel 0 on 1000 Hz with no real frequency reads "Ch
// 1: 1000Hz". While another channel transmits, this one reads "Ch 1: -".
QString CFormRx::BuildTitle() const
{
    auto frequencyText = [](int nAudio) {
        const QString real = RealFrequencyText(nAudio);
        return real.isEmpty() ? QStringLiteral("%1Hz").arg(nAudio) : real;
    };
    if (!IsMainTransmitting())
        return QStringLiteral("Ch %1: %2").arg(m_nChannel + 1).arg(frequencyText(fnGetRXFrequency(m_nChannel)));
    if (MainTxChannel() == m_nChannel)
        return QStringLiteral("Ch %1: %2 [Tx%3]")
            .arg(m_nChannel + 1)
            .arg(frequencyText(m_nTxFrequency), m_bTxLocked ? QStringLiteral(" Locked") : QString());
    return QStringLiteral("Ch %1: -").arg(m_nChannel + 1);
}

void CFormRx::UpdateTitle()
{
    const QString title = BuildTitle();
    QWidget* frame = parentWidget();
    // Nothing is done, and no signal is emitted, when the title has not changed. This matters
    // because the tick calls this every 250 ms.
    if (frame && frame->windowTitle() != title) {
        CMainFrame* main = GetMainFrame();
        auto* child = qobject_cast<QMdiSubWindow*>(frame);
        // An MDI child's title goes through the main frame's caption when there is one. Any other
        // parent sets its own title.
        if (main && main->GetCaption() && child)
            main->GetCaption()->SetChildTitle(child, title);
        else
            frame->setWindowTitle(title);
        emit TitleChanged(title);
    }
}

void CFormRx::OnTimer(int nId)
{
    switch (nId) {
    case 100: {
        // The buttons follow the transmitter even while the window settles.
        if (m_nChannel != -1 && isVisible())
            UpdateButtons();
        if (m_nChannel == -1 || m_bSettling)
            return;
        const bool visible = isVisible();
        // On a change of visibility, the values are saved before the engine channel is disabled.
        // On showing, the channel is enabled before the stored values are restored.
        if (visible != m_bVisible) {
            m_bVisible = visible;
            if (!visible)
                SaveChannelValues();
            fnEnableRXChannel(m_nChannel, visible ? 1 : 0);
            if (visible)
                RestoreChannelValues();
            // Hidden, the channel heard nothing: its text says so where it
            // goes on, rather than running the words either side together.
            if (!visible) {
                // A gap is owed only if the channel heard something before it was hidden. It is
                // shown once, on the next show.
                m_bGapOwed = m_bHeard;
                m_bHeard = false;
            } else if (m_bGapOwed) {
                m_bGapOwed = false;
                ShowReceived(ReceiveGap::kCode);
            }
        }
        EndHandOffWhenBrowserGone();
        if (!visible)
            return;
        // The squelch bar shows no level while transmitting.
        m_pSquelch->SetLevel(IsMainTransmitting() ? 0 : fnGetSignalLevel(m_nChannel));
        UpdateTitle();
        m_pScope->SetVectors(m_nChannel, IsTransmittingOnThis());
        break;
    }
    // Timers 102 and 103 act as one-shots: each stops itself and clears its reading.
    case 102:
        StopTimer(102);
        m_nImd = 0;
        m_nImdFlag = 0;
        break;
    case 103:
        StopTimer(103);
        m_nClockError = 0;
        break;
    // Timer 104 keeps running. Starting and stopping it is left to the receive path.
    case 104:
        m_path.OnQueueTimer();
        break;
    case 105:
        StopTimer(105);
        m_bSettling = false;
        break;
    default:
        break;
    }
}

bool CFormRx::event(QEvent* event)
{
    // Only event types in 0xC000..0xFFFF are tried as registered messages. A handled message
    // stores its result and stops there, and everything else goes to the base class.
    if (uint32_t(event->type()) >= 0xC000 && uint32_t(event->type()) <= 0xFFFF) {
        if (auto* e = dynamic_cast<CRegisteredEvent*>(event)) {
            intptr_t result = 0;
            if (HandleRegistered(e->message(), e->wParam(), e->lParam(), result)) {
                e->SetResult(result);
                return true;
            }
        }
    }
    return CResizableFormView::event(event);
}

bool CFormRx::HandleRegistered(uint32_t nMsg, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    using namespace RegisteredMessage;
    // The result is 0 unless a handler sets it. Returning true consumes the message even when it
    // is ignored.
    result = 0;
    if (nMsg == nMsgCharRdy) {
        OnCharRdy(int(wParam), int(lParam));
    } else if (nMsg == nMsgOptions) {
        OnOptions(lParam != 0);
    } else if (nMsg == nMsgFrequency) {
        // With no channel, a frequency or squelch message is consumed but does nothing.
        if (m_nChannel < 0)
            return true;
        fnSetRXFrequency(int(lParam), 0, m_nChannel);
        RememberFrequency(int(lParam));
        OnRetuned();
    } else if (nMsg == nMsgSquelch) {
        if (m_nChannel < 0)
            return true;
        fnSetSquelchThreshold(int(lParam), CurrentSettings().m_nRxSquelch, m_nChannel);
        // The new squelch is remembered at once, so RestoreChannelValues brings it back.
        CRegistry().WriteInt(ControlValueName(IDC_SQUELCH, m_nChannel), int(lParam));
    } else if (nMsg == nMsgQuery) {
        // Replies are written only through non-null pointers. wParam flags the reply as valid, and
        // lParam receives the value.
        if (auto* p = reinterpret_cast<int*>(lParam))
            *p = m_nChannel;
    } else if (nMsg == nMsgGetAFC) {
        if (auto* valid = reinterpret_cast<int*>(wParam))
            *valid = 1;
        if (auto* value = reinterpret_cast<int*>(lParam))
            *value = m_lAFC;
    } else if (nMsg == nMsgSetAFC) {
        SetAFC(int(lParam));
    } else if (nMsg == nMsgGetIMD) {
        if (auto* valid = reinterpret_cast<int*>(wParam))
            *valid = 1;
        // lParam points at two ints: the reading and its flag.
        if (auto* values = reinterpret_cast<int*>(lParam)) {
            values[0] = m_nImd;
            values[1] = m_nImdFlag;
        }
    } else if (nMsg == nMsgGetClockError) {
        if (auto* valid = reinterpret_cast<int*>(wParam))
            *valid = 1;
        if (auto* value = reinterpret_cast<int*>(lParam))
            *value = m_nClockError;
    } else if (nMsg == nMsgShowLastChar) {
        QTextCursor c = m_pRxWindow->textCursor();
        // The caret moves to the end unless the operator has a selection, which is kept. The view
        // scrolls to the end in both cases.
        if (!c.hasSelection()) {
            c.movePosition(QTextCursor::End);
            m_pRxWindow->setTextCursor(c);
        }
        ScrollToEnd();
    } else if (nMsg == nMsgCenter) {
        CentreOnFilter();
    } else if (nMsg == nMsgMacro) {
        OnMacro(int(wParam), reinterpret_cast<const CMacro*>(lParam));
    } else if (nMsg == nMsgTag) {
        OnTag(int(lParam));
    } else if (nMsg == nMsgSuperChannel) {
        OnSuperChannel(int(lParam));
    } else {
        // Unknown messages return false so event() passes them on to the base class.
        return false;
    }
    return true;
}

void CFormRx::SetFrameMessage(const QString& strText)
{
    if (CFrameRx* frame = GetFrame())
        frame->SetStatusText(strText);
    // The channel's bar is hidden with the transmit pane: say it where it is seen.
    if (!IsTxPaneShown())
        if (CMainFrame* main = GetMainFrame())
            main->statusBar()->showMessage(strText);
}
