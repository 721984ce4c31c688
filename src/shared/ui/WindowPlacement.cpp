#include "shared/ui/WindowPlacement.h"

#include "platform/WindowFrame.h"
#include "shared/ui/DialogGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

QMargins MarginsOf(const QWidget* w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// How long the window manager may take to tell the frame before a window
// first shows. It answers at once as a rule; a busy one answers late, but
// before it puts the window on the screen (it takes the question before the
// window's mapping), so waiting for it shows nothing later: the wait ends
// with the answer, and only a window manager that has stopped answering
// takes all of it. Without the answer a centred window is off-centre by half
// its frame for good (by the whole title bar's half under a maximised
// owner, which lends no frame to guess by), and a machine loaded several
// times over its cores has been seen to answer more than a second late.
// The program is held meanwhile, so not much longer than that.
constexpr int kFrameAskMs = 3000;
// Where it does not, how often and how long a window just shown is looked
// at for its frame.
constexpr int kFrameCheckMs = 25;
constexpr int kFrameChecks = 80;
// No window manager draws a wider edge or a taller title bar than this.
constexpr int kMostFrame = 100;

} // namespace

CWindowPlacement::CWindowPlacement(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow)
{
    m_pWindow->installEventFilter(this);
}

QList<QRect> CWindowPlacement::AvailableAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

bool CWindowPlacement::HasKnownFrame() const
{
    if (!m_pWindow->isVisible() || m_pWindow->frameGeometry() == m_pWindow->geometry())
        return false;
    // While the window manager is still building the frame, the window
    // system can report one of no size around the client area.
    const QMargins m = MarginsOf(m_pWindow);
    const auto plausible = [](int side) { return side >= 0 && side <= kMostFrame; };
    return plausible(m.left()) && plausible(m.top()) && plausible(m.right()) && plausible(m.bottom());
}

QMargins CWindowPlacement::FrameMargins() const { return HasKnownFrame() ? MarginsOf(m_pWindow) : m_frame; }

void CWindowPlacement::KnowFrame()
{
    if (m_bFrameAsked || !m_pWindow->testAttribute(Qt::WA_WState_Created))
        return;
    m_bFrameAsked = true;
    if (const std::optional<QMargins> frame = platform::frameBeforeShowing(m_pWindow->windowHandle(), kFrameAskMs)) {
        m_frame = *frame;
        m_bFrameKnown = true;
        return;
    }
    // A window system that frames windows itself knows it already.
    if (const QWindow* window = m_pWindow->windowHandle(); window && !window->frameMargins().isNull()) {
        m_frame = window->frameMargins();
        m_bFrameKnown = true;
        return;
    }
    // Windows are framed like their owner, unless that is maximised (no
    // edges) or not framed yet.
    const QWidget* owner = m_pWindow->parentWidget() ? m_pWindow->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && !owner->isMaximized() && owner->frameGeometry() != owner->geometry())
        m_frame = MarginsOf(owner);
}

RECT CWindowPlacement::WindowRect() const
{
    const QRect r = m_pWindow->geometry().marginsAdded(FrameMargins());
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWindowPlacement::PlaceWindow(const RECT& rect, bool bSize, bool bExact)
{
    // A window not made yet has no frame to ask about: it is put there as
    // far as known now, and placed again as it first shows.
    m_bPlaceAtShow = !m_pWindow->testAttribute(Qt::WA_WState_Created);
    if (!m_bPlaceAtShow)
        KnowFrame();
    const QMargins m = m_frame;
    QRect client(QPoint(rect.left + m.left(), rect.top + m.top()), m_pWindow->size());
    if (bSize)
        client.setSize(QSize(rect.right - rect.left - m.left() - m.right(), rect.bottom - rect.top - m.top() - m.bottom()));
    // The client rectangle, not a position of the frame: a frame position
    // given before the window manager has framed the window leaves the
    // program with a client area other than the one on the screen.
    m_pWindow->setGeometry(client);
    m_pWindow->raise();
    m_placedRect = rect;
    m_bPlacedSize = bSize;
    m_bPlacedExact = bExact;
    m_bCheckPending = !m_bPlaceAtShow && bExact && !m_bFrameKnown && !HasKnownFrame();
    m_nFrameChecks = 0;
    if (m_bCheckPending && m_pWindow->isVisible())
        m_frameCheck.start(kFrameCheckMs, this);
}

void CWindowPlacement::CentreOnOwner(bool bResizable)
{
    KnowFrame();
    const QWidget* owner = m_pWindow->parentWidget() ? m_pWindow->parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = (owner ? owner->screen() : QGuiApplication::primaryScreen()))
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect r(QPoint(0, 0), m_pWindow->size().grownBy(FrameMargins()));
    r.moveCenter(area.center());
    const RECT fitted = DialogGeometry::FitOnScreens(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                                                     AvailableAreas(), bResizable);
    const bool shrunk = fitted.right - fitted.left != r.width() || fitted.bottom - fitted.top != r.height();
    // Centred: a frame other than the one assumed moves nothing after it
    // shows, where the operator may already point at it.
    PlaceWindow(fitted, shrunk, false);
}

void CWindowPlacement::CheckFrame()
{
    if (!HasKnownFrame()) {
        if (!m_pWindow->isVisible()) {
            m_frameCheck.stop();
        } else if (++m_nFrameChecks >= kFrameChecks) {
            m_frameCheck.stop();
            m_bCheckPending = false;
        }
        return;
    }
    m_frameCheck.stop();
    m_bCheckPending = false;
    const QMargins frame = MarginsOf(m_pWindow);
    const bool moved = frame != m_frame;
    m_frame = frame;
    m_bFrameKnown = true;
    if (moved && !m_pWindow->isMaximized() && !m_pWindow->isMinimized()) {
        PlaceWindow(m_placedRect, m_bPlacedSize, false);
        emit frameCorrected();
    }
}

bool CWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, not yet on the screen.
    if (watched == m_pWindow && event->type() == QEvent::Show) {
        if (m_bPlaceAtShow)
            PlaceWindow(m_placedRect, m_bPlacedSize, m_bPlacedExact);
        else if (m_bCheckPending && !m_frameCheck.isActive())
            m_frameCheck.start(kFrameCheckMs, this);
    }
    return QObject::eventFilter(watched, event);
}

void CWindowPlacement::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_frameCheck.timerId()) {
        CheckFrame();
        return;
    }
    QObject::timerEvent(event);
}
