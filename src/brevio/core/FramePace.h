#pragma once
// Repaints that do not come with a frame (a channel's signal meter and
// vector scope at their timer's pace, the Super Browser's boxes as their
// characters come) wait for the waterfall's next frame while frames come,
// and go to the screen with it: each paint of its own costs a round trip to
// the X server, and at rest such paints were a fifth of all.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class CFramePace {
public:
    // Frames come every 64 ms; one this late is not coming.
    static constexpr int kFrameDueMs = 100;

    // The program's, which the main frame tells of each frame.
    static CFramePace& Instance();
    CFramePace();

    // The widget (or the part of it given) repainted with the next frame, or
    // now while no frame is due.
    void Update(QWidget* pWidget);
    void Update(QWidget* pWidget, const QRect& rect);
    // A frame is drawn: the widgets waiting are repainted with it.
    void Frame();
    bool IsWaiting(const QWidget* pWidget) const;

private:
    void Add(QWidget* pWidget, const QRegion& region, bool bWhole);
    void RepaintWaiting();

    QElapsedTimer m_lastFrame;
    struct Waiting {
        QPointer<QWidget> widget;
        QRegion region;
        bool bWhole = false;
    };
    QList<Waiting> m_waiting;
    QTimer m_late;  // the frames stopped: the widgets waiting are repainted anyway
};
