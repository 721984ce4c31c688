/*
 * The Super Browser's window: it builds its controls from a fixed template (squelch bar, a column
 * of buttons, and a transmit panel with receive and transmit text, macros and tags), drives a
 * CSuperBrowserEngine with six QTimers, and draws each placement the engine answers into a
 * CSuperPicture that CSuperArea paints to the right of the frequency scale. A received character
 * goes from OnChannelChar to the engine, which names its box; the box's bit is set in
 * m_nReceivedBoxes and one queued RedrawReceivedChannels redraws the marked boxes. Each second
 * timer 100 ticks the engine, and DrawSecond redraws only the boxes when the placement matches the
 * one drawn last, otherwise the whole picture. Timer 101 rebuilds the picture at the area's size
 * 50 ms after the initial update or a resize. Registered messages arrive as events and are
 * dispatched by HandleRegistered.
 */
#include "brevio/display/SuperView.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/FormScroller.h"
#include "brevio/core/FramePace.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SquelchBar.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/DisplayCanvas.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/display/SuperFrame.h"
#include "brevio/core/MacroStore.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/MdiCaption.h"
#include "shared/ui/OwnListCtrl.h"

#include <QFrame>
#include <QHideEvent>
#include <QImage>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace {

// One button of the template: its control id, its top-left in template coordinates, the bitmap
// resource and the mask colour passed to LoadBitmapResource, its tooltip, whether it gets the
// toggle style, and the flag passed to SetLookFlag.
struct ButtonSpec {
    int id;
    int x, y;
    int bitmap;
    COLORREF mask;
    const char* tip;
    bool toggle;
    bool disabledImage;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Each button is a square with sides this long, placed at its spec's x and y.
constexpr int kButton = 22;
constexpr int kColumnX = 2;
// The row of the transmit panel's buttons, just below the separator at y 262 to 265.
constexpr int kPanelY = 268;
// The browser area in template coordinates; with the least height below, the view may shrink by
// 258 - 100 = 158 pixels, so a 480 high template goes down to 322.
const QRect kAreaDesign(26, 2, 610, 258);
// The frequency scale beside the boxes is drawn no shorter.
constexpr int kLeastAreaHeight = 100;

// Compares field by field, the boxes' rectangles corner by corner; std::equal with both ranges'
// ends makes lists of different lengths unequal. DrawSecond keeps the ticks and connectors already
// drawn only when this answers true.
bool SamePlacement(const CBrowserPlacement& a, const CBrowserPlacement& b)
{
    const auto sameTick = [](const CBrowserPlacement::Tick& x, const CBrowserPlacement::Tick& y) {
        return x.y == y.y && x.bSome == y.bSome;
    };
    const auto sameBox = [](const CBrowserPlacement::Box& x, const CBrowserPlacement::Box& y) {
        return x.nIndex == y.nIndex && x.rect.left == y.rect.left && x.rect.top == y.rect.top &&
               x.rect.right == y.rect.right && x.rect.bottom == y.rect.bottom && x.yFrequency == y.yFrequency &&
               x.bTransmit == y.bTransmit;
    };
    return a.bSearching == b.bSearching &&
           std::equal(a.ticks.begin(), a.ticks.end(), b.ticks.begin(), b.ticks.end(), sameTick) &&
           std::equal(a.boxes.begin(), a.boxes.end(), b.boxes.begin(), b.boxes.end(), sameBox);
}

// The template: the left column, then the transmit panel's row of buttons.
const ButtonSpec kButtons[] = {
    {CSuperView::IDC_ALARMS, kColumnX, 206, 394, kBlue, "Enable alarms (requires Text to Speech)", true, false},
    {CSuperView::IDC_DEFINE_ALARMS, kColumnX, 230, 272, kMagenta, "Define alarms", false, false},
    {CSuperView::IDC_RESTART, kColumnX, 254, 714, kBlue, "Restart the SuperBrowser", false, false},
    {CSuperView::IDC_REFRESH, kColumnX, 278, 713, kRed, "Refresh the display", false, false},
    {CSuperView::IDC_OPTIONS, kColumnX, 302, 204, kRed, "SuperBrowser options", false, false},
    {CSuperView::IDC_FULL_SCREEN, kColumnX, 326, 236, kRed, "Toggles Full Screen mode on and off", true, false},
    {CSuperView::IDC_TX_PANEL, kColumnX, 350, 758, kRed, "Show / hide the TX window", true, false},
    {CSuperView::IDC_ERASE_RX, 26, kPanelY, 750, kRed, "Erase RX window", false, true},
    {CSuperView::IDC_LOGBOOK, 50, kPanelY, 237, kRed, "Add to logbook", false, false},
    {CSuperView::IDC_LOCK, 74, kPanelY, 234, kRed, "Lock TX frequency", true, false},
    {CSuperView::IDC_ERASE_TX, 98, kPanelY, 749, kRed, "Erase TX window", false, true},
    {CSuperView::IDC_START, 128, kPanelY, 212, kWhite, "Start transmitting (F1)", false, true},
    {CSuperView::IDC_START_AUTOSTOP, 152, kPanelY, 213, kWhite, "Start transmitting, stop when all text sent (F2)",
     false, true},
    {CSuperView::IDC_STOP, 176, kPanelY, 737, kWhite, "Stop transmitting (Escape)", false, true},
    {CSuperView::IDC_MARK_UNSENT, 206, kPanelY, 215, kWhite, "Mark all text as 'unsent'", false, true},
};

} // namespace

