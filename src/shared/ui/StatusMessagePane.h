#pragma once
// A status bar's message shown whole: one too long for the room beside the
// bar's panes (a refusal that explains itself, on a small screen) wraps
// onto as many lines as it needs, the bar growing for as long as it shows.
// The message stays the bar's own (showMessage, currentMessage); a shorter
// one the bar shows as usual.
#include <QObject>
#include <QPointer>

class QEvent;
class QLabel;
class QStatusBar;

class CStatusMessagePane : public QObject {
public:
    // Lives as long as the bar at most; its owner deletes it before the bar
    // goes, so it watches no bar that is half destroyed.
    explicit CStatusMessagePane(QStatusBar* pBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width the bar leaves its message beside the panes it shows.
    int Room() const;
    void Update();
    void UpdateLater();

    QPointer<QStatusBar> m_pBar;
    // Only compared with what the filter sees: a bar on its way out is no
    // longer a status bar, and the pointer above would be cast to one.
    const QObject* m_pWatched = nullptr;
    QLabel* m_pLabel = nullptr;
    int m_nPlainHeight = -1;  // the bar's least height of its own
    bool m_bUpdating = false;
    bool m_bPending = false;
};
