/*
 * Shows the radio's front panel: a scroll area holds a form of controls built from the CPanelForm
 * table at the chosen display size, and CRadioPanel does the radio work behind them. The
 * constructor builds the controls; InitialUpdate then sets them up, wires the tuning dial and
 * starts the panel's timers. Layout is deferred: a resize or a change in the minimised-window
 * icons restarts a single-shot timer, and its Relayout sizes the form and places the controls
 * through CFormLayout. The first layout after InitialUpdate is also the one that shows the form.
 * OnRedrawNew re-applies the colours from the settings.
 */
#include "corvane/frontpanel/DisplayView.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/DisplaySize.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/QuickSave.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/frontpanel/ClockStatic.h"
#include "corvane/frontpanel/FineTuningDialog.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/IndicatorStatic.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/PanelArtwork.h"
#include "corvane/frontpanel/PanelFonts.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioMemoryAdapter.h"
#include "corvane/frontpanel/RepeatButton.h"
#include "corvane/frontpanel/TuningDial.h"
#include "corvane/frontpanel/VfoStatic.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/FitText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace {
// Set by InitialUpdate and cleared by the destructor; as a QPointer it also reads null once the
// view is gone.
QPointer<CDisplayView> g_view;

// A function-local static shared by all views; it runs once per view, after its first
// InitialUpdate.
std::function<void(CDisplayView*)>& firstInitialiseHook()
{
    static std::function<void(CDisplayView*)> hook;
    return hook;
}

// One clarifier spin: up and down halves, each click a delta of +1 or -1.
class ClarifierSpin : public QWidget {
public:
    // NoFocus, so clicking a spin leaves the keyboard focus where it was.
    ClarifierSpin(QWidget* parent, std::function<void(int)> onDelta) : QWidget(parent), m_onDelta(std::move(onDelta))
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CSettings& s = GetSettings();
        QPainter p(this);
        p.fillRect(rect(), toQColor(s.m_colColButtonFace));
        p.setPen(toQColor(s.m_colDspBackground));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawLine(0, height() / 2, width(), height() / 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(s.m_colColButtonText));
        const int cx = width() / 2, q = height() / 4;
        // An up arrow centred at a quarter of the height and a down arrow at three quarters, one
        // in each half.
        p.drawPolygon(QPolygon({{cx - 3, q + 2}, {cx, q - 1}, {cx + 3, q + 2}}));
        p.drawPolygon(QPolygon({{cx - 3, 3 * q - 2}, {cx, 3 * q + 1}, {cx + 3, 3 * q - 2}}));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The upper half steps +1 and the lower half −1. With a height of 20, y = 9 gives +1 and y
        // = 10 gives −1.
        if (m_onDelta)
            m_onDelta(event->position().y() < height() / 2 ? 1 : -1);
    }

private:
    std::function<void(int)> m_onDelta;
};

int currentDisplaySize()
{
    // Size 1 when there is no application object.
    return GetRadioApp() ? GetRadioApp()->GetDisplaySize().GetSize() : 1;
}

// The form forwards what the tuning dial posts to its parent to the view.
class FormWidget : public QWidget {
public:
    // Holds the view as a QPointer, so forwarding stops once the view is destroyed.
    explicit FormWidget(QWidget* view) : m_view(view) {}

protected:
    bool event(QEvent* event) override
    {
        const uint32_t type = uint32_t(event->type());
        // Only these two registered messages are forwarded, and the view's handling result is
        // returned; every other event goes to QWidget.
        if (m_view && (type == RegisteredMessage::nMsgDrawBands || type == RegisteredMessage::nMsgFavourite))
            return QCoreApplication::sendEvent(m_view, event);
        return QWidget::event(event);
    }

private:
    QPointer<QWidget> m_view;
};

} // namespace

CDisplayView* GetDisplayView()
{
    return g_view;
}

void CDisplayView::SetFirstInitialiseHook(std::function<void(CDisplayView*)> hook)
{
    firstInitialiseHook() = std::move(hook);
}