// ---------------------------------------------------------------- area

CSuperArea::CSuperArea(QWidget* parent) : QWidget(parent)
{
    // Clicks and mouse moves fall through to the view, which tracks the mouse itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt erases nothing first: paintEvent fills every part of the area itself, either with the
    // background or with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A new background repaints the whole area at once.
void CSuperArea::SetBackground(COLORREF colour)
{
    m_colBackground = colour;
    update();
}

// Only stores the pointer and offset; the caller asks for the repaint. The picture sits nOffsetX
// pixels from the area's left edge, leaving room for the margin and the frequency scale.
void CSuperArea::SetPicture(const QImage* pPicture, int nOffsetX)
{
    m_pPicture = pPicture;
    m_nOffsetX = nOffsetX;
}

void CSuperArea::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The background only where the picture leaves it: a box drawn anew
    // repaints the picture alone.
    const bool picture = m_pPicture && !m_pPicture->isNull();
    // The picture's place in area coordinates; without a picture the rectangle is empty and all of
    // the region gets the background.
    const QRect pictureRect = picture ? QRect(QPoint(m_nOffsetX, 0), m_pPicture->size()) : QRect();
    // Subtracting the picture leaves the parts left of it and any part past its right or bottom
    // edge, as a set of rectangles.
    QRegion background = event->region();
    background -= pictureRect;
    for (const QRect& rect : background)
        p.fillRect(rect, toQColor(m_colBackground));
    if (!picture)
        return;
    // One rectangle at a time: clipped to the several boxes a frame brings,
    // the picture would be blended row by row, the rows handed to other
    // threads; clipped to one rectangle it is copied.
    for (const QRect& rect : event->region()) {
        // Parts of the region wholly outside the picture were filled above and are skipped here.
        const QRect part = rect & pictureRect;
        if (part.isEmpty())
            continue;
        p.setClipRect(part);
        // The source rectangle moves left by the offset, turning area coordinates into picture
        // coordinates: with an offset of 40, area x 100 is picture x 60.
        p.drawImage(part.topLeft(), *m_pPicture, part.translated(-m_nOffsetX, 0));
    }
}

// ---------------------------------------------------------------- view

