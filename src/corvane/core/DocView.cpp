#include "corvane/core/DocView.h"

#include "shared/MenuAccelerators.h"

#include <QChildEvent>
#include <QMdiArea>
#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QShowEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <utility>

namespace {
QPointer<CMDIFrameWnd> g_mainFrame;

// The part of a frame's title bar at a point, as its style draws the bar.
QStyle::SubControl TitleBarPart(const QMdiSubWindow* pFrame, const QPoint& at)
{
    QStyleOptionTitleBar option;
    option.initFrom(pFrame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = pFrame->windowFlags();
    option.titleBarState = uint(pFrame->windowState());
    option.rect = QRect(0, 0, pFrame->width(),
                        pFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, pFrame));
    return pFrame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, at, pFrame);
}
} // namespace

// ---------------------------------------------------------------- view

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// ---------------------------------------------------------------- document

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || m_views.contains(pView))
        return;
    m_views.append(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.removeAll(pView);
    // A document without views has nothing left to show.
    if (m_views.isEmpty() && !m_bClosing)
        deleteLater();
}

void CDocument::OnCloseDocument()
{
    m_bClosing = true;
    const QList<CView*> views = m_views;
    for (CView* view : views) {
        QWidget* frame = view->parentWidget();
        while (frame && !qobject_cast<QMdiSubWindow*>(frame))
            frame = frame->parentWidget();
        if (frame)
            delete frame;
        else
            delete view;
    }
    m_views.clear();
    delete this;
}

// ---------------------------------------------------------------- child frame

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The system menu's Close claims Ctrl+W besides Ctrl+F4; the program's
    // keys (Ctrl+W is CW Settings) are the main window's alone.
    GetMenuAccelerators().ReleaseKeys(this);
}

CMDIChildWnd::~CMDIChildWnd() = default;

QSize CMDIChildWnd::NormalSize() const
{
    const QMdiArea* area = mdiArea();
    const QSize room = area ? area->viewport()->size() : QSize(800, 600);
    return {room.width(), std::max(200, room.height() / 2)};
}

void CMDIChildWnd::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    if (m_bShown)
        return;
    m_bShown = true;
    if (!m_bStartMinimised)
        return;
    // Minimised only once it is in the area: a state set before leaves an
    // icon of no size (on which the area's row of icons then builds) and
    // nothing sensible to restore to.
    QMdiArea* area = mdiArea();
    QMdiSubWindow* previous = nullptr;
    if (area) {
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (w != this && w->isVisible())
                previous = w;
    }
    setGeometry(QRect(QPoint(0, 0), NormalSize()));
    showMinimized();
    if (previous)
        area->setActiveSubWindow(previous);
    // Its title shows over a maximised panel.
    raise();
    if (area)
        area->viewport()->update();
}

void CMDIChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_bShown)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    QMdiArea* area = mdiArea();
    if (!area || !(change->oldState() & Qt::WindowMinimized) || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // The area may have changed since the frame went minimised (bars
    // docked, the main window sized): no part of it is left outside.
    const QRect room(QPoint(0, 0), area->viewport()->size());
    QRect r = geometry();
    if (m_bStartMinimised && !m_bRestored)
        r = QRect(QPoint(0, 0), NormalSize());
    m_bRestored = true;
    r.setSize(r.size().boundedTo(room.size()));
    r.moveLeft(std::clamp(r.left(), 0, room.width() - r.width()));
    r.moveTop(std::clamp(r.top(), 0, room.height() - r.height()));
    if (r != geometry())
        setGeometry(r);
}

void CMDIChildWnd::SeePointer(const QMouseEvent* event)
{
    // Twice: a move ends a move of the frame it thinks is under way, and
    // only one that starts with none looks at the part under the pointer.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent move(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                         Qt::NoButton, Qt::NoButton, event->modifiers());
        QMdiSubWindow::mouseMoveEvent(&move);
    }
}

void CMDIChildWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SeePointer(event);
    QMdiSubWindow::mousePressEvent(event);
}

void CMDIChildWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    switch (event->button() == Qt::LeftButton ? TitleBarPart(this, event->position().toPoint()) : QStyle::SC_None) {
    case QStyle::SC_TitleBarMinButton:
    case QStyle::SC_TitleBarMaxButton:
    case QStyle::SC_TitleBarNormalButton:
    case QStyle::SC_TitleBarCloseButton:
    case QStyle::SC_TitleBarShadeButton:
    case QStyle::SC_TitleBarUnshadeButton:
    case QStyle::SC_TitleBarContextHelpButton:
        mousePressEvent(event);
        return;
    default:
        QMdiSubWindow::mouseDoubleClickEvent(event);
    }
}