// A negative size takes the application's current display size; a null link takes the
// application's CAT link.
CDisplayView::CDisplayView(QWidget* parent, CCatLink* pLink, int nDisplaySize)
    : CView(parent), m_nSize(nDisplaySize >= 0 ? nDisplaySize : currentDisplaySize()),
      m_pLink(pLink ? pLink : &GetRadioApp()->GetCatLink()), m_layout(m_nSize)
{
    setObjectName(QStringLiteral("CDisplayView"));
    PanelArtwork::RegisterButtonPictures();
    m_panel = std::make_unique<CRadioPanel>(*m_pLink, GetSettings(), this);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    // Not resizable: Relayout sets the form's size itself, and the area scrolls when the viewport
    // is smaller.
    m_pScroll->setWidgetResizable(false);
    m_pScroll->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScroll);
    m_form = new FormWidget(this);
    m_form->setObjectName(QStringLiteral("FrontPanelForm"));
    m_form->setFocusPolicy(Qt::ClickFocus);
    m_form->setAutoFillBackground(true);
    m_form->installEventFilter(this);
    // The form starts at the layout's base size until the first Relayout.
    m_form->resize(m_layout.FormSize());
    m_pScroll->setWidget(m_form);
    if (CRadioApp* app = GetRadioApp()) {
        // Each quick-save slot is given its index and then loaded.
        for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i) {
            app->GetQuickSave(i).SetIndex(i);
            app->GetQuickSave(i).Load();
        }
        // Kept as a member because the panel receives only a raw pointer to it.
        m_memoryList = std::make_unique<CRadioMemoryAdapter>(app->GetMemoryList());
        m_panel->SetMemoryList(m_memoryList.get());
    }
    // Single-shot, so a burst of resizes ends in one Relayout, kLayoutTimerMs after the last one.
    m_layoutTimer.setSingleShot(true);
    connect(&m_layoutTimer, &QTimer::timeout, this, &CDisplayView::OnLayoutTimer);
    CreateControls();
}

CDisplayView::~CDisplayView()
{
    // Its calls reach the layout timer, which goes before the view's children.
    delete std::exchange(m_pIconWatcher, nullptr);
    // The panel's timers are stopped and its host cleared before the view's members and children
    // go.
    m_panel->StopTimers();
    m_panel->SetHost(nullptr);
    delete m_pFineTuning;
    // Cleared only if the global still names this view; likewise for the application's pointer
    // below.
    if (g_view == this)
        g_view = nullptr;
    if (GetRadioApp() && GetRadioApp()->GetDisplayView() == this)
        GetRadioApp()->SetDisplayView(nullptr);
}

COXRoundedButton* CDisplayView::Button(int nId) const
{
    // Null when the id is not in the table or its control is not a rounded button.
    return qobject_cast<COXRoundedButton*>(m_controls.value(nId));
}

uint8_t CDisplayView::GetSMeter() const
{
    // Reads 0 while transmitting, so the chart shows no received strength then.
    return m_panel->GetStatusRecord().m_bTransmitting ? 0 : m_panel->Model().GetSValue();
}