CSuperView::CSuperView(QWidget* parent) : CResizableFormView(IDD, QSize(640, 480), parent)
{
    // The controls below are placed at template coordinates, so the view starts at the template's
    // size.
    resize(GetDesignSize());
    setProperty("controlId", IDD);
    setMouseTracking(true);
    // The view takes the keys while its panel is hidden (typing opens it).
    // A view that refused the keyboard would lose it to its frame whenever
    // the frame is activated anew (at the start, back from another window),
    // and letters typed there would do nothing. Not from a click: a click on
    // a box leaves the keys in the panel's transmit pane.
    setFocusPolicy(Qt::TabFocus);
    // Stored values with their defaults: 20 channels and a squelch threshold of 50 when none is
    // stored; the panel's sizes read -1 when none is stored.
    const CRegistry reg;
    m_engine.SetChannelCount(reg.GetInt(QStringLiteral("CSuperView::m_nChannels"), 20));
    m_engine.SetSquelchThreshold(reg.GetInt(QStringLiteral("CSuperView::m_lSquelchThreshold"), 50));
    m_nHeightRx = reg.GetInt(QStringLiteral("CSuperView::m_nHeightRx"), -1);
    m_nWidthMacros = reg.GetInt(QStringLiteral("CSuperView::m_nWidthMacros"), -1);
    m_nWidthTags = reg.GetInt(QStringLiteral("CSuperView::m_nWidthTags"), -1);
    // The alarms' stored state, true when none is stored; the alarm button's toggle is set from it
    // in the initial update.
    Alarms().SetEnabled(reg.GetBool(QStringLiteral("Alarms().Enabled()"), true) ? 1 : 0);

    auto place = [](QWidget* w, int id, const QRect& r) {
        w->setProperty("controlId", id);
        w->setGeometry(r);
    };
    m_pArea = new CSuperArea(this);
    place(m_pArea, IDC_AREA, kAreaDesign);
    // Where the main window leaves its child windows less height than the
    // template's (a small screen), the browser area gives up height down to
    // what its frequency scale needs, so that the transmit panel keeps its
    // size and stays in sight.
    SetLeastHeight(GetDesignSize().height() - (kAreaDesign.height() - kLeastAreaHeight));
    m_pSquelch = new CSquelchBar(this);
    m_pSquelch->SetThresholdDisplay(true);
    place(m_pSquelch, IDC_SQUELCH, QRect(2, 2, 22, 200));
    // The buttons are made from the table in order; their bitmaps, tooltips and toggle styles are
    // loaded in OnInitialUpdate.
    for (const ButtonSpec& b : kButtons) {
        auto* button = new COXBitmapButton(this);
        place(button, b.id, QRect(b.x, b.y, kButton, kButton));
        // A button never takes the keyboard, so a click leaves the keys where they were, in the
        // transmit pane or the view.
        button->setFocusPolicy(Qt::NoFocus);
        m_buttons.insert(b.id, button);
        // The id is copied into the handler, so each button's click reaches OnCommand with its own
        // id.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    place(m_pSeparator, IDC_SEPARATOR, QRect(26, 262, 610, 4));
    m_pRxWindow = new CRxTextWindow(this);
    m_pRxWindow->SetSuperBrowser(true);
    m_pRxWindow->setReadOnly(true);
    place(m_pRxWindow, IDC_RX, QRect(26, 294, 378, 84));
    m_pTxWindow = new CTxTextWindow(this);
    m_pTxWindow->SetSuperBrowser(true);
    // The transmit window asks for the auto-stop state when it needs it, reading m_bAutoStop at
    // that moment.
    m_pTxWindow->SetAutoStopSource([this] { return m_bAutoStop; });
    place(m_pTxWindow, IDC_TX, QRect(26, 382, 378, 96));
    // The receive window is told of the transmit window it works with.
    m_pRxWindow->SetTxWindow(m_pTxWindow);
    // Tab goes on to the next control: a tab in the text would go on air.
    m_pTxWindow->setTabChangesFocus(true);
    m_pRxWindow->setTabChangesFocus(true);
    m_pMacros = new COwnListCtrl(this);
    place(m_pMacros, IDC_MACROS, QRect(408, 294, 110, 184));
    m_pTags = new CEditableListCtrl(QString(), this);
    place(m_pTags, IDC_TAGS, QRect(522, 294, 114, 184));
    m_pTags->SetNotifyWindow(this);
    // Tag edits are watched here; a new value reaches the view as nMsgNewValue and is stored by
    // timer 105.
    WatchTagEdits();

    m_pMacros->setHeaderHidden(true);
    m_pMacros->SetColumns({{QStringLiteral("Macro"), LVCFMT_LEFT}});
    m_pMacros->EnableInfoTips();
    m_pMacros->setMouseTracking(true);
    // One click sends a macro, as a double click does.
    connect(m_pMacros, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Each row's item data is its macro's index in Macros(); a row whose index names no macro
        // sends nothing.
        if (const CMacro* macro = Macros().GetAt(int(m_pMacros->GetItemData(m_pMacros->indexOfTopLevelItem(item)))))
            ApplyMacro(*macro);
    });
    m_pTags->SetColumns({{QStringLiteral("Tag"), LVCFMT_LEFT}, {QStringLiteral("Value"), LVCFMT_LEFT}});
    m_pTags->EnableGridLines();
    // The events of both lists, both text windows and each one's viewport pass first through this
    // view's event filter.
    for (QWidget* w : {static_cast<QWidget*>(m_pMacros), m_pMacros->viewport(), static_cast<QWidget*>(m_pTags),
                       m_pTags->viewport(), static_cast<QWidget*>(m_pRxWindow), m_pRxWindow->viewport(),
                       static_cast<QWidget*>(m_pTxWindow), m_pTxWindow->viewport()})
        w->installEventFilter(this);

    // The ids OnTimer dispatches on: 100 the second's tick, 101 the rebuilt picture, 102 the end
    // of initialising, 103 the panel's buttons, 104 the searching animation, 105 storing tag
    // values.
    for (int id : {100, 101, 102, 103, 104, 105}) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers.insert(id, timer);
    }
    // Only the second's tick runs from the start, repeating every 1000 ms; the others start when
    // their cause arises.
    StartTimer(100, 1000, false);
}

CSuperView::~CSuperView()
{
    // The channel count and squelch are written again on the way out; both are also written
    // whenever they change.
    const CRegistry reg;
    reg.WriteInt(QStringLiteral("CSuperView::m_nChannels"), m_engine.GetChannelCount());
    reg.WriteInt(QStringLiteral("CSuperView::m_lSquelchThreshold"), m_engine.GetSquelchThreshold());
    if (m_pPopup)
        delete m_pPopup;
}

// The view sits in a CFormScroller inside a CSuperFrame, so the frame is two or more parents up.
QMdiSubWindow* CSuperView::CreateFrame()
{
    auto* frame = new CSuperFrame;
    frame->setWidget(new CFormScroller(this));
    // The title the initial update gave the view before the frame existed.
    frame->setWindowTitle(TitleText());
    return frame;
}

void CSuperView::TakeKeyboard()
{
    // With the panel hidden the view itself takes the keys: what is typed
    // opens the panel.
    if (m_bTxPanel && m_pTxWindow)
        m_pTxWindow->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

// Walks up the parents, as the scroller lies between view and frame; null while the view has no
// frame yet.
CSuperFrame* CSuperView::GetFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CSuperFrame*>(w))
            return frame;
    return nullptr;
}

IDisplayCanvas* CSuperView::GetCanvas()
{
    return m_pCanvas;
}

QString CSuperView::GetChannelText(int nSlot) const
{
    // A slot outside the engine's range answers an empty string rather than reaching the engine.
    return nSlot >= 0 && nSlot < CSuperBrowserEngine::kSlots ? m_engine.Channel(nSlot).GetRawText() : QString();
}

void CSuperView::SetStatusText(const QString& strText)
{
    if (CSuperFrame* frame = GetFrame())
        frame->SetStatusText(strText);
}

