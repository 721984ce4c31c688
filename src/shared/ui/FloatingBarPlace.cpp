#include "shared/ui/FloatingBarPlace.h"

#include "shared/Registry.h"
#include "platform/WindowFrame.h"
#include "shared/ui/FitInside.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>

namespace {
// The same property as a window of the window area keeps its place in.
constexpr const char* kPlace = "normalPlace";
// Where the program itself last put the bar: the window manager's answer to
// that move comes later, and is no place the operator chose.
constexpr const char* kFittedTo = "fittedTo";
constexpr const char* kFitting = "fitting";

// Where a bar left floating was left, as the windows keep theirs.
QString StoredName(const QWidget* pBar)
{
    return pBar->objectName() + QStringLiteral(" Floating Place");
}

constexpr const char* kBar = "floatingBar";
// Whether the bar's last move was told by the window system, not asked by
// the program (which the window manager may not have carried out yet).
constexpr const char* kToldMove = "toldMove";

// Qt can hold a floating bar at a place it is not: a configure from the
// drag, read only once the window manager had put the bar in a frame not
// yet placed, has it at 0,0; the frame's move to where the bar was dropped
// is not told to the bar. Stored, that place would bring the bar back at
// 0,0. Once the bar shows, the frame is placed: its place is asked of the
// X server, and Qt is told when it differs.
void TakeTruePlace(QWidget* bar)
{
    if (!bar || !bar->isWindow() || !bar->isVisible() || !bar->windowHandle() || !bar->windowHandle()->isExposed() ||
        !bar->property(kToldMove).toBool())
        return;
    const std::optional<QPoint> at = platform::placeOnScreen(bar->windowHandle());
    if (at && *at != bar->geometry().topLeft())
        bar->move(*at);
}

class MoveFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched))
                TakeTruePlace(qvariant_cast<QWidget*>(window->property(kBar)));
            return false;
        }
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            // Its window comes with floating, and again with each change of
            // its flags.
            auto* bar = qobject_cast<QWidget*>(watched);
            if (bar && bar->isWindow() && bar->windowHandle()) {
                bar->windowHandle()->setProperty(kBar, QVariant::fromValue(bar));
                bar->windowHandle()->removeEventFilter(this);
                bar->windowHandle()->installEventFilter(this);
            }
            return false;
        }
        if (event->type() != QEvent::Move)
            return false;
        auto* bar = qobject_cast<QWidget*>(watched);
        if (bar)
            bar->setProperty(kToldMove, event->spontaneous());
        if (!bar || !bar->isWindow() || !bar->isVisible() || bar->property(kFitting).toBool())
            return false;
        const QPoint at = bar->geometry().topLeft();
        const QVariant fitted = bar->property(kFittedTo);
        if (fitted.isValid() && fitted.toPoint() == at)
            return false;
        bar->setProperty(kPlace, at);
        bar->setProperty(kFittedTo, QVariant());
        return false;
    }
};

} // namespace

namespace FloatingBarPlace {

void Follow(QWidget* pBar)
{
    if (!pBar)
        return;
    static auto* follower = new MoveFollower(QCoreApplication::instance());
    // Where restoring put it is the program's place, not the operator's:
    // the window manager's echo of it when it maps is none either.
    if (!pBar->property(kFittedTo).isValid())
        pBar->setProperty(kFittedTo, pBar->geometry().topLeft());
    pBar->removeEventFilter(follower);
    pBar->installEventFilter(follower);
}

void SetLeftAt(QWidget* pBar, const QPoint& place)
{
    if (pBar)
        pBar->setProperty(kPlace, place);
}

void BringInside(QWidget* pBar, const QRect& area)
{
    if (!pBar)
        return;
    // The place is the client area's: the frame is not known before the
    // window manager has framed the bar, and may come after the move.
    const QRect client = pBar->geometry();
    const QMargins frame(client.left() - pBar->frameGeometry().left(), client.top() - pBar->frameGeometry().top(),
                         pBar->frameGeometry().right() - client.right(),
                         pBar->frameGeometry().bottom() - client.bottom());
    const QVariant place = pBar->property(kPlace);
    if (!place.isValid())
        pBar->setProperty(kPlace, client.topLeft());
    const QRect wanted = QRect(place.isValid() ? place.toPoint() : client.topLeft(), client.size()).marginsAdded(frame);
    const QPoint fitted = FitInside(wanted, area, wanted.size()).marginsRemoved(frame).topLeft();
    pBar->setProperty(kFittedTo, fitted);
    if (fitted != client.topLeft()) {
        pBar->setProperty(kFitting, true);
        pBar->setGeometry(QRect(fitted, client.size()));
        pBar->setProperty(kFitting, false);
    }
    Follow(pBar);
}

QPoint LeftAt(const QWidget* pBar)
{
    if (!pBar)
        return {};
    const QVariant place = pBar->property(kPlace);
    return place.isValid() ? place.toPoint() : pBar->geometry().topLeft();
}

void BringOnScreen(QWidget* pBar, const QWidget* pFallback)
{
    // One hidden now is where it shows later.
    if (!pBar || !pBar->isWindow())
        return;
    QScreen* screen = QGuiApplication::screenAt(QRect(LeftAt(pBar), pBar->frameGeometry().size()).center());
    if (!screen && pFallback)
        screen = pFallback->screen();
    if (screen)
        BringInside(pBar, screen->availableGeometry());
}

void Restore(const QList<QWidget*>& bars, const CRegistry& registry)
{
    for (QWidget* bar : bars) {
        if (!bar)
            continue;
        QList<uint32_t> place;
        registry.GetIntArray(StoredName(bar), place);
        if (place.size() == 2 && bar->isWindow())
            SetLeftAt(bar, QPoint(int(place[0]), int(place[1])));
        Follow(bar);
    }
}

void Store(const QList<QWidget*>& bars, const CRegistry& registry)
{
    for (const QWidget* bar : bars) {
        if (!bar)
            continue;
        const QPoint place = LeftAt(bar);
        registry.WriteIntArray(StoredName(bar), bar->isWindow()
                                                    ? QList<uint32_t>{uint32_t(place.x()), uint32_t(place.y())}
                                                    : QList<uint32_t>{});
    }
}

} // namespace FloatingBarPlace
