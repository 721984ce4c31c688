#pragma once
// Window message 1090 from other programs (the digital-mode program keys,
// tunes and reads the radio through it): the command in wParam, its argument
// in lParam, the reply a frequency in Hz or a packed status word.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <set>

class CCatLink;
namespace platform {
class LocalEndpoint;
}

// What the commands read of the front panel's last poll, and the two things
// they ask of it.
class CRemotePanel {
public:
    virtual ~CRemotePanel() = default;
    virtual uint32_t GetFrequency() const = 0;
    // Records the current frequency and mode for Undo, then tunes the radio.
    virtual void SetFrequency(uint32_t nHz) = 0;
    // Reads the radio and redraws the panel.
    virtual void PollRadio(bool bRecordExtra) = 0;
    virtual bool IsAttenuatorOn() const = 0;
    virtual bool IsIpoOn() const = 0;
    virtual bool IsNarrowOn() const = 0;
    virtual bool IsNoiseBlankerOn() const = 0;
    virtual uint8_t GetMode() const = 0;
    virtual int GetSMeter() const = 0;
    virtual int GetAgc() const = 0;
    // The transmit meters as the panel shows them (peak-held).
    virtual bool IsShowingTxMeter() const = 0;
    virtual int GetTxMeter() const = 0;
    virtual int GetAlcMeter() const = 0;
    // False while the radio does not answer the panel's polls: the readings
    // are then those of a radio that may be gone.
    virtual bool IsRadioAnswering() const { return true; }
};

class CRemoteCommand {
public:
    static constexpr uint32_t WM_REMOTE_COMMAND = 1090;

    enum Command : uint32_t {
        REMOTE_TUNE_UP = 0,
        REMOTE_TUNE_DOWN = 1,
        REMOTE_GET_FREQUENCY = 2,
        REMOTE_PTT_ON = 3,
        REMOTE_PTT_OFF = 4,
        REMOTE_ACTIVATE = 5,
        REMOTE_SET_ATT = 6,
        REMOTE_SET_IPO = 7,
        REMOTE_SET_FILTER = 8,
        REMOTE_GET_STATUS = 9,
        REMOTE_SET_FREQUENCY = 10,
        REMOTE_SET_NB = 12,
        REMOTE_SET_AGC = 13,
        REMOTE_SET_DIG = 15,
    };

    // The radio encodes eight BCD digits of 10 Hz: up to 999 999 990 Hz.
    static constexpr int64_t kHighestFrequency = 999999999;
    // A program that asks more than its PTT-on (it polls five times a second)
    // and then asks nothing for this long while the radio is keyed for it has
    // stopped.
    static constexpr int kSilentClientMs = 10000;
    // A reading of the radio in receive this soon after a PTT-on, before
    // any reading showed the radio keyed, may not yet show the key.
    static constexpr int kKeyShowsMs = 1000;
    // A return to receive the radio did not confirm is tried again when a
    // poll finds it transmitting, at most this often (each try may wait for
    // the radio's time-outs).
    static constexpr int kOwedRetryMs = 5000;

    // The connection a request came by (0: not known).
    using ClientId = uint64_t;

    struct Hooks {
        std::function<CRemotePanel*()> panel;      // none while no front panel is open
        std::function<bool()> closing;             // the main frame's closing flag
        std::function<void()> activate;            // restore and bring the main window forward
        // Tells the operator what became of the transmitter.
        std::function<void(const QString&)> notice;
        // The program's own transmission (the Transmit window) is under way.
        std::function<bool()> ownOver;
        // A request of that connection has come but was not read yet (also
        // asked of the endpoint served).
        std::function<bool(ClientId)> clientWaiting;
        // What was told of the transmitter no longer holds: it goes.
        std::function<void(const QString&)> withdraw;
        // The radio transmits at start-up, keyed by nothing this program
        // knows of: the operator is asked (later, not from within the
        // poll) whether it goes back to receive (FoundTransmitterAnswered).
        std::function<void()> askRelease;
        // The radio read receive while the operator was still asked: the
        // question no longer stands, and its answer sends nothing.
        // bReleasedHere: this program sent a PTT-off meanwhile (for another
        // program's over, or to a radio answering again).
        std::function<void(bool bReleasedHere)> askWithdrawn;
    };

    CRemoteCommand(CCatLink& link, Hooks hooks);
    ~CRemoteCommand();
    CRemoteCommand(const CRemoteCommand&) = delete;
    CRemoteCommand& operator=(const CRemoteCommand&) = delete;