bool CSuperView::IsStatusBarShown() const
{
    const CSuperFrame* frame = GetFrame();
    // The status bar counts as shown only when the frame has it switched on and the frame itself
    // is visible.
    return frame && frame->IsStatusBarShown() && frame->isVisible();
}

void CSuperView::ClearStatusNote(const QString& strPrefix)
{
    CSuperFrame* frame = GetFrame();
    // Only a note beginning with the prefix is replaced, by "Receiving"; any other status text
    // stays.
    if (frame && frame->GetStatusText().startsWith(strPrefix))
        frame->SetStatusText(QStringLiteral("Receiving"));
}

void CSuperView::StartTimer(int nId, int nMs, bool bSingleShot)
{
    // The id must be one of those the constructor created timers for.
    QTimer* t = m_timers.value(nId);
    t->setSingleShot(bSingleShot);
    t->start(nMs);
}

void CSuperView::StopTimer(int nId)
{
    m_timers.value(nId)->stop();
}

bool CSuperView::IsTimerActive(int nId) const
{
    const QTimer* t = m_timers.value(nId);
    // An id with no timer answers false.
    return t && t->isActive();
}

QPoint CSuperView::AreaOrigin() const
{
    return m_pArea->pos();
}

void CSuperView::OnInitialUpdate()
{
    static const AnchorRow anchors[] = {
        {IDC_AREA, 4, 4, 0, 0},
        {IDC_SQUELCH, 0, 4, 0, 0},
        {IDC_ALARMS, 0, 0, 0, 4},
        {IDC_DEFINE_ALARMS, 0, 0, 0, 4},
        {IDC_RESTART, 0, 0, 0, 4},
        {IDC_REFRESH, 0, 0, 0, 4},
        {IDC_OPTIONS, 0, 0, 0, 4},
        {IDC_FULL_SCREEN, 0, 0, 0, 4},
        {IDC_TX_PANEL, 0, 0, 0, 4},
        {IDC_SEPARATOR, 4, 0, 0, 4},
        {IDC_ERASE_RX, 0, 0, 0, 4},
        {IDC_LOGBOOK, 0, 0, 0, 4},
        {IDC_LOCK, 0, 0, 0, 4},
        {IDC_ERASE_TX, 0, 0, 0, 4},
        {IDC_START, 0, 0, 0, 4},
        {IDC_START_AUTOSTOP, 0, 0, 0, 4},
        {IDC_STOP, 0, 0, 0, 4},
        {IDC_MARK_UNSENT, 0, 0, 0, 4},
        // The text column takes half of a wider view, the macros and tags
        // lists a quarter each: at the template's widths the tags list has
        // room for little more than the tag names.
        {IDC_RX, 2, 0, 0, 4},
        {IDC_TX, 2, 0, 0, 4},
        {IDC_MACROS, 1, 0, 2, 4},
        {IDC_TAGS, 1, 0, 3, 4},
    };
    // The view is set to the template's size while the anchors are taken and the gaps measured, so
    // both hold template values whatever size it has now; the current size is put back afterwards.
    const QSize current = size();
    resize(GetDesignSize());
    SetControlAnchors(anchors, int(std::size(anchors)));
    // QRect's bottom is top + height - 1: the receive window ends at 294 + 84 - 1 = 377, so the
    // gap to the transmit window at 382 is 382 - 378 = 4.
    m_nRowGap = m_pTxWindow->geometry().top() - (m_pRxWindow->geometry().bottom() + 1);
    // Likewise the receive window's right edge is 26 + 378 - 1 = 403, so the gap to the macros at
    // 408 is 4.
    m_nColumnGap = m_pMacros->geometry().left() - (m_pRxWindow->geometry().right() + 1);
    resize(current);

    const CPSK31Settings& s = CurrentSettings();
    m_pArea->SetBackground(COLORREF(s.m_colBrowserBackground));
    for (const ButtonSpec& b : kButtons) {
        COXBitmapButton* button = m_buttons.value(b.id);
        button->LoadBitmapResource(b.bitmap, false, b.mask);
        button->SetLookFlag(b.disabledImage);
        button->SetToolTipText(QString::fromLatin1(b.tip));
        button->EnableToolTip(true);
        if (b.toggle)
            button->SetExtendedStyle(BBS_TOGGLE);
    }
    // The button's toggle is set from the stored alarm state, and the state is then read back from
    // the button, so the two agree from here on.
    COXBitmapButton* alarms = m_buttons.value(IDC_ALARMS);
    alarms->SetToggleState(Alarms().Enabled() ? BBST_ON : 0);
    Alarms().SetEnabled(alarms->IsToggledOn() ? 1 : 0);
    m_pSquelch->SetSquelch(m_engine.GetSquelchThreshold());

    // Until this canvas exists, Geometry takes the display range from the settings.
    m_pCanvas = new CDisplayCanvas;
    m_pCanvas->Create(this, IDC_CANVAS);
    m_pCanvas->SetBrowserMode();
    m_pCanvas->raise();
    // Posted, so the canvas takes the options when the event loop reaches it.
    PostRegisteredMessage(m_pCanvas, RegisteredMessage::nMsgOptions, 0, 0);
    // Each slot's DSP id, kFirstDspId up, gets its receive mode.
    for (int i = 0; i < CSuperBrowserEngine::kSlots; ++i)
        ApplyRxMode(i + CSuperBrowserEngine::kFirstDspId);
    m_picture.ApplyColours(s);
    ApplyAfc();
    ApplyOptions(true);
    // The panel starts hidden: set, then toggled once.
    m_bTxPanel = true;
    ShowTxPanel();
    UpdateTitle();
    // From here on a resize or show refits the picture; the first picture is built 50 ms later by
    // timer 101, once the layout has settled.
    m_bInitialised = true;
    StartTimer(101, 50, true);
}

