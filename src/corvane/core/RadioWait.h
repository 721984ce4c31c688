#pragma once
// While the FT-817 is slow to answer, the program goes on: its windows paint
// and its timers run, but no input is taken and no other program's request
// is served meanwhile (they wait their turn), and the link refuses any
// exchange that something run meanwhile starts.
//
// A long run of exchanges that the operator may give up on runs inside a
// CRadioWait. Once the radio has kept it waiting a moment, a small window
// says what the program waits for; input then reaches that window (the
// others are blocked by it), and its Cancel cuts the exchange in progress
// short and refuses the rest of the run, so the run ends at once. A run
// with a window of its own takes that window's Cancel instead.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class CCatLink;
class QEvent;
class QObject;
class QProgressDialog;
class QWidget;

class CRadioWait {
public:
    // A modal window with this property set takes input while an exchange
    // waits for the radio: what it does then cannot start an exchange (the
    // link refuses it), so it queues what must go (CCatLink::QueueUrgent).
    static constexpr const char* kAnswersWhileWaiting = "answersWhileRadioWaits";
    // How long the radio may keep the program waiting before it says so.
    static constexpr int kShowAfterMs = 400;

    CRadioWait(CCatLink* pLink, QWidget* pParent, const QString& strCaption, const QString& strText);
    ~CRadioWait();
    CRadioWait(const CRadioWait&) = delete;
    CRadioWait& operator=(const CRadioWait&) = delete;

    // The operator gave up.
    bool Cancelled() const { return m_bCancel.load(); }
    // Gives the run up, as the wait window's Cancel does.
    void Cancel() { m_bCancel = true; }
    // The run shows itself in a window of its own whose Cancel calls
    // Cancel(): no wait window comes up, and input reaches that window
    // while the run waits (a modal window: the others stay blocked).
    void SetOwnWindow(QWidget* pWindow);
    // The run takes, while it waits, the input admits() lets through (given
    // the receiver and the event), and its wait window's; the rest is
    // swallowed as a modal window swallows it, and the wait window leaves
    // the other windows unblocked. For what must be taken at once, wherever
    // it is pressed (the Stop of a scan being started). admits() may act on
    // input itself and swallow it. An empty one ends it.
    void TakeInput(std::function<bool(QObject* pReceiver, QEvent* pEvent)> admits);

    // Between two steps of the innermost run (a channel, a pair): the
    // windows go on and the operator's Cancel is taken, as while an exchange
    // waits for the radio, and what cannot wait for the run to end is
    // served (ServeUrgent). Nothing outside a run.
    static void BetweenSteps();

    // Serves what cannot wait for a run to end (CCatLink::ServeUrgent) now;
    // only between two steps of a run, with no exchange under way.
    static void ServeUrgent();

    // The link's wait hook: keeps the program's windows going while an
    // exchange waits for the radio (on the user-interface thread only).
    static void WhileWaiting();
    // A run is under way: what comes meanwhile waits until it ends.
    static bool IsRunning();
    // An exchange may start now: none is under way on the link, and no run
    // waits for the radio.
    static bool LinkFree(const CCatLink& link);
    // Gives up every run under way, as their Cancel does, and every one
    // begun from now on (the program ends).
    static void CancelAll();
    // The program ends: CancelAll has been called.
    static bool AllGivenUp();

private:
    class InputSorter;
    void ShowIfSlow();
    // A run under way takes input (TakeInput), this one or one it is inside.
    static bool TakingInput();
    // The receiver is in the wait window of a run under way.
    static bool InWaitWindow(const QObject* pReceiver);

    CCatLink* m_pLink;
    QPointer<QWidget> m_pParent;
    QString m_strCaption;
    QString m_strText;
    std::atomic<bool> m_bCancel{false};
    const std::atomic<bool>* m_pOuterInterrupt = nullptr;
    CRadioWait* m_pOuter = nullptr;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_pDialog;
    QPointer<QWidget> m_pOwnWindow;
    std::unique_ptr<InputSorter> m_pSorter;
};

// Lets a window with a Cancel of its own find the run under way: points its
// pointer at the run while the scope lasts.
class CRadioWaitScope {
public:
    CRadioWaitScope(CRadioWait*& pRun, CRadioWait& wait) : m_pRun(pRun) { m_pRun = &wait; }
    ~CRadioWaitScope() { m_pRun = nullptr; }
    CRadioWaitScope(const CRadioWaitScope&) = delete;
    CRadioWaitScope& operator=(const CRadioWaitScope&) = delete;

private:
    CRadioWait*& m_pRun;
};