    // Serves the requests that come by the endpoint (whose handler calls
    // Handle): a request waits its turn or is answered busy (TurnOf), a
    // PTT-off goes ahead of its program's held requests, a connection that
    // closes is ClientGone; and the link serves the waiting requests and the
    // owed releases before each exchange (ServeUrgent). Null detaches.
    void AttachTo(platform::LocalEndpoint* pEndpoint);
    // The link's urgent service: the requests waiting on the endpoint (a
    // PTT-off carried out, a PTT-on too between two reads of the panel's
    // poll, readings answered, the rest left to wait), then
    // as Tick.
    void ServeUrgent();
    // What ServeUrgent would carry out is waiting (a PTT-off among the
    // requests not read yet, a release owed): asked while the link waits
    // for the radio, which is then cut short.
    bool UrgentWaiting() const;

    uint32_t Handle(uint32_t wParam, int32_t lParam, ClientId nClient = 0);
    // The command acts on the radio (not only on the panel's last poll).
    static bool NeedsRadio(uint32_t wParam);
    // What becomes of a request that has waited nHeldMs so far: carried out
    // now; left to wait for the exchange or run under way; or, once a run
    // has kept it waiting BusyAfterMs, answered busy (Refuse). A PTT-off
    // waits only for the exchange on the wire.
    enum class Turn { Now, Wait, Busy };
    Turn TurnOf(uint32_t wParam, int64_t nHeldMs) const;
    static constexpr int kBusyAfterMs = 1000;
    // A PTT-on refused is answered 0, which the other program can only take
    // for a radio program that lost the radio: it is left to that program's
    // own patience (2 s), whose PTT-off behind it then refuses it at once;
    // only one never followed up is refused, and never carried out late.
    static constexpr int kPttOnBusyAfterMs = 5000;
    static int BusyAfterMs(uint32_t wParam) { return wParam == REMOTE_PTT_ON ? kPttOnBusyAfterMs : kBusyAfterMs; }
    // TurnOf is Now.
    bool MayHandleNow(uint32_t wParam) const;
    // Answers a request refused as busy, nothing done, and tells the
    // operator which: a PTT-on 0, anything else the reading it answers with
    // (the frequency or status word as the last poll left them).
    uint32_t Refuse(uint32_t wParam, ClientId nClient = 0);
    // The requests that go ahead of everything else.
    static bool IsUrgent(uint32_t wParam) { return wParam == REMOTE_PTT_OFF; }

    // The transmitter keyed for another program and not yet unkeyed by it.
    bool IsKeyedForRemote() const { return m_bKeyedForRemote; }
    // A return to receive the radio has not confirmed, or that waits for the
    // link: the radio may still be transmitting.
    bool IsReleaseOwed() const { return m_bReleaseOwed || m_eRelease != Release::None; }
    // Unkeys that transmitter, or one whose return to receive is owed: once
    // closing has begun the other program's PTT-off never reaches the radio
    // (answered as done once the radio is confirmed in receive, else 0).
    // Should the close be cancelled before the other program was answered,
    // its next command is answered 0, so that it knows.
    void ReleasePtt();
    // The connection of a program closed: when it had the radio keyed, it
    // can no longer unkey it.
    void ClientGone(ClientId nClient);
    // Run every kTickMs: gives up on a keying program that has stopped
    // asking, then as Service.
    void Tick();
    static constexpr int kTickMs = 250;
    // Carries out the releases the link had no time for (run after
    // ClientGone too).
    void Service();
    // After every poll that read the radio whole. A radio read in receive
    // after the key of another program took effect was returned to receive
    // by other means (at the radio, by the Transmit window): that key is
    // over, and nothing released for that program from then on touches the
    // radio, which may since be keyed at its microphone. A radio found
    // transmitting when it answers again after failed polls (or while a
    // return to receive is owed), with no transmission under way, is
    // returned to receive.
    // The first of them also looks at a radio found transmitting at
    // start-up: the operator is asked, also about one this program keyed
    // before it last ended (nothing watched it meanwhile).
    void RadioRead(bool bTransmitting, bool bAnsweringAgain);
    // The operator chose to return the radio found transmitting to receive.
    void ReturnFoundTransmitter();
    // The operator's answer to askRelease: bReturn returns the radio to
    // receive, unless it has read receive since it was asked.
    void FoundTransmitterAnswered(bool bReturn);
    // Asked by askRelease, not yet answered or withdrawn.
    bool IsAskingRelease() const { return m_bAskingRelease; }
    // A program had the radio keyed when closing released it: until it
    // asks for its PTT-off (answered with what became of the radio) or goes,
    // the closing program waits for it, at most kReleasedClientWaitMs.
    bool AwaitsReleasedClient() const;
    static constexpr int kReleasedClientWaitMs = 3000;