// ---------------------------------------------------------------- engine

void CSuperView::StartChannels()
{
    m_engine.StartChannels();
}

void CSuperView::StartBrowser()
{
    // The selected channel's text length before starting, so that text the start adds to it shows
    // in the panel too.
    const int before = m_nSelected >= 0 ? int(m_engine.Channel(m_nSelected).GetRawText().size()) : 0;
    if (!m_engine.Start())
        return;
    // The engine counts as initialising for three seconds, until timer 102 ends it.
    StartTimer(102, 3000, true);
    // Opened again, it shows its boxes as they are now, not the picture
    // it had when it was closed.
    UpdateChannels();
    BlitChannels();
    // The panel's copy of the selected channel's text shows its gap too.
    if (m_bTxPanel && m_nSelected >= 0 && m_engine.Channel(m_nSelected).GetRawText().size() > before)
        AddRxChar(ReceiveGap::kCode);
}

void CSuperView::StopBrowser()
{
    // With the window gone the panel's stop button is too: an over of its
    // own ends here rather than keying the transmitter out of sight.
    if (IsOwnTransmission())
        StopTx();
    m_engine.Stop();
}

void CSuperView::RestartBrowser()
{
    // Initialising is set before the channels start again; timer 102 clears it three seconds
    // later.
    m_engine.SetInitialising(true);
    StartTimer(102, 3000, true);
    StartChannels();
    UpdateChannels();
    BlitChannels();
}

void CSuperView::SetChannelCount(int nChannels)
{
    m_engine.SetChannelCount(nChannels);
    UpdateTitle();
    RestartBrowser();
    // The count written is the one the engine keeps after SetChannelCount.
    CRegistry().WriteInt(QStringLiteral("CSuperView::m_nChannels"), m_engine.GetChannelCount());
}

void CSuperView::SetSquelchThreshold(int nThreshold)
{
    m_engine.SetSquelchThreshold(nThreshold);
    CRegistry().WriteInt(QStringLiteral("CSuperView::m_lSquelchThreshold"), nThreshold);
}

void CSuperView::OnChannelChar(int nChar, int nChannel)
{
    // The engine answers the box index the character went to, or a negative value when it went to
    // none.
    const int index = m_engine.OnChannelChar(nChar, nChannel);
    if (index < 0)
        return;
    if (m_bTxPanel && index == m_nSelected)
        AddRxChar(nChar & 0xFF);
    if (!m_engine.Channel(index).HasBox())
        return;
    // Marked for redraw; the static_assert in RedrawReceivedChannels makes sure each slot has a
    // bit.
    m_nReceivedBoxes |= uint64_t(1) << index;
    // One queued call serves every character that arrives before the event loop runs it:
    // characters for boxes 2 and 5 set bits 0x24, and each box is redrawn once.
    if (!m_bRedrawPosted) {
        m_bRedrawPosted = true;
        QMetaObject::invokeMethod(this, &CSuperView::RedrawReceivedChannels, Qt::QueuedConnection);
    }
}

void CSuperView::RedrawReceivedChannels()
{
    static_assert(CSuperBrowserEngine::kSlots <= 64, "a bit of m_nReceivedBoxes for each slot");
    // Cleared first, so a character arriving during the redraw posts a new call.
    m_bRedrawPosted = false;
    // The loop ends as soon as no bit is left, without scanning the remaining slots.
    for (int index = 0; m_nReceivedBoxes != 0 && index < CSuperBrowserEngine::kSlots; ++index) {
        const uint64_t bit = uint64_t(1) << index;
        if (!(m_nReceivedBoxes & bit))
            continue;
        m_nReceivedBoxes &= ~bit;
        // A box may have gone since its character arrived; its bit is cleared all the same.
        if (m_engine.Channel(index).HasBox())
            RedrawChannel(index);
    }
}

void CSuperView::OnChannelImd(int nSlot, int nReading, int nFlag)
{
    // Readings for slots outside the engine's range are dropped.
    if (nSlot < 0 || nSlot >= CSuperBrowserEngine::kSlots)
        return;
    m_engine.Channel(nSlot).SetImdValue(nReading);
    m_engine.Channel(nSlot).SetImdBound(nFlag);
}

CBrowserGeometry CSuperView::Geometry() const
{
    CBrowserGeometry g;
    g.nPictureWidth = m_picture.Size().width();
    g.nPictureHeight = m_picture.Size().height();
    // The canvas's range is used only when high exceeds low; otherwise the display range comes
    // from the settings and the plot spans the whole picture height, 0 to height - 1.
    if (m_pCanvas && m_pCanvas->GetHigh() > m_pCanvas->GetLow()) {
        g.nCanvasMin = m_pCanvas->GetLow();
        g.nCanvasMax = m_pCanvas->GetHigh();
        g.nPlotTop = m_pCanvas->GetPlotStart();
        g.nPlotBottom = m_pCanvas->GetPlotEnd();
    } else {
        g.nCanvasMin = CurrentSettings().m_nDisplayMin;
        g.nCanvasMax = CurrentSettings().m_nDisplayMax;
        g.nPlotTop = 0;
        g.nPlotBottom = g.nPictureHeight - 1;
    }
    g.nFontHeight = m_picture.GetFontHeight();
    return g;
}