bool CMDIChildWnd::OnCreateClient(CView* pView)
{
    m_pView = pView;
    setWidget(pView);
    return true;
}

// ---------------------------------------------------------------- icons

CMdiIconWatcher::CMdiIconWatcher(QMdiArea* pArea, std::function<void()> changed, QObject* pParent)
    : QObject(pParent), m_pViewport(pArea ? pArea->viewport() : nullptr), m_changed(std::move(changed))
{
    if (!pArea)
        return;
    pArea->viewport()->installEventFilter(this);
    for (QMdiSubWindow* w : pArea->subWindowList())
        Watch(w);
}

void CMdiIconWatcher::Watch(QObject* pChild)
{
    if (qobject_cast<QMdiSubWindow*>(pChild))
        pChild->installEventFilter(this);
}

int CMdiIconWatcher::IconBand(const QMdiArea* pArea, const QRect& rect, const QMdiSubWindow* pExcept)
{
    int band = 0;
    if (!pArea)
        return band;
    for (const QMdiSubWindow* w : pArea->subWindowList()) {
        if (w == pExcept || !w->isVisible() || !w->isMinimized() || !w->geometry().intersects(rect))
            continue;
        band = std::max(band, rect.bottom() - w->geometry().top() + 1);
    }
    return band;
}

void CMdiIconWatcher::RaiseIcons(QMdiArea* pArea)
{
    // Raising an icon tells the watchers it was raised.
    static bool raising = false;
    if (!pArea || raising)
        return;
    QList<QMdiSubWindow*> icons;
    bool covered = false;
    // The viewport's children lie bottom first.
    for (QObject* child : pArea->viewport()->children()) {
        auto* w = qobject_cast<QMdiSubWindow*>(child);
        if (!w || !w->isVisible())
            continue;
        if (w->isMinimized())
            icons << w;
        else if (!icons.isEmpty())
            covered = true;
    }
    if (!covered)
        return;
    raising = true;
    for (QMdiSubWindow* icon : std::as_const(icons))
        icon->raise();
    raising = false;
}

bool CMdiIconWatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (m_pViewport && watched == m_pViewport) {
            if (event->type() == QEvent::ChildAdded)
                Watch(static_cast<QChildEvent*>(event)->child());
            m_changed();
        }
        break;
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (qobject_cast<QMdiSubWindow*>(watched))
            m_changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- template

CMultiDocTemplate::CMultiDocTemplate(unsigned nIDResource, const Classes& classes)
    : m_nIDResource(nIDResource), m_classes(classes)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    for (CDocument* document : m_documents)
        document->m_pTemplate = nullptr;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(bool bMakeVisible)
{
    CMDIFrameWnd* main = CMDIFrameWnd::GetMainFrameWnd();
    if (!CanCreate() || !main)
        return nullptr;
    CDocument* document = m_classes.document();
    if (!document)
        return nullptr;
    document->m_pTemplate = this;
    m_documents.append(document);
    CMDIChildWnd* frame = m_classes.frame();
    CView* view = frame ? m_classes.view() : nullptr;
    if (!frame || !view) {
        delete view;
        delete frame;
        delete document;
        return nullptr;
    }
    document->AddView(view);
    if (!frame->OnCreateClient(view) || !document->OnNewDocument()) {
        document->m_bClosing = true;
        delete frame;
        delete document;
        return nullptr;
    }
    main->GetMdiClient()->addSubWindow(frame);
    view->OnInitialUpdate();
    if (bMakeVisible)
        frame->show();
    return document;
}

void CMultiDocTemplate::CloseAllDocuments(bool)
{
    const QList<CDocument*> documents = m_documents;
    for (CDocument* document : documents)
        document->OnCloseDocument();
}

// ---------------------------------------------------------------- main frame

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent) : QMainWindow(parent), m_pMdiArea(new QMdiArea(this))
{
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A child brought forward keeps its own state: the maximised front panel
    // stays maximised while another window shows over it, instead of
    // shrinking to whatever size it had before it was maximised.
    m_pMdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // The area raises the frame it activates over all others, the icons of
    // minimised frames too: one under a maximised front panel would be gone
    // until its View command.
    m_pIconWatcher = new CMdiIconWatcher(m_pMdiArea, [area = m_pMdiArea] { CMdiIconWatcher::RaiseIcons(area); }, this);
    setCentralWidget(m_pMdiArea);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Before the area goes: its child frames, going after its own
    // destructor has run, would have the icons raised in what is left of it.
    delete m_pIconWatcher;
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

CMDIFrameWnd* CMDIFrameWnd::GetMainFrameWnd()
{
    return g_mainFrame.data();
}

void CMDIFrameWnd::MakeMainFrame()
{
    g_mainFrame = this;
}