void CDisplayView::CreateControls()
{
    // Size 0 is small, 1 medium and 2 large; any other value uses the largest button font.
    const bool large = m_nSize == 2;
    switch (m_nSize) {
    case 0: m_buttonFont = PanelFont(QStringLiteral("Small Fonts"), 7); break;
    case 1: m_buttonFont = PanelFont(QStringLiteral("Microsoft Sans Serif"), 8); break;
    default: m_buttonFont = PanelFont(QStringLiteral("Microsoft Sans Serif"), 10); break;
    }
    m_clarifierFont = PanelFont(QStringLiteral("Courier New"), m_nSize == 0 ? 10 : m_nSize == 1 ? 12 : 14);

    // One widget per table entry, each parented to the form. The special controls are also kept in
    // their own members for direct use later.
    for (const CFormControl& c : CPanelForm::Controls()) {
        QWidget* w = nullptr;
        switch (c.eKind) {
        case CFormControl::Indicator: {
            auto* lamp = new CIndicatorStatic(m_form);
            lamp->setText(QString::fromLatin1(c.pCaption));
            lamp->setFont(m_buttonFont);
            w = lamp;
            break;
        }
        case CFormControl::Meter: w = new CMeterStatic(m_form); break;
        case CFormControl::Rounded: w = new COXRoundedButton(m_form); break;
        case CFormControl::Repeat: w = new CRepeatButton(m_form); break;
        case CFormControl::FrequencyDisplay:
            m_pDisplay = new CFrequencyDisplay(m_form, large);
            w = m_pDisplay;
            break;
        case CFormControl::VfoStatic:
            m_pVfo = new CVfoStatic(m_form);
            m_pVfo->SetLargePanel(large);
            w = m_pVfo;
            break;
        case CFormControl::Clock:
            m_pClock = new CClockStatic(m_form, large);
            w = m_pClock;
            break;
        case CFormControl::Dial:
            m_pDial = new CTuningDial(m_form);
            w = m_pDial;
            break;
        case CFormControl::Static: {
            m_pClarifierText = new QLabel(m_form);
            m_pClarifierText->setAlignment(Qt::AlignCenter);
            w = m_pClarifierText;
            break;
        }
        case CFormControl::Spin: {
            const int id = c.nId;
            w = new ClarifierSpin(m_form, [this, id](int delta) { OnClarifierSpin(id, delta); });
            (id == PanelId::ClarifierCoarse ? m_pClarifierCoarse : m_pClarifierFine) = w;
            break;
        }
        }
        // Each control gets its table id, its rect for this display size and this view as event
        // filter, and is filed under its id.
        SetDlgCtrlID(w, unsigned(c.nId));
        w->setGeometry(CFormLayout::ControlRect(c.nId, m_nSize));
        w->installEventFilter(this);
        m_controls.insert(c.nId, w);
        // Any control that is a COXBitmapButton gets its caption and sends its id to RunCommand
        // when clicked; a picture is loaded only when the table names one.
        if (auto* button = qobject_cast<COXBitmapButton*>(w)) {
            button->SetButtonText(QString::fromLatin1(c.pCaption));
            const int id = c.nId;
            connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
            if (c.nPicture)
                button->LoadBitmapResource(c.nPicture, false, 0xFFFFFF);
        }
    }
    // static_cast does not check, so the table must supply each of these ids with a control of the
    // matching kind.
    m_meters[0] = static_cast<CMeterStatic*>(m_controls[PanelId::MeterAlc]);
    m_meters[1] = static_cast<CMeterStatic*>(m_controls[PanelId::MeterMod]);
    m_meters[2] = static_cast<CMeterStatic*>(m_controls[PanelId::MeterSwr]);
    m_lamps[0] = static_cast<CIndicatorStatic*>(m_controls[PanelId::Lamp1]);
    m_lamps[1] = static_cast<CIndicatorStatic*>(m_controls[PanelId::Lamp2]);
    m_lamps[2] = static_cast<CIndicatorStatic*>(m_controls[PanelId::Lamp3]);
    m_lamps[3] = static_cast<CIndicatorStatic*>(m_controls[PanelId::Lamp4]);
    m_labels[0] = static_cast<CIndicatorStatic*>(m_controls[PanelId::LabelAlc]);
    m_labels[1] = static_cast<CIndicatorStatic*>(m_controls[PanelId::LabelMod]);
    m_labels[2] = static_cast<CIndicatorStatic*>(m_controls[PanelId::LabelSwr]);
    // The table captions of the mode buttons are kept, keyed by id.
    for (int id : CPanelForm::ModeButtonIds())
        m_captions.insert(id, QString::fromLatin1(CPanelForm::Find(id)->pCaption));
}

