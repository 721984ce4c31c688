#pragma once
// Keeps the windows of an MDI window area inside it as the area shrinks (a
// status message of several lines makes the status bar taller, a smaller
// main window): a window restored to its normal size is moved, and cut down
// where it must be, so that no part of it lies beyond the area's edge, where
// the area would scroll and take the window's bottom rows out of sight. A
// window that names the place it was left at goes back there as the area
// grows again: every window's place is kept as it is moved and resized.
// Maximised and minimised windows follow the area by themselves; a window
// shown, or brought back to normal size from maximised or minimised, is
// put at its place, fitted into the area.
#include <QObject>
#include <Qt>

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QRect;
class QWidget;

class CMdiAreaFitter : public QObject {
public:
    // Lives as long as the area (a child of it).
    explicit CMdiAreaFitter(QMdiArea* pArea);

    // Every shown window of normal size, inside the area now.
    void FitAll();
    // One window inside the area: from the place it asks for (its property
    // "normalPlace", where the operator left it) when it has one, else from
    // where it is, so that it grows back there once the area has the room.
    static void Fit(QMdiSubWindow* pWindow, const QRect& area);
    // Where the window was put, by the operator or the program, while of
    // normal size and not moved by Fit: its property "normalPlace".
    static QRect NormalPlace(const QWidget* pWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr Qt::WindowStates kNotNormal{Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen};
    // Fitted from its place once the events of the moment are handled.
    void FitLater(QMdiSubWindow* pWindow);

    QMdiArea* m_pArea = nullptr;
    // Only compared with what the filter sees.
    const QObject* m_pViewport = nullptr;
};
