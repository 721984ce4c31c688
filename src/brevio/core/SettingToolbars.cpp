/*
 * Builds the number toolbars and the date and time bar of the main window. Each number bar pairs a
 * value label with a spin that writes the label's text. While the label is active, it stores the
 * parsed number in the one place its flag names: the registry's centre frequency, the display
 * minimum or maximum, the active channel's AFC, or the FFT mode. Code that only shows a stored
 * value clears m_bActive around the spin update, so nothing is written back. Every number bar runs
 * a 250 ms timer that copies command states from the main frame to its buttons, and some
 * subclasses enable their value controls from those states.
 */
#include "brevio/core/SettingToolbars.h"

#include "brevio/core/ToolbarPictures.h"
#include "shared/artwork/ToolbarIcons.h"

#include "brevio/core/FontDescription.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QAction>
#include <QDateTime>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLocale>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QHideEvent>

namespace {
// Fixed width of the holder that carries one value label and its 16 px spin, inside 5 px side
// margins.
constexpr int kControlWidth = 70;

// Registry value name of the centre frequency: CCentreFrequencyBar reads it at creation, and the
// label with m_bCentreFrequency writes it on every active change.
QString CentreValueName() { return QStringLiteral("Center Frequency"); }
} // namespace

CCentreFrequencyStatic::CCentreFrequencyStatic(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::TabFocus);
}

// The text is always shown; the value is stored only while m_bActive is set. The flags are tested
// in a fixed order, so a label with several flags set writes only to the first of them.
void CCentreFrequencyStatic::SetText(const QString& strText)
{
    setText(strText);
    if (!m_bActive)
        return;
    const int value = RegistryAtol(strText.toLatin1());
    CPSK31Settings& s = CurrentSettings();
    if (m_bCentreFrequency) {
        CRegistry().WriteInt(CentreValueName(), value);
    } else if (m_bDisplayMin) {
        s.m_nDisplayMin = value;
        SaveAndBroadcastSettings();
    } else if (m_bDisplayMax) {
        s.m_nDisplayMax = value;
        SaveAndBroadcastSettings();
    } else if (m_bAFC) {
        // The AFC value goes as nMsgSetAFC to every direct widget child of the active MDI window;
        // with no frame or no active child it goes nowhere.
        CMainFrame* frame = GetMainFrame();
        QMdiSubWindow* active = frame ? frame->GetActiveChild() : nullptr;
        if (active)
            for (QObject* child : active->children())
                if (child->isWidgetType())
                    SendRegisteredMessage(child, RegisteredMessage::nMsgSetAFC, 0, value);
    } else if (m_bFFTMode) {
        s.m_nFFTMode = value;
        SaveAndBroadcastSettings();
    }
}

CNumberBar::CNumberBar(const QString& strTitle, int nBarId, QWidget* parent) : QToolBar(strTitle, parent)
{
    // Names the bar after its id (for example "Bar59430" for the AFC bar) and keeps the id as the
    // "controlId" property.
    setObjectName(QStringLiteral("Bar%1").arg(nBarId));
    setProperty("controlId", nBarId);
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // OnUpdateCmdUI is virtual and is only called when the timer fires, after construction has
    // finished, so a subclass's override is the one that runs.
    connect(&m_update, &QTimer::timeout, this, [this] { OnUpdateCmdUI(); });
    m_update.start(250);
}

// The command id stored in the action's data is what OnUpdateCmdUI later reads. The order of
// m_buttons is the index ButtonAt uses: buttons count, separators do not.
QAction* CNumberBar::AddButton(int nCommand, const QString& strPrompt, const QString& strTip)
{
    QAction* a = addAction(strTip);
    a->setIcon(artwork::toolbarIcon(ToolbarPictureName(nCommand)));
    a->setData(nCommand);
    a->setStatusTip(strPrompt);
    a->setToolTip(strTip);
    connect(a, &QAction::triggered, this, [nCommand] {
        if (CMainFrame* frame = GetMainFrame())
            frame->OnCommand(nCommand);
    });
    m_buttons.append(a);
    return a;
}