void CDisplayView::SetupButton(COXBitmapButton* pButton, const QString& strTooltip)
{
    const CSettings& s = GetSettings();
    auto* round = qobject_cast<COXRoundedButton*>(pButton);
    // Only rounded buttons get the sphere colours and radii; every button gets the text colour,
    // margin and font.
    if (round) {
        round->SetBackgroundColour(s.m_colDspBackground, false);
        round->SetSphereColour(s.m_colColButtonFace, false);
        round->SetSphereInternalRadius(3, false);
        // The outer radius is 8 on the large panel and 6 otherwise.
        round->SetSphereExternalRadius(m_nSize == 2 ? 8 : 6, false);
    }
    pButton->SetTextColour(s.m_colColButtonText);
    pButton->SetTextMargin(QSize(-4, -1));
    pButton->SetTextFont(m_buttonFont);
    // A button with a tooltip is marked pseudo-disabled and shows the tooltip text.
    if (!strTooltip.isEmpty()) {
        pButton->SetPseudoDisabled(true);
        pButton->EnableToolTip(true);
        pButton->SetToolTipText(strTooltip);
    }
}

void CDisplayView::InitialUpdate(bool bStartTimers)
{
    // True only on the first call, so the hook below runs once per view.
    const bool first = !m_bInitialised;
    g_view = this;
    if (GetRadioApp())
        GetRadioApp()->SetDisplayView(this);
    const CSettings& s = GetSettings();
    // Updates are held off while the controls are set up, and enabled again after Relayout.
    m_form->setUpdatesEnabled(false);

    // Tuning dial: scrolling rows, built-in plan 1, then the stored range.
    m_pDial->SetScrollingBands();
    m_pDial->SetViewWindow(this);
    m_pDial->SetSmallPanel(m_nSize == 0);
    connect(m_pDial, &CTuningDial::tuneRequested, this, [this](uint32_t hz) { TuneFromDial(hz); });
    connect(m_pDial, &CTuningDial::frequencyRequested, this, [this](uint32_t hz) { SetFrequency(hz); });
    connect(m_pDial, &CTuningDial::bandsCommand, this, [this] { RunCommand(PanelId::Bands); });
    connect(m_pDial, &CTuningDial::fineTuningCommand, this, [this] { RunCommand(32922); });
    CBandPlan plan;
    plan.BuildStandard(1);
    m_pDial->SetBandPlan(plan);
    m_pDial->SetTitle(plan.GetTitle());
    m_pDial->Rebuild();
    // The stored range is applied after the built-in plan, so it replaces the plan's starting
    // range.
    RestoreTuningRange();

    // Frequency display and meter labels.
    m_pDisplay->SetTarget(this);
    m_pDisplay->SetFrequency(0);
    m_pDisplay->Build();
    m_pDisplay->EnableDigitTuning(true);
    for (CIndicatorStatic* label : m_labels)
        label->SetLit(true);
    // A double click on the other VFO: the frequency window on that VFO.
    connect(m_pVfo, &CVfoStatic::enterFrequencyRequested, this,
            [] { CPanelFrameServices::Get().enterFrequency(-1, 1); });

    // The widest offset the read-out can show, fitted to its static: the
    // panel's font may be wider than the template's.
    m_pClarifierText->setFont(FontToFit(m_clarifierFont, CRadioPanel::ClarifierText(-999),
                                        m_pClarifierText->contentsRect().width()));
    // Hides the offset text and both spins, unless they are already hidden.
    ShowClarifierGroup(false);

    for (const CFormControl& c : CPanelForm::Controls())
        if (auto* button = qobject_cast<COXBitmapButton*>(m_controls[c.nId]))
            SetupButton(button, QString::fromLatin1(c.pTooltip));

    m_pClarifierText->setText(CRadioPanel::ClarifierText(0));
    for (CMeterStatic* meter : m_meters) {
        meter->CreateBuffer();
        meter->SetRange(0, 9);
        meter->SetValue(0);
        meter->SetBackgroundColour(s.m_colTxBarMeterBackground);
        meter->SetBarColour(s.m_colTxBarMeterForeground);
    }
    // Each pair is a button id and the code its repeat button sends with nMsgFreqButton: 0 and 1
    // step through memories, 2 to 5 step the tuning.
    static const int repeatCodes[][2] = {{PanelId::NextMemory, 0}, {PanelId::PreviousMemory, 1}, {PanelId::StepUp, 2},
                                         {PanelId::StepDown, 3}, {PanelId::StepListUp, 4}, {PanelId::StepListDown, 5}};
    for (const auto& r : repeatCodes)
        static_cast<CRepeatButton*>(m_controls[r[0]])->SetTarget(this, r[1], RegisteredMessage::nMsgFreqButton);

    m_panel->RestoreTuningSize();
    // Kept so that OnRedrawNew can tell buttons still in the normal colours from highlighted ones.
    m_colButtonFace = s.m_colColButtonFace;
    m_colButtonText = s.m_colColButtonText;
    ApplyFaceplateColours();
    ApplyLooks();

    // Created once; the watcher restarts the layout timer only after initialisation has finished.
    if (!m_pIconWatcher) {
        QMdiSubWindow* frame = nullptr;
        for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
            frame = qobject_cast<QMdiSubWindow*>(w);
        if (frame && frame->mdiArea())
            m_pIconWatcher = new CMdiIconWatcher(frame->mdiArea(), [this] {
                if (m_bInitialised)
                    m_layoutTimer.start(kLayoutTimerMs);
            }, this);
    }
    Relayout();
    m_form->setUpdatesEnabled(true);
    // Shown by the first layout after a size change.
    m_form->hide();
    m_bShown = false;
    m_layoutTimer.start(kLayoutTimerMs);
    m_bInitialised = true;
    if (first && firstInitialiseHook())
        firstInitialiseHook()(this);
    if (bStartTimers)
        m_panel->StartTimers();
}

