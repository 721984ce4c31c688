#pragma once
// Puts a top-level window at an outer rectangle (frame included) or centred
// on its owner, once, before it shows: the window manager's frame is asked
// of it beforehand, so the window lands where it is meant to and does not
// move after it shows, where the operator may already point at it. Placed
// so, Qt keeps the place of the window when it is hidden and shown again
// (a window never placed is centred anew by Qt each time it shows).
#include "shared/WinTypes.h"

#include <QBasicTimer>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

class CWindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit CWindowPlacement(QWidget* pWindow);

    // The outer rectangle: the client area with the frame around it.
    RECT WindowRect() const;
    // What the window manager puts around the client area: the window's own
    // frame once it shows framed, until then the frame as far as known
    // (KnowFrame).
    QMargins FrameMargins() const;
    bool HasKnownFrame() const;
    // The frame asked of the window manager, or, where it does not answer,
    // the owner window's frame as a guess. Asked once, of a window made.
    void KnowFrame();
    // Puts the outer rectangle at rect (keeping the client size unless
    // bSize) by placing the client area inside the frame. A window placed
    // before it is made is placed again as it first shows, its frame then
    // asked. A rectangle placed with a guessed frame (bExact) is placed
    // again once the window shows with its own frame, and frameCorrected
    // tells so.
    void PlaceWindow(const RECT& rect, bool bSize, bool bExact);
    // Centred on the owner window (on the screen when the owner is hidden or
    // there is none), frame included, at the window's size (made smaller
    // only where the screen is smaller and bResizable).
    void CentreOnOwner(bool bResizable);

    // The available area of every screen.
    static QList<QRect> AvailableAreas();

signals:
    void frameCorrected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CheckFrame();

    QWidget* m_pWindow;
    QMargins m_frame;  // see FrameMargins
    bool m_bFrameAsked = false;
    bool m_bFrameKnown = false;  // m_frame is the window manager's, not a guess
    // The frame is looked for while the window shows (a window placed while
    // hidden starts looking when it shows).
    QBasicTimer m_frameCheck;
    int m_nFrameChecks = 0;
    bool m_bCheckPending = false;
    RECT m_placedRect{0, 0, 0, 0};
    bool m_bPlacedSize = false;
    bool m_bPlacedExact = false;
    bool m_bPlaceAtShow = false;
};
