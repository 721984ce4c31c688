#pragma once
// The beacon's repetition: send once, or again every N minutes from each
// start, or N seconds after each end, watching the transmitter on a 100 ms
// tick. Plain logic over three operations of the sending window.
//
// Times are milliseconds of a steady clock: the computer setting its clock
// must neither hold a repeat back for an hour nor send it at once.
#include <QString>
#include <QtGlobal>
#include <functional>

class CBeaconCycle {
public:
    enum State { Idle = 0, Starting = 1, Sending = 2, Waiting = 3 };
    enum Option { Once = 0, Every = 1, After = 2 };
    // The interval ranges, as the dialog's spins offer them. An interval of
    // 0 would key the transmitter again the moment it stopped.
    static constexpr int kEveryMin = 1, kEveryMax = 999, kEveryDefault = 1;
    static constexpr int kAfterMin = 1, kAfterMax = 999, kAfterDefault = 30;

    struct Host {
        // Clear the transmit window, put the text in, start transmitting;
        // answers why nothing could be started, or nothing when it started.
        std::function<QString(const QString& strText)> send;
        // End the transmission.
        std::function<void()> stop;
        std::function<bool()> isTransmitting;
        // Nothing may key the radio now (the operator is told it may still
        // be transmitting): a due start waits.
        std::function<bool()> isHeld;
        // The over asked for is still to come or under way; once it is not
        // and nothing was transmitted, it was refused (the radio program
        // could not key the radio), and whyNotSent says why.
        std::function<bool()> isOverPending;
        std::function<QString()> whyNotSent;
    };
    explicit CBeaconCycle(Host host) : m_host(std::move(host)) {}

    // The settings the next step reads.
    void SetOption(int nOption) { m_nOption = nOption; }
    void SetEvery(const QString& strMinutes) { m_strEvery = strMinutes; }
    void SetAfter(const QString& strSeconds) { m_strCont = strSeconds; }
    void SetText(const QString& strText) { m_strText = strText; }

    void Start(qint64 nNowMs);
    void Stop();
    // One tick: the state moves on and the status text is answered.
    QString Tick(qint64 nNowMs);

    State GetState() const { return m_nState; }
    qint64 GetStartTime() const { return m_nStartMs; }
    qint64 GetEndTime() const { return m_nEndMs; }
    void SetTimes(qint64 nStartMs, qint64 nEndMs) { m_nStartMs = nStartMs, m_nEndMs = nEndMs; }
    // When the waiting state starts the next transmission.
    qint64 NextStart() const;

    // A typed interval: a number clamped to its range; no number gives the
    // default.
    static int EveryMinutes(const QString& strText);
    static int AfterSeconds(const QString& strText);
    // The text as sent: "[stop]" appended unless one in it ends the over.
    static QString TextToSend(const QString& strText);
    // "Waiting... %02d:%02d:%02d" with whole hours, minutes and seconds.
    static QString WaitingText(qint64 nSeconds);

private:
    Host m_host;
    State m_nState = Idle;
    int m_nOption = Once;
    QString m_strEvery;
    QString m_strCont;
    QString m_strText;
    qint64 m_nStartMs = 0;
    qint64 m_nEndMs = 0;
    // Why the last start sent nothing, shown until the next start or stop.
    QString m_strRefused;
};