void CSuperView::DrawChannel(int nIndex, const RECT& box, bool bTransmit)
{
    const CPSK31Settings& s = CurrentSettings();
    const CSuperChannel& c = m_engine.Channel(nIndex);
    CSuperPicture::BoxContent content;
    content.nDspId = c.GetDspChannel();
    content.bAlarmHit = c.GetAlarmHit() != 0;
    content.bTransmit = bTransmit;
    // A box shows its label when its alarm was hit, when the settings ask for channel numbers, or
    // while the transmit panel is open.
    content.bLabel = content.bAlarmHit || s.m_bBrowserShowChNum || m_bTxPanel;
    content.bVector = s.m_bBrowserShVectorData != 0;
    content.bSignal = s.m_bBrowserShSignalLvl != 0;
    content.strText = c.GetDisplayText();
    CBrowserEnvironment& env = CBrowserEnvironment::Instance();
    // The environment is asked for the level and scope data only when the box shows them;
    // otherwise they stay at 0.
    if (content.bSignal)
        content.nLevel = env.GetSignalLevel(c.GetDspChannel());
    if (content.bVector)
        env.GetVectorData(content.vectors.data(), c.GetDspChannel());
    m_picture.DrawBox(box, content);
}

void CSuperView::DrawPlacement(const CBrowserPlacement& placement)
{
    for (const auto& tick : placement.ticks)
        m_picture.DrawTick(tick.y, tick.bSome);
    // A searching placement draws its ticks, then the searching screen; m_nFrame below 0 means no
    // animation runs, and the first search starts it on timer 104 every 25 ms.
    if (placement.bSearching) {
        if (m_nFrame < 0) {
            m_nFrame = 0;
            StartTimer(104, 25, false);
        }
        DrawSearchingFrame(false);
        return;
    }
    // Boxes are back, so the animation stops and m_nFrame returns to -1.
    if (m_nFrame >= 0) {
        m_nFrame = -1;
        StopTimer(104);
    }
    for (const auto& box : placement.boxes) {
        DrawChannel(box.nIndex, box.rect, box.bTransmit);
        // The connector is drawn after its box, running from the frequency's row to the box's
        // frame.
        m_picture.DrawConnector(box.yFrequency, box.rect);
    }
}

void CSuperView::DrawSearchingFrame(bool bCopy)
{
    const CPSK31Settings& s = CurrentSettings();
    // Answers the frame picture's rectangle in picture coordinates, empty when nothing is
    // animated.
    const QRect frame = m_picture.DrawSearching(m_nFrame, m_engine.IsInitialising(), s.m_bBrowserAnimate != 0,
                                                COLORREF(s.m_colBrowserBackground));
    // With bCopy false the caller blits the whole picture; with true only the frame's rectangle is
    // repainted, moved by the margin and scale width into area coordinates.
    if (bCopy && s.m_bBrowserAnimate && !frame.isEmpty())
        m_pArea->update(frame.translated(kLeftMargin + kScaleWidth, 0));
}

void CSuperView::UpdateChannels()
{
    // Nothing is laid out before CreateChannelBitmap has built a picture.
    if (!m_picture.Exists())
        return;
    m_engine.SetTxPanel(m_bTxPanel, m_nSelected);
    // The engine lays the boxes out with the panel state and the picture's geometry, and the whole
    // picture is drawn from its answer.
    DrawWhole(m_engine.Update(Geometry()));
}

void CSuperView::DrawWhole(const CBrowserPlacement& placement)
{
    // Every box is drawn anew here.
    m_nReceivedBoxes = 0;
    m_picture.Fill(COLORREF(CurrentSettings().m_colBrowserBackground));
    DrawPlacement(placement);
    // A searching placement is not kept, so the next second draws the whole picture again.
    if (placement.bSearching)
        m_drawnPlacement.reset();
    else
        m_drawnPlacement = placement;
}

void CSuperView::DrawSecond(const CBrowserPlacement& placement)
{
    // The whole picture is drawn when none is kept (new picture or new colours), while searching,
    // or when a tick or box moved.
    if (!m_drawnPlacement || placement.bSearching || !SamePlacement(*m_drawnPlacement, placement)) {
        DrawWhole(placement);
        BlitChannels();
        return;
    }
    // Nothing moved: the ticks and connectors stand as drawn, and only the
    // boxes change (their signal bar and scope each second). Each is drawn
    // with its connector, which ends on its frame, as in a whole picture.
    m_nReceivedBoxes = 0;
    for (const auto& box : placement.boxes) {
        DrawChannel(box.nIndex, box.rect, box.bTransmit);
        m_picture.DrawConnector(box.yFrequency, box.rect);
        // Each box is repainted alone, its rectangle moved right by the margin and scale width
        // into area coordinates.
        CFramePace::Instance().Update(m_pArea, QRect(box.rect.left + kLeftMargin + kScaleWidth, box.rect.top,
                                                     box.rect.right - box.rect.left, box.rect.bottom - box.rect.top));
    }
}