QAction* CNumberBar::ButtonAt(int nIndex) const
{
    // QList::value gives nullptr for an index out of range, so callers test the result.
    return m_buttons.value(nIndex);
}

// The order matters. The label is still inactive (m_bActive starts at 0) while buddy, range, scale
// and first position are set and the buddy is updated. The first text therefore writes nothing,
// and only afterwards are the target flag and m_bActive set.
void CNumberBar::AddValueControl(int nStaticId, int nSpinId, int nLow, int nHigh, int nScale, int nFirst,
                                 int CCentreFrequencyStatic::*pTarget)
{
    auto* holder = new QWidget(this);
    holder->setFixedWidth(kControlWidth);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(5, 1, 5, 1);
    layout->setSpacing(0);
    auto* value = new CCentreFrequencyStatic(holder);
    value->setProperty("controlId", nStaticId);
    auto* spin = new COwnSpinButtonCtrl(holder);
    spin->setProperty("controlId", nSpinId);
    spin->setFixedWidth(16);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    value->setFont(font);
    layout->addWidget(value, 1);
    layout->addWidget(spin);
    addWidget(holder);
    spin->SetBuddy(value);
    spin->SetRange(nLow, nHigh);
    spin->SetScale(nScale);
    spin->SetPos(nFirst);
    spin->UpdateBuddy(-1, false);  // not yet active: nothing is written
    // pTarget picks the label's target flag, e.g. &CCentreFrequencyStatic::m_bAFC for the AFC bar.
    value->*pTarget = 1;
    value->m_bActive = 1;
    m_statics.append(value);
    m_spins.append(spin);
}

// Does nothing for a missing index or a disabled spin, so a step cannot change a value whose
// controls are switched off.
void CNumberBar::StepSpin(int n, bool bUp)
{
    if (COwnSpinButtonCtrl* spin = GetSpin(n))
        if (spin->isEnabled())
            spin->Step(bUp);
}

void CNumberBar::SetControlsEnabled(bool bEnabled)
{
    for (CCentreFrequencyStatic* s : m_statics)
        s->setEnabled(bEnabled);
    for (COwnSpinButtonCtrl* s : m_spins)
        s->setEnabled(bEnabled);
}

// The registered nMsgOptions event is answered with the virtual OnOptions result and is consumed;
// every other event goes to QToolBar.
bool CNumberBar::event(QEvent* event)
{
    if (auto* e = CRegisteredEvent::As(event, RegisteredMessage::nMsgOptions)) {
        e->SetResult(OnOptions());
        return true;
    }
    return QToolBar::event(event);
}

void CNumberBar::OnUpdateCmdUI()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // A button becomes checkable the first time its command reports checked and stays checkable
    // afterwards; its checked state follows the frame on every tick.
    for (QAction* a : m_buttons) {
        const int id = a->data().toInt();
        a->setEnabled(frame->IsCommandEnabled(id));
        const bool checked = frame->IsCommandChecked(id);
        a->setCheckable(checked || a->isCheckable());
        a->setChecked(checked);
    }
}

// AFC limit of the active channel.
CAfcBar::CAfcBar(QWidget* parent) : CNumberBar(QStringLiteral("AFC"), kBarId, parent) {}

bool CAfcBar::CreateControls()
{
    // The third button (index 2), "Custom AFC limit", is the one whose state enables the value
    // controls.
    AddButton(33467, QStringLiteral("AFC off"), QStringLiteral("AFC off"));
    AddButton(33468, QStringLiteral("AFC fast, usually for tracking doppler"), QStringLiteral("AFC fast"));
    AddButton(33469, QStringLiteral("Custom AFC limit (+/-) in Hertz"), QStringLiteral("Custom AFC limit"));
    AddValueControl(1450, 1479, 1, 100, 10, 1, &CCentreFrequencyStatic::m_bAFC);
    GetStatic()->setToolTip(QStringLiteral("AFC Value"));
    return true;
}

