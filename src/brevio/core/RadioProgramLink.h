#pragma once
// The kept connection to one radio program (message 1090): commands queued
// and answered in order, and the transmitter as a wish of the operator.
#include "platform/LocalLink.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class CRadioProgramLink : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t WM_REMOTE_COMMAND = 1090;
    static constexpr int REMOTE_PTT_ON = 3;
    static constexpr int REMOTE_PTT_OFF = 4;
    using Reply = platform::LocalLink::Reply;

    explicit CRadioProgramLink(int nProgram, QObject* parent = nullptr);

    // Connects to the program's window identifier, without waiting (LocalLink::open).
    bool Open(const QString& strClass);
    bool IsOpen() const { return m_link.isOpen(); }
    int Program() const { return m_nProgram; }
    // Quietly: no reply of what was queued is called any more.
    void Close() { m_link.close(); }

    // Behind everything asked before.
    void Command(int nCommand, int nArgument, Reply reply = {});
    // Another window message to the same program (its activation), in
    // the same order.
    void Message(uint32_t nMessage, uint32_t wParam, int32_t lParam, Reply reply = {})
    {
        m_link.request(nMessage, wParam, lParam, std::move(reply));
    }
    // The operator's latest wish for the transmitter. A PTT-off goes out at
    // once, ahead of everything still queued, and takes back a PTT-on not
    // yet sent; a PTT-on goes ahead of the other queued commands.
    void WishPtt(bool bKeyed, Reply reply = {});
    bool WishesKeyed() const { return m_bWishKeyed; }
    // What the program last answered to a PTT request: keyed, in receive,
    // or nothing known (refused, not asked, lost).
    enum class Reported { Unknown, Keyed, Receive };
    Reported LastReported() const { return m_eReported; }

    int Pending() const { return m_link.pending(); }
    // Every reply called, the loss (if any) told.
    bool Idle() const { return m_link.idle(); }
    void SetAnswerTimeout(int ms) { m_link.setAnswerTimeout(ms); }
    // Closing: what is queued goes out, and its answers are awaited with the
    // thread blocked for at most timeoutMs; the replies run within.
    bool Finish(int timeoutMs) { return m_link.finish(timeoutMs); }

signals:
    // The connection closed or the program fell silent past the answer
    // time-out; every request still unanswered was replied nullopt first.
    void Lost();
    // The PTT-on went out to the program: until then it waited behind the
    // requests ahead of it (the last over's PTT-off among them).
    void PttOnWritten();

private:
    platform::LocalLink m_link;
    int m_nProgram;
    bool m_bWishKeyed = false;
    Reported m_eReported = Reported::Unknown;
};