void CDisplayView::ApplyFaceplateColours()
{
    const CSettings& s = GetSettings();
    QPalette palette = m_form->palette();
    palette.setColor(QPalette::Window, toQColor(s.m_colDspBackground));
    palette.setColor(QPalette::WindowText, toQColor(s.m_colDspForeground));
    m_form->setPalette(palette);
    QPalette viewPalette = m_pScroll->palette();
    viewPalette.setColor(QPalette::Window, toQColor(s.m_colDspBackground));
    m_pScroll->setPalette(viewPalette);
    m_pScroll->viewport()->setAutoFillBackground(true);
    m_pScroll->viewport()->setPalette(viewPalette);
    // The strip left to the icons of minimised windows below the panel.
    setPalette(viewPalette);
    setAutoFillBackground(true);
    QPalette text = m_pClarifierText->palette();
    text.setColor(QPalette::WindowText, toQColor(s.m_colDspForeground));
    m_pClarifierText->setPalette(text);
}

QString CDisplayView::ClarifierOffsetText() const
{
    return m_pClarifierText->text();
}

void CDisplayView::ShowClarifierGroup(bool bShow)
{
    // A no-op when the state is unchanged.
    if (bShow == m_bClarifierShown)
        return;
    m_bClarifierShown = bShow;
    m_pClarifierText->setVisible(bShow);
    m_pClarifierCoarse->setVisible(bShow);
    m_pClarifierFine->setVisible(bShow);
}

void CDisplayView::OnClarifierSpin(int nId, int nDelta)
{
    // The panel computes the new offset, and the read-out shows it.
    const int offset = m_panel->OnClarifierSpin(nId, nDelta);
    m_pClarifierText->setText(CRadioPanel::ClarifierText(offset));
}

// ---------------------------------------------------------------- colours and layout