void CAfcBar::SetAfcLimit(int nLimit)
{
    COwnSpinButtonCtrl* spin = GetSpin();
    CCentreFrequencyStatic* value = GetStatic();
    if (!spin || !value)
        return;
    // The spin position is the limit divided by 10, and it must lie in 1..100. So limits from 10
    // to 1009 are shown: 250 gives position 25, and 9 or 1010 are ignored. A limit equal to the
    // text already shown is also skipped.
    const int position = nLimit / 10;
    if (position < 1 || position > 100 || RegistryAtol(value->text().toLatin1()) == nLimit)
        return;
    // The channel's limit is shown as it is stored (25 stays 25) and is not
    // written back: showing a value must not change it.
    value->m_bActive = 0;
    spin->SetPos(position);
    value->SetText(QString::number(nLimit));
    value->m_bActive = 1;
}

int CAfcBar::GetAfcLimit() const
{
    const CCentreFrequencyStatic* value = GetStatic();
    return value ? RegistryAtol(value->text().toLatin1()) : 0;
}

// m_nEnabledState starts at -1, so the first call always applies; later calls act only when the
// state changes.
void CAfcBar::UpdateState(bool bButtonEnabled, bool bButtonChecked)
{
    const int state = bButtonEnabled && bButtonChecked ? 1 : 0;
    if (state == m_nEnabledState)
        return;
    m_nEnabledState = state;
    SetControlsEnabled(state != 0);
}

void CAfcBar::OnUpdateCmdUI()
{
    CNumberBar::OnUpdateCmdUI();
    if (QAction* custom = ButtonAt(2))
        UpdateState(custom->isEnabled(), custom->isChecked());
}

// Displayed passband.
CPassbandBar::CPassbandBar(QWidget* parent) : CNumberBar(QStringLiteral("Waterfall Display"), kBarId, parent) {}

bool CPassbandBar::CreateControls()
{
    const CPSK31Settings& s = CurrentSettings();
    // The two value controls are index 0 (minimum) and index 1 (maximum). Each uses spin range
    // 1..38 with scale 100, and its first position is the setting divided by 100; a minimum of 200
    // starts at 2.
    AddButton(33329, QStringLiteral("Waterfall display"), QStringLiteral("Waterfall"));
    AddButton(33330, QStringLiteral("Spectrum display"), QStringLiteral("Spectrum"));
    AddButton(33331, QStringLiteral("Input display"), QStringLiteral("Input"));
    addSeparator();
    AddButton(33512, QStringLiteral("Palette editor"), QStringLiteral("Palette editor"));
    AddValueControl(1512, 1513, 1, 38, 100, s.m_nDisplayMin / 100, &CCentreFrequencyStatic::m_bDisplayMin);
    GetStatic(0)->setToolTip(QStringLiteral("Minimum frequency"));
    AddValueControl(1509, 1511, 1, 38, 100, s.m_nDisplayMax / 100, &CCentreFrequencyStatic::m_bDisplayMax);
    GetStatic(1)->setToolTip(QStringLiteral("Maximum frequency"));
    addSeparator();
    AddButton(33551, QStringLiteral("Waterfall options"), QStringLiteral("Waterfall options"));
    return true;
}

// Besides enabling the controls, this saves the settings and broadcasts them.
void CPassbandBar::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    SetControlsEnabled(bEnabled);
    SaveAndBroadcastSettings();
}

