#include "shared/ui/ScrollToFit.h"

#include "shared/ui/FitInside.h"

#include <QBasicTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QSizeGrip>
#include <QStyle>
#include <QVBoxLayout>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>

namespace {
const QString kScrollName = QStringLiteral("screenFit");

// The frame the window manager really gives is known only once the window
// shows; a window placed with a guess is brought inside the room then.
class KeepInRoom : public QObject {
public:
    KeepInRoom(QWidget* pWindow, const QRect& room) : QObject(pWindow), m_pWindow(pWindow), m_room(room)
    {
        pWindow->installEventFilter(this);
        if (pWindow->isVisible())
            m_timer.start(50, this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            m_nTicks = 0;
            m_timer.start(50, this);
        }
        return false;
    }
    void timerEvent(QTimerEvent*) override
    {
        const QRect outer = m_pWindow->frameGeometry();
        const bool framed = outer != m_pWindow->geometry();
        if (framed || ++m_nTicks > 40)
            m_timer.stop();
        if (!framed || m_room.contains(outer))
            return;
        m_pWindow->move(FitInside(outer, m_room).topLeft());
    }

private:
    QWidget* m_pWindow;
    QRect m_room;
    QBasicTimer m_timer;
    int m_nTicks = 0;
};

QRect RoomOf(const QWidget* pWindow)
{
    const QWidget* owner = pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr;
    const QScreen* screen = owner && owner->isVisible() ? owner->screen() : pWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

QMargins AtLeastAFrame(const QMargins& frame)
{
    const QMargins least(6, 30, 6, 6);
    return QMargins(std::max(least.left(), frame.left()), std::max(least.top(), frame.top()),
                    std::max(least.right(), frame.right()), std::max(least.bottom(), frame.bottom()));
}

QMargins OwnerFrame(const QWidget* pWindow)
{
    const QWidget* owner = pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return AtLeastAFrame({});
    const QRect outer = owner->frameGeometry();
    const QRect inner = owner->geometry();
    return AtLeastAFrame(QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                                  outer.bottom() - inner.bottom()));
}

bool ScrollToFit(QWidget* pWindow, const QMargins& frame)
{
    if (!pWindow || pWindow->findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly))
        return false;
    const QRect area = RoomOf(pWindow);
    if (!area.isValid())
        return false;
    const QSize full = pWindow->size();
    const QSize room = area.size().shrunkBy(frame);
    if (full.width() <= room.width() && full.height() <= room.height())
        return false;

    // Moving the widgets takes the keyboard from the one that had it.
    QWidget* focused = pWindow->focusWidget();
    auto* scroll = new QScrollArea(pWindow);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only a frame around the window's own controls: no stop of Tab, and
    // never the keyboard's place (where the arrows would scroll it instead
    // of acting on a control, with no mark to show it).
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    // Steals the layout from the window, with the widgets it lays out.
    if (QLayout* layout = pWindow->layout())
        content->setLayout(layout);
    const QList<QWidget*> children = pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child == scroll || child->isWindow() || qobject_cast<QSizeGrip*>(child))
            continue;
        const QPoint at = child->pos();
        const bool hidden = child->isHidden();
        child->setParent(content);
        child->move(at);
        child->setVisible(!hidden);
    }
    content->setMinimumSize(full);
    content->resize(full);
    scroll->setWidget(content);
    // The focus moved by Tab into a part scrolled away is brought into sight
    // by the scroll area itself.
    auto* layout = new QVBoxLayout(pWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    if (focused && focused != pWindow)
        focused->setFocus(Qt::OtherFocusReason);

    // A scroll bar along one edge takes room from the other way: the window
    // grows by it while the screen has room, or that way would need a
    // scroll bar too, hiding what lies along the edge (a sheet's OK).
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize most = full;
    if (full.width() > room.width())
        most.rheight() += bar;
    if (full.height() > room.height())
        most.rwidth() += bar;
    pWindow->setMinimumSize(full.boundedTo(QSize(200, 150)));
    pWindow->setMaximumSize(most);
    const QSize size = most.boundedTo(room);
    pWindow->resize(size);
    const QRect outer = FitInside(QRect(pWindow->pos(), size.grownBy(frame)), area);
    pWindow->move(outer.topLeft());
    new KeepInRoom(pWindow, area);
    return true;
}