void CSuperView::BlitChannels()
{
    CFramePace::Instance().Update(m_pArea);
}

void CSuperView::RedrawChannel(int nIndex)
{
    const CSuperChannel& c = m_engine.Channel(nIndex);
    const RECT box = c.GetBox();
    // A box redrawn for its character counts as transmitting only while the panel is open and it
    // is the selected channel.
    DrawChannel(nIndex, box, m_bTxPanel && nIndex == m_nSelected);
    CFramePace::Instance().Update(
        m_pArea, QRect(box.left + kLeftMargin + kScaleWidth, box.top, box.right - box.left, box.bottom - box.top));
}

QSize CSuperView::PictureSize() const
{
    // The area's width less the margin and frequency scale, never below 0.
    return QSize(std::max(0, m_pArea->width() - kLeftMargin - kScaleWidth), m_pArea->height());
}

void CSuperView::CreateChannelBitmap()
{
    // The kept placement no longer matches an empty picture, so the next second draws the whole
    // one.
    m_drawnPlacement.reset();
    m_picture.Create(PictureSize().width(), PictureSize().height());
    // The area shows the new picture right of the margin and scale.
    m_pArea->SetPicture(&m_picture.Image(), kLeftMargin + kScaleWidth);
    update();
}

// ---------------------------------------------------------------- options

void CSuperView::ApplyColours()
{
    const CPSK31Settings& s = CurrentSettings();
    m_pSquelch->SetBackgroundColour(COLORREF(s.m_colSigBackground));
    m_pSquelch->SetActiveColour(COLORREF(s.m_colSigActive));
    m_pSquelch->SetGripperColour(COLORREF(s.m_colSigGripper));
    m_pSquelch->SetSquelchedColour(COLORREF(s.m_colSigSquelch));
    m_picture.ApplyColours(s);
    // The boxes kept were drawn in the old colours, so the next second draws the whole picture.
    m_drawnPlacement.reset();
}

void CSuperView::ApplyOptions(bool bForce)
{
    const CPSK31Settings& s = CurrentSettings();
    const CPSK31Settings& p = PreviousSettings();
    // A new display range clears the engine's boxes.
    if (s.m_nDisplayMin != p.m_nDisplayMin || s.m_nDisplayMax != p.m_nDisplayMax)
        m_engine.ClearAllBoxes();
    ApplyColours();
    m_pArea->SetBackground(COLORREF(s.m_colBrowserBackground));
    if (m_pCanvas)
        SendRegisteredMessage(m_pCanvas, RegisteredMessage::nMsgOptions, 0, 0);
    ApplyTextFormats(bForce);
}

QString CSuperView::TitleText() const
{
    const COXBitmapButton* alarms = m_buttons.value(IDC_ALARMS);
    // For 20 channels with alarms on: "Super Browser, 20 Channels, Alarms On".
    return QString::asprintf("%s, %d Channels, Alarms %s", "Super Browser", m_engine.GetChannelCount(),
                             alarms && alarms->IsToggledOn() ? "On" : "Off");
}

void CSuperView::UpdateTitle()
{
    const QString title = TitleText();
    setWindowTitle(title);
    if (CSuperFrame* frame = GetFrame()) {
        CMainFrame* main = GetMainFrame();
        // With the main window's caption the frame's title goes through it; otherwise the frame
        // takes it directly.
        if (main && main->GetCaption())
            main->GetCaption()->SetChildTitle(frame, title);
        else
            frame->setWindowTitle(title);
    }
}

// ---------------------------------------------------------------- AFC

void CSuperView::ApplyAfc()
{
    // The browser's own channels follow its limit; the channel windows keep theirs.
    for (int id = CSuperBrowserEngine::kFirstDspId; id < CSuperBrowserEngine::kFirstDspId + CSuperBrowserEngine::kSlots;
         ++id)
        CBrowserEnvironment::Instance().SetAfcLimit(m_nAfc, id);
}

void CSuperView::SetAfc(int nLimit)
{
    // The limit is kept so nMsgGetAFC can answer it.
    m_nAfc = nLimit;
    ApplyAfc();
}

// ---------------------------------------------------------------- timers

void CSuperView::OnTimer101()
{
    // The frame's status bar shows only with the transmit panel.
    if (CSuperFrame* frame = GetFrame())
        frame->ShowStatusBar(m_bTxPanel);
    update();
    const QPoint origin = AreaOrigin();
    if (m_pCanvas) {
        // The frequency canvas sits in the area's left margin, kScaleWidth wide and never less
        // than kLeastAreaHeight high.
        m_pCanvas->setGeometry(origin.x() + kLeftMargin, origin.y(), kScaleWidth,
                               std::max(kLeastAreaHeight, m_pArea->height()));
        m_pCanvas->raise();
    }
    // The boxes laid out for the old size are cleared, so the engine places them anew for the new
    // picture.
    if (m_picture.Exists())
        m_engine.ClearAllBoxes();
    CreateChannelBitmap();
    // The boxes laid out again at once: an empty picture until the next
    // second's update would follow every resize and every return to the front.
    if (m_engine.IsRunning())
        UpdateChannels();
}