// Brings the spins back to the stored minimum and maximum. Both labels are made inactive first, so
// the buddy updates only show the numbers and save nothing.
intptr_t CPassbandBar::OnOptions()
{
    const CPSK31Settings& s = CurrentSettings();
    CCentreFrequencyStatic* min = GetStatic(0);
    CCentreFrequencyStatic* max = GetStatic(1);
    if (!min || !max)
        return 0;
    min->m_bActive = 0;
    max->m_bActive = 0;
    GetSpin(1)->SetPos(s.m_nDisplayMax / 100);
    GetSpin(0)->SetPos(s.m_nDisplayMin / 100);
    GetSpin(1)->UpdateBuddy(-1, false);
    GetSpin(0)->UpdateBuddy(-1, false);
    min->m_bActive = 1;
    max->m_bActive = 1;
    return 0;
}

// Centre frequency of the radio's filter.
CCentreFrequencyBar::CCentreFrequencyBar(QWidget* parent) : CNumberBar(QStringLiteral("Center"), kBarId, parent) {}

bool CCentreFrequencyBar::CreateControls()
{
    const CPSK31Settings& s = CurrentSettings();
    AddButton(33561, QStringLiteral("Centre current channel on filter"), QStringLiteral("Centre on filter"));
    AddButton(33562, QStringLiteral("Undo the last filter centre operation"), QStringLiteral("Undo centre"));
    // With no stored centre, it defaults to the middle of the display range: minimum 200 and
    // maximum 2500 give 1350, which is spin position 135 with scale 10.
    const int centre = CRegistry().GetInt(CentreValueName(), (s.m_nDisplayMax + s.m_nDisplayMin) / 2);
    AddValueControl(145, 117, 10, 380, 10, centre / 10, &CCentreFrequencyStatic::m_bCentreFrequency);
    GetStatic()->setToolTip(QStringLiteral("Centre frequency"));
    return true;
}

int CCentreFrequencyBar::GetValue() const
{
    const CCentreFrequencyStatic* value = GetStatic();
    return value ? RegistryAtol(value->text().toLatin1()) : 0;
}

// m_nEnabledState starts at 1, matching the enabled controls AddValueControl leaves, so a first
// call with a visible display bar changes nothing.
void CCentreFrequencyBar::UpdateState(bool bDisplayBarVisible)
{
    const int state = bDisplayBarVisible ? 1 : 0;
    if (state == m_nEnabledState)
        return;
    m_nEnabledState = state;
    SetControlsEnabled(state != 0);
}

void CCentreFrequencyBar::OnUpdateCmdUI()
{
    CNumberBar::OnUpdateCmdUI();
    CMainFrame* frame = GetMainFrame();
    // The centre controls are enabled only while the main frame's display bar exists and is
    // visible.
    UpdateState(frame && frame->GetDisplayBar() && frame->GetDisplayBar()->isVisible());
}

// Clipping percentage of the waterfall data.
CClippingBar::CClippingBar(QWidget* parent) : CNumberBar(QStringLiteral("Waterfall Data Mode"), kBarId, parent) {}

bool CClippingBar::CreateControls()
{
    AddButton(33473, QStringLiteral("4th root of linear FFT power"), QStringLiteral("4th root"));
    AddButton(33474, QStringLiteral("10log() of FFT power"), QStringLiteral("10log()"));
    AddButton(33475, QStringLiteral("10log() of FFT power with clipping"), QStringLiteral("10log() with clipping"));
    // The clipping spin counts 10..90 at scale 1. The options button is added after the value
    // control, so it is button index 3; index 2 stays "with clipping".
    AddValueControl(1450, 1479, 10, 90, 1, 10, &CCentreFrequencyStatic::m_bFFTMode);
    GetStatic()->setToolTip(QStringLiteral("Clipping percentage"));
    AddButton(33554, QStringLiteral("Waterfall data options"), QStringLiteral("Waterfall data options"));
    return true;
}

intptr_t CClippingBar::OnOptions()
{
    const int mode = CurrentSettings().m_nFFTMode;
    // Only modes 10..90, the spin's own range, are shown; any other m_nFFTMode leaves the spin
    // where it is.
    if (mode > 9 && mode <= 90 && GetStatic()) {
        GetStatic()->m_bActive = 0;
        GetSpin()->SetPos(mode);
        GetSpin()->UpdateBuddy(-1, false);
        GetStatic()->m_bActive = 1;
    }
    return 0;
}