void CDisplayView::OnRedrawNew()
{
    const CSettings& s = GetSettings();
    m_pDisplay->SetBackgroundColour(s.m_colFreqBackground);
    m_pDisplay->SetForegroundColour(s.m_colFreqForeground);
    m_pDisplay->SetBarColour(s.m_colSMeterBar);
    m_pDisplay->Build();
    m_pDial->SetBackgroundColour(s.m_colTuningDialBackground);
    m_pDial->SetForegroundColour(s.m_colTuningDialForeground);
    m_pDial->SetSliderColour(s.m_colTuningDialSliderColour);
    m_pDial->Rebuild();
    for (int id : CPanelForm::ButtonIds()) {
        auto* button = Button(id);
        if (!button)
            continue;
        // A button still in the old normal colours takes the new ones; a
        // highlighted one the new selected colours.
        const bool normal = button->GetSphereColour() == m_colButtonFace && button->GetTextColour() == m_colButtonText;
        button->SetSphereColour(normal ? s.m_colColButtonFace : s.m_colColButtonFaceSel, false);
        button->SetTextColour(normal ? s.m_colColButtonText : s.m_colColButtonTextSel);
        button->SetBackgroundColour(s.m_colDspBackground, false);
        button->update();
    }
    // Cleared so that ApplyLooks starts from an empty map.
    m_applied.clear();
    ApplyLooks();
    // Stored only after the loop above: if they were stored first, the comparison would use the
    // new colours and treat every normal button as highlighted.
    m_colButtonFace = s.m_colColButtonFace;
    m_colButtonText = s.m_colColButtonText;
    for (CMeterStatic* meter : m_meters) {
        meter->SetBackgroundColour(s.m_colTxBarMeterBackground);
        meter->SetBarColour(s.m_colTxBarMeterForeground);
    }
    ApplyFaceplateColours();
    if (m_pFineTuning)
        m_pFineTuning->UpdateColours();
    m_form->update();
}

void CDisplayView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // Before InitialUpdate nothing is laid out; afterwards each resize restarts the timer, so only
    // the last one lays out.
    if (m_bInitialised)
        m_layoutTimer.start(kLayoutTimerMs);
}

void CDisplayView::OnLayoutTimer()
{
    // The first layout after InitialUpdate shows the form, so it never appears at its unarranged
    // size.
    if (!m_bShown) {
        m_bShown = true;
        m_form->show();
    }
    Relayout();
}

int CDisplayView::IconBand() const
{
    const QMdiSubWindow* frame = nullptr;
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    const QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // 0 when the view is not inside an MDI area.
    if (!area)
        return 0;
    // The whole view: the panel above the icons leaves room under itself.
    const QRect rect(mapTo(area->viewport(), QPoint(0, 0)), size());
    return CMdiIconWatcher::IconBand(area, rect, frame);
}

void CDisplayView::Relayout()
{
    // Stopped so that a pending timer does not repeat a direct call.
    m_layoutTimer.stop();
    // The icons of minimised windows (the I/O log, the logbook) lie along
    // the area's bottom edge: the panel, its scroll bars too, ends above
    // them, and a panel with less room than its form scrolls.
    if (QLayout* box = layout()) {
        const int band = IconBand();
        // The margin is changed only when the band differs, which avoids needless layout passes.
        if (box->contentsMargins().bottom() != band) {
            box->setContentsMargins(0, 0, 0, band);
            box->activate();
        }
    }
    const QSize client = m_pScroll->viewport()->size();
    const QSize extra = CFormLayout::ExtraSpace(client, m_layout.FormSize());
    // The form is at least as large as the viewport in each direction, so the area scrolls only
    // where the form's own size is larger.
    m_form->resize(QSize(std::max(client.width(), m_layout.FormSize().width()),
                         std::max(client.height(), m_layout.FormSize().height())));
    // Controls the layout names but the map lacks are skipped.
    for (const auto& placed : m_layout.Relayout(extra))
        if (QWidget* w = m_controls.value(placed.first))
            w->setGeometry(placed.second);
    // The display and the dial are rebuilt to fit their new geometry.
    m_pDisplay->Build();
    m_pDial->Rebuild();
    m_form->update();
}