void CSuperView::OnTimer(int nId)
{
    switch (nId) {
    // Each second the engine is ticked while it runs; without a picture it still ticks but nothing
    // is drawn.
    case 100: {
        if (!m_engine.IsRunning())
            return;
        const CMainFrame* frame = GetMainFrame();
        m_engine.SetTxPanel(m_bTxPanel, m_nSelected);
        if (!m_picture.Exists()) {
            m_engine.Tick(Geometry(), frame && frame->IsTransmitting());
            return;
        }
        DrawSecond(m_engine.Tick(Geometry(), frame && frame->IsTransmitting()));
        break;
    }
    case 101:
        OnTimer101();
        break;
    case 102:
        m_engine.SetInitialising(false);
        break;
    case 103:
        UpdatePanelButtons();
        break;
    case 104:
        if (m_nFrame < 0)
            return;
        // The frame wraps after kFrames: frame 11 is followed by 0, so a cycle of 12 frames takes
        // 300 ms at 25 ms each.
        m_nFrame = (m_nFrame + 1) % CSuperPicture::kFrames;
        DrawSearchingFrame(true);
        break;
    case 105:
        StoreTagValues();
        break;
    default:
        break;
    }
}

void CSuperView::resizeEvent(QResizeEvent* event)
{
    // The controls are laid out for the new size first, with the panel or with the area stretched
    // into its place.
    CResizableFormView::resizeEvent(event);
    RepositionControls(false);
    if (m_bTxPanel)
        LayoutLowerPanel(false);
    else
        StretchArea();
    if (m_bInitialised) {
        FitPicture();
        // Restarted on each resize, so a run of resizes rebuilds the picture once, 50 ms after the
        // last.
        StartTimer(101, 50, true);
    }
}

void CSuperView::showEvent(QShowEvent* event)
{
    CResizableFormView::showEvent(event);
    // Its frame maximised, the view took its new size while hidden.
    if (m_bInitialised)
        FitPicture();
    // The panel's buttons follow the program only while they show.
    if (m_bInitialised)
        UpdatePanelButtons();
    // Every 250 ms while the view shows; hideEvent stops it.
    StartTimer(103, 250, false);
}

void CSuperView::hideEvent(QHideEvent* event)
{
    CResizableFormView::hideEvent(event);
    StopTimer(103);
}

void CSuperView::FitPicture()
{
    // A new size (back in front maximised, say) is painted as it is now from
    // the first paint, not with the picture of the old size. Only once shown:
    // the frequency scale takes its own new size only then, and the boxes
    // stand by its rows.
    if (isVisible() && m_picture.Exists() && m_picture.Size() != PictureSize())
        OnTimer101();
}

// ---------------------------------------------------------------- messages

bool CSuperView::event(QEvent* event)
{
    // Only event types in this range are checked for registered messages; every other event goes
    // straight to the base class.
    if (uint32_t(event->type()) >= 0xC000 && uint32_t(event->type()) <= 0xFFFF) {
        if (auto* e = dynamic_cast<CRegisteredEvent*>(event)) {
            intptr_t result = 0;
            // A message HandleRegistered does not know falls through to the base class.
            if (HandleRegistered(e->message(), e->wParam(), e->lParam(), result)) {
                e->SetResult(result);
                return true;
            }
        }
    }
    return CResizableFormView::event(event);
}

bool CSuperView::HandleRegistered(uint32_t nMsg, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    using namespace RegisteredMessage;
    // Every handled message answers 0 unless it sets a value.
    result = 0;
    if (nMsg == nMsgOptions) {
        ApplyOptions(lParam != 0);
    } else if (nMsg == nMsgSquelch) {
        SetSquelchThreshold(int(lParam));
    } else if (nMsg == nMsgSetAFC) {
        m_nCustomAfc = int(lParam);
        SetAfc(int(lParam));
    } else if (nMsg == nMsgGetAFC) {
        // nMsgGetAFC answers through the pointers carried in wParam and lParam, each written only
        // when not null.
        if (auto* valid = reinterpret_cast<int*>(wParam))
            *valid = 1;
        if (auto* value = reinterpret_cast<int*>(lParam))
            *value = m_nAfc;
    } else if (nMsg == nMsgFrequency) {
        RetuneSelected(int(lParam));
    } else if (nMsg == nMsgCharRdy) {
        // A ready character is accepted with no action.
        result = 0;
    } else if (nMsg == nMsgMacro) {
        OnMacro(int(wParam), reinterpret_cast<CMacro*>(lParam));
    } else if (nMsg == nMsgSelectMacro) {
        // lParam is a row of the macros list; a row outside the list sends nothing.
        const int item = int(lParam);
        if (item >= 0 && item < m_pMacros->GetItemCount())
            OnMacro(MacroSend, Macros().GetAt(int(m_pMacros->GetItemData(item))));
    } else if (nMsg == nMsgReloadMacros) {
        FillMacroList();
    } else if (nMsg == nMsgReloadTags) {
        FillTagList();
    } else if (nMsg == nMsgNewValue) {
        // Restarted by each new value, so a burst of edits stores the tags once, 250 ms after the
        // last.
        StartTimer(105, 250, true);
    } else {
        return false;
    }
    return true;
}