void CClippingBar::UpdateState(bool bButtonEnabled, bool bButtonChecked)
{
    const int state = bButtonEnabled && bButtonChecked ? 1 : 0;
    if (state == m_nEnabledState)
        return;
    m_nEnabledState = state;
    SetControlsEnabled(state != 0);
}

void CClippingBar::OnUpdateCmdUI()
{
    CNumberBar::OnUpdateCmdUI();
    if (QAction* clipping = ButtonAt(2))
        UpdateState(clipping->isEnabled(), clipping->isChecked());
}

// Date and time.
CClockBar::CClockBar(QWidget* parent) : QToolBar(QStringLiteral("Date/Time"), parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CClockBar::OnTimer);
}

// Builds the clock label (id 111, 240x27) into the bar, under pParent when one is given.
bool CClockBar::Create(QWidget* pParent, int nId)
{
    if (pParent && parentWidget() != pParent)
        setParent(pParent);
    setObjectName(QStringLiteral("Bar%1").arg(nId));
    setProperty("controlId", nId);
    m_pClock = new CColourStatic(this);
    m_pClock->setProperty("controlId", 111);
    m_pClock->setAlignment(Qt::AlignCenter);
    m_pClock->setFixedSize(240, 27);
    addWidget(m_pClock);
    // The largest bold Arial that holds the longest text with room to spare.
    const QString sample = QStringLiteral(" 99-Dec-2002 99:99:99 UTC ");
    // The room is the label inset by 4 px at each side and 2 px at top and bottom, 232x23. Sizes
    // are tried from 14 points down to 6, and the first that fits wins; if none fits, the label
    // keeps its current font.
    const QRect room = QRect(QPoint(0, 0), m_pClock->size()).adjusted(4, 2, -4, -2);
    for (int points = 14; points >= 6; --points) {
        QFont font(QStringLiteral("Arial"), points, QFont::Bold);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(sample) < room.width() && fm.height() < room.height()) {
            m_pClock->setFont(font);
            break;
        }
    }
    m_pClock->SetColours(RGB(0, 0, 0), RGB(0, 255, 0));
    // Ticks at once only if the bar is already visible; otherwise showEvent starts the timer.
    if (isVisible()) {
        OnTimer();
        m_timer.start(100);
    }
    return true;
}

void CClockBar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    // The time at once, then as it turns.
    if (m_pClock) {
        OnTimer();
        m_timer.start(100);
    }
}

void CClockBar::hideEvent(QHideEvent* event)
{
    QToolBar::hideEvent(event);
    m_timer.stop();
}

QString CClockBar::ClockText(const QDateTime& utc, bool bDate, bool bUTC)
{
    // The C locale keeps the month names and the AM/PM marker in English whatever the system
    // locale is.
    const QDateTime t = bUTC ? utc.toUTC() : utc.toLocalTime();
    const QLocale c = QLocale::c();
    if (bDate)
        return bUTC ? c.toString(t, QStringLiteral("d MMM yyyy HH:mm:ss 'UTC'"))
                    : c.toString(t, QStringLiteral("d MMM yyyy HH:mm:ss AP"));
    return bUTC ? c.toString(t, QStringLiteral("HH:mm:ss 'UTC'")) : c.toString(t, QStringLiteral("HH:mm:ss AP"));
}

void CClockBar::OnTimer()
{
    if (!m_pClock)
        return;
    const CPSK31Settings& s = CurrentSettings();
    const QString text = ClockText(QDateTime::currentDateTimeUtc(), s.m_bDate != 0, s.m_bUTC != 0);
    // At 100 ms ticks the text changes about once a second, and only then is the label set and
    // repainted.
    if (m_pClock->text() != text) {
        m_pClock->setText(text);
        m_pClock->update();
    }
}