    // 1 without a panel; bit 0 always set so a status reply is never 0.
    static uint32_t StatusWord(const CRemotePanel* pPanel);
    // The command is answered with the status word (else the frequency).
    static bool AnswersStatus(uint32_t wParam);
    // The answer of a command carried out (or left undone): the status word
    // or the frequency of the panel's last poll.
    uint32_t Reply(uint32_t wParam, const CRemotePanel* pPanel) const;
    // The status word of a radio this program keyed for another program and
    // has not read since: transmitting, as the lowest power reading, not the
    // receive of a reading taken before the key.
    static uint32_t KeyedUnreadWord(uint32_t nWord);
    // The tuned frequency, or -1 when it cannot be sent to the radio.
    static int64_t TunedFrequency(uint32_t nCurrent, int32_t nOffset);

    // What the operator is told.
    static QString NotConfirmedText();
    static QString ClientGoneText(bool bConfirmed);
    static QString ClientSilentText(bool bConfirmed);
    static QString FoundTransmittingText(bool bConfirmed);
    // bKeyedBefore: this program keyed the radio before it last ended and
    // did not see it back in receive.
    static QString FoundTransmittingQuestion(bool bKeyedBefore = false);
    // Said instead of that question once the radio reads receive.
    static QString FoundInReceiveText(bool bReleasedHere = false);
    static QString AlreadyKeyedText(bool bOwnOver);
    static QString BusyText(uint32_t wParam);
    static QString ScanningText(uint32_t wParam);

private:
    enum class Release { None, Gone, Silent };
    // Closing, the radio keyed for another program (or its return to
    // receive owed) is still to be released: that program's PTT-off waits
    // to be answered with what became of the radio, not with a 0 that
    // would say it may still be transmitting.
    bool CloseReleasePending() const;
    // PTT off until the radio reads receive; FALSE (and owed) when not.
    bool Unkey();
    bool LinkFree() const;
    // The link may carry out this command now: it is free, or the command
    // goes between two exchanges of something else (GoesBetweenExchanges).
    bool LinkFreeFor(uint32_t wParam) const;
    // Served between two exchanges of whatever is under way: a PTT-off
    // always, a PTT-on between two reads of the panel's poll.
    bool GoesBetweenExchanges(uint32_t wParam) const;
    // An owed return to receive, tried again (at most every kOwedRetryMs)
    // once a status read has found the radio transmitting since the last
    // try: as a PTT-off, before the next exchange of whatever read it.
    void RetryOwedRelease();
    // Back to receive and told with the text for the outcome; owed to the
    // next poll while the link is in a run of exchanges.
    void ReleaseFound(QString (*text)(bool bConfirmed));
    // bWarning: the text says that the radio may still be transmitting; it
    // goes once the radio is read back in receive.
    void Notice(const QString& strText, bool bWarning = false);
    bool OverUnderWay() const;
    // A request of that connection came: it is not silent.
    void Heard(ClientId nClient, bool& bAskedBefore);

    bool ClientWaiting(ClientId nClient) const;

    CCatLink& m_link;
    Hooks m_hooks;
    QPointer<platform::LocalEndpoint> m_pEndpoint;
    bool m_bKeyedForRemote = false;
    ClientId m_nKeyedClient = 0;
    int64_t m_nKeyedMs = 0;          // when it keyed
    bool m_bKeySeen = false;         // a reading has shown the radio keyed since
    ClientId m_nReturnedClient = 0;  // its key ended by a reading in receive; its PTT-off sends nothing
    int64_t m_nLastAskedMs = 0;      // when the keying program last asked
    bool m_bAskedWhileKeyed = false; // it asked something besides its PTT-on
    std::set<ClientId> m_askers;     // connections that asked something
    Release m_eRelease = Release::None;  // a release waiting for the link
    bool m_bReleaseOwed = false;     // tried, not confirmed
    int64_t m_nOwedTriedMs = 0;      // ... when
    int m_nTxReadsAtTry = 0;         // ... the link's transmitting reads by then
    bool m_bUnkeying = false;        // Unkey under way
    bool m_bReleaseUntold = false;   // unkeyed by ReleasePtt, the other program not yet answered 0
    ClientId m_nUntoldClient = 0;    // ... only this connection (0: any)
    ClientId m_nReleasedClient = 0;  // keyed when closing released it, not yet asked its PTT-off
    int64_t m_nReleasedMs = 0;       // ... when
    bool m_bReleasing = false;       // ReleasePtt's return to receive under way
    bool m_bCloseReleased = false;   // ReleasePtt has run for the close under way
    bool m_bFirstRead = true;        // no whole read of the radio yet in this run
    bool m_bAskingRelease = false;   // the operator asked about a radio found transmitting, no answer yet
    int m_nPttOffsAtAsk = 0;         // ... the link's PTT-offs sent by then
    QString m_strWarning;            // told that the radio may still be transmitting
    QString m_strKeyedNotice;        // told that two transmissions share the transmitter
};
