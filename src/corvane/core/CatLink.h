#pragma once
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QThread;

namespace platform {
class SerialPort;
}

// What the link needs of the front panel's last poll: where the radio is
// (memory mode, memory tune, VFO A/B) and the memory channel shown.
class CPanelState {
public:
    static constexpr int kNoChannel = 99999;
    virtual ~CPanelState() = default;
    virtual bool IsMemoryMode() const = 0;
    virtual bool IsMemoryTune() const = 0;
    virtual bool IsVfoA() const = 0;
    virtual int GetMemoryChannel() const = 0;
    // The panel's poll is reading the radio: it copes with a transmitter
    // keyed or released between two of its reads.
    virtual bool IsPollReading() const { return false; }
    // Memory mode or the VFO was written since the last poll shown: where
    // the radio is must be read from it, not from the panel.
    virtual bool PlaceChangedSincePoll() const { return false; }
};

// The radio memory list's share in memory-mode changes.
class CMemoryListHooks {
public:
    virtual ~CMemoryListHooks() = default;
    // Switches the clarifier off in every used memory channel (radio and cache).
    virtual void ClearClarifiers() = 0;
    // Tunes the radio to that channel's receive frequency and mode.
    virtual void TuneToMemoryChannel(int nChannel) = 0;
};

// The one serial connection to the FT-817's CAT port. Commands are five
// bytes with the opcode last; replies have a length the caller knows (1, 2 or
// 5 bytes). Every exchange is synchronous and may be traced to the I/O log.
class CCatLink {
public:
    // Mode codes of the set-mode command.
    enum Mode : uint8_t {
        MODE_LSB = 0x00, MODE_USB = 0x01, MODE_CW = 0x02, MODE_CWR = 0x03,
        MODE_AM = 0x04, MODE_FM = 0x08, MODE_DIG = 0x0A, MODE_PKT = 0x0C,
    };

    CCatLink();
    virtual ~CCatLink();
    CCatLink(const CCatLink&) = delete;
    CCatLink& operator=(const CCatLink&) = delete;

    // --- The link ---
    bool Open(const QString& strPort, const QString& strSpeed, QString& strError);
    void Close();
    bool IsOpen() const;
    // The port was opened on a helper thread (the start-up search): it goes
    // to the thread that uses the link from now on.
    void MoveToThread(QThread* pThread);
    // A flag that, raised, cuts short the exchange in progress and refuses
    // further ones (see platform::SerialPort::setInterruptFlag); set and
    // cleared only while no exchange runs.
    void SetInterruptFlag(const std::atomic<bool>* pInterrupt);
    const std::atomic<bool>* GetInterruptFlag() const { return m_pInterrupt; }
    // The flag is raised: what fails now was given up by the operator (or the
    // program's end), not by the radio.
    bool Interrupted() const { return m_pInterrupt && m_pInterrupt->load(); }
    // Called while an exchange waits for a slow radio (see
    // platform::SerialPort::setWaitHook). Whatever the hook lets run meanwhile
    // cannot start another exchange: the link refuses it (IsBusy).
    void SetWaitHook(std::function<void()> hook);
    // An exchange or a pause of the link is under way.
    bool IsBusy() const { return m_bBusy; }
    // The one place that orders the exchanges on the line: what cannot wait
    // (a PTT-off, from whatever source) is served by this hook before every
    // exchange begins and in every step of a pause, so that it goes out next
    // after the exchange on the wire, whatever run or poll is under way.
    // The hook may make exchanges of its own; it is not run inside itself.
    void SetUrgentHook(std::function<void()> hook) { m_urgentHook = std::move(hook); }
    // Runs the queued actions and the hook now, when no exchange is under
    // way and they are not running already; a run given up still lets
    // through what they serve.
    void ServeUrgent();
    // An action of the same kind from this program (its own PTT-off asked
    // for while an exchange is under way), run once, ahead of the hook.
    void QueueUrgent(std::function<void()> action) { m_urgentQueue.push_back(std::move(action)); }
    // Asked while a reply is awaited: TRUE when something the hook serves
    // is waiting (the other program's PTT-off). The read under way is then
    // cut short, its reply kept as owed, and what waits goes out next: a
    // radio slow or silent to one read must not hold a transmitter keyed
    // for its whole time-out. A read cut short is asked again after it.
    void SetUrgentWaiting(std::function<bool()> probe) { m_urgentWaiting = std::move(probe); }
    // The hook is under way: what it serves is let through between two
    // exchanges of something else, which nothing else may be.
    bool IsServingUrgent() const { return m_bServingUrgent; }
    // The hook is under way between two reads of the front panel's poll
    // (nothing else it interrupts).
    bool IsBetweenPollReads() const { return m_bServingUrgent && m_pPanel && m_pPanel->IsPollReading(); }
    // A pause between exchanges that the wait hook fills as a slow reply's
    // wait; cut short by the interrupt flag.
    void Pause(int nMilliseconds);
    // Exchanges that failed one after another up to now.
    int GetFailedInARow() const { return m_nFailedInARow; }
    // Exchanges begun on the link so far: one who compares two counts knows
    // whether anything went to the radio in between.
    int GetExchangesBegun() const { return m_nExchangesBegun; }
    // Frequencies sent so far: tuned on a memory channel, the radio moves to
    // memory tune, and one who compares two counts knows it may have.
    int GetFrequenciesSent() const { return m_nFrequenciesSent; }
    // Reads that were taken while an earlier frame's reply was still owed,
    // and that late bytes coming afterwards showed may have been that reply:
    // one who compares two counts knows whether what it read in between can
    // be trusted.
    int GetDoubtedReads() const { return m_nDoubtedReads; }
    // The exchange count (GetExchangesBegun) of the first of the reads last
    // put in doubt: a read whose exchanges reach it may be among them.
    int GetDoubtedFrom() const { return m_nDoubtedFrom; }
    // Looks for late bytes now: TRUE when reads were put in doubt since the
    // doubted count was nDoubtedReads.
    bool DoubtedSince(int nDoubtedReads)
    {
        LookForLateBytes();
        return m_nDoubtedReads != nDoubtedReads;
    }
    // Drops, without waiting, what came late since the last exchange, and
    // counts it against the reads taken meanwhile.
    void LookForLateBytes();
    // A reply the radio may still send is owed (a read it left unanswered).
    bool RepliesOwed() const { return !m_owed.empty(); }
    // The radio's replies came late lately: what it owes is likely to come.
    bool AnswersLate() const;
    // While it lasts, every wait of the link for late replies (before a read
    // is asked again, AwaitLateReplies) is taken from nLeftMs: a caller that
    // holds the window's thread for a run of reads bounds what a radio that
    // answers late costs it. Waits are cut short once nothing is left.
    class LateWaitShare {
    public:
        LateWaitShare(CCatLink& link, int& nLeftMs) : m_link(link), m_pOuter(link.m_pLateWaitLeft)
        {
            link.m_pLateWaitLeft = &nLeftMs;
        }
        ~LateWaitShare() { m_link.m_pLateWaitLeft = m_pOuter; }
        LateWaitShare(const LateWaitShare&) = delete;
        LateWaitShare& operator=(const LateWaitShare&) = delete;

    private:
        CCatLink& m_link;
        int* m_pOuter;
    };
    // Waits, at most nMaxMs, for the replies owed to come (dropped and
    // counted as LookForLateBytes does) or to count as lost, serving what
    // cannot wait meanwhile; then a read asked next takes its own reply.
    // Only for a radio whose replies came late lately. Returns the
    // milliseconds waited.
    int AwaitLateReplies(int nMaxMs);
    bool Transact(const uint8_t* command, int nCommandLength, uint8_t* reply, int nReplyLength,
                  const QString& strDescription);
    bool Send(const uint8_t* command, int nCommandLength, const QString& strDescription);
    bool WriteBytes(const uint8_t* buffer, int nCount, const QString& strDescription);
    bool ReadBytes(uint8_t* buffer, int nCount, const QString& strDescription);
    bool ReadBytesCount(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead);
    void SetTraceAll(bool bTrace) { m_bTraceAll = bTrace; }
    bool GetTraceAll() const { return m_bTraceAll; }
    void SetClarifierFlag(bool bOn) { m_bClarifierOn = bOn; }
    bool GetClarifierFlag() const { return m_bClarifierOn; }

    // Told (Hz) of every frequency refused as one the radio cannot receive.
    void SetRefusalListener(std::function<void(uint32_t nHz)> listener) { m_onRefused = std::move(listener); }
    // Told of every frequency sent to the VFO in use.
    void SetSentListener(std::function<void()> listener) { m_onSent = std::move(listener); }
    // Told of whatever the radio says of its transmitter, whoever asked: a
    // TX status read (nTxStatus its byte) or the answer to a PTT command
    // (nTxStatus -1). Called while the exchange is still under way: the
    // listener must not start one.
    void SetTransmitListener(std::function<void(bool bTransmitting, int nTxStatus)> listener)
    {
        m_onTransmit = std::move(listener);
    }
    // Told of every verified masked write asked for (address, mask, value),
    // before it is tried.
    void SetWriteListener(std::function<void(uint16_t, uint8_t, uint8_t)> listener)
    {
        m_onWrite = std::move(listener);
    }

    // The link's neighbours; either may be absent.
    void SetPanelState(const CPanelState* pPanel) { m_pPanel = pPanel; }
    void SetMemoryListHooks(CMemoryListHooks* pHooks) { m_pMemoryHooks = pHooks; }

    // --- CAT commands ---
    // The four BCD bytes of the reply land in *pFrequency in reply (memory)
    // order. Outputs are cleared before the exchange.
    bool ReadFrequencyAndMode(uint32_t& nFrequencyBytes, uint8_t& nMode);
    bool ReadRxStatus(uint8_t& nStatus);
    bool ReadTxStatus(uint8_t& nStatus);
    bool ReadTxMeter(uint8_t& nFirst, uint8_t& nSecond);

    void SetLock(bool bOn);
    // Frequency in 10 Hz units. One the radio cannot receive
    // (CReceiverCoverage) is refused: nothing is sent, the refusal is logged
    // and told to the listener. FALSE when refused or not sent.
    bool SetFrequency(uint32_t nTenHz);
    bool SetFrequencyHz(uint32_t nHz);
    // TRUE for a frequency (Hz) the radio can receive; otherwise the refusal
    // is logged and told as the set commands tell it, and nothing is sent.
    bool CheckFrequency(uint32_t nHz) { return Receivable(nHz / 10); }
    bool SetOtherVfoFrequency(uint32_t nHz);
    bool SetFrequencyInMode(uint32_t nHz, uint8_t nMode);
    // The frequency (10 Hz units) last sent to the VFO in use, once: the
    // next poll tells whether the radio took it. FALSE when none was sent
    // since the last call.
    bool TakeSentFrequency(uint32_t& nTenHz);
    bool SetClarifier(bool bOn);
    // Offset in 10 Hz units, -999 to 999.
    bool SetClarifierOffset(int nTenHz);
    void SetMode(uint8_t nMode);
    // FALSE when the radio did not acknowledge it; *pAlreadySet tells that
    // it answered that the transmitter was already so.
    bool SetPtt(bool bOn, bool* pAlreadySet = nullptr);
    // This program keyed the radio on this port, and has not read it back in
    // receive since, in this run or an earlier one: kept in the settings from
    // the moment a PTT-on goes out, so that a run that ended without seeing
    // the radio return to receive (killed, or its PTT-off unanswered) is
    // known at the next start.
    bool WasKeyedHere() const;
    static QString KeyedMarkerName() { return QStringLiteral("Transmitter keyed"); }
    // PTT off, sent again while the radio leaves it unanswered or still reads
    // transmitting, until it reads back in receive or about a second has gone
    // (the other program waits for the answer). FALSE when it never read
    // receive: it may still be transmitting.
    bool ReturnToReceive();
    static constexpr int kReturnToReceiveMs = 1000;
    // A PTT-on whose acknowledgement was not read (it came late, or could
    // not be told from an earlier frame's reply): the transmitter status,
    // read until it answers or about a second has gone, says whether the
    // radio keyed. FALSE when it reads receive or never answers.
    bool KeyedAfterAll();

    // --- The transmitter and the radio's own scan, never together ---
    // A scanning radio keyed transmits wherever the scan has taken it while
    // a scan window goes on retuning it; a scan started on a keyed radio
    // retunes the transmitter. What the link knows of both comes from its
    // own PTT and scan commands and from every reading of the TX status and
    // of the scan bits (EEPROM 0x79) that passes, the front panel's polls
    // among them.
    bool IsKnownTransmitting() const { return m_bKnownTransmitting; }
    // TX status reads so far that found the radio transmitting: one who
    // compares two counts knows whether the radio said so in between.
    int GetTransmittingReads() const { return m_nTransmittingReads; }
    // PTT-off frames sent so far (answered or not).
    int GetPttOffsSent() const { return m_nPttOffsSent; }
    // The radio scans (its scan or priority scan), or a scan is being
    // started: a PTT-on is refused, nothing sent.
    bool IsKnownScanning() const;
    // Held while a scan is started: asks the radio whether it transmits
    // (the last known when it does not answer) before anything of the scan
    // is sent, and keeps a PTT-on out until the start is over.
    class ScanStart {
    public:
        explicit ScanStart(CCatLink& link);
        ~ScanStart();
        ScanStart(const ScanStart&) = delete;
        ScanStart& operator=(const ScanStart&) = delete;
        // FALSE: the radio transmits, and nothing of the scan may be sent.
        bool Allowed() const { return m_bAllowed; }

    private:
        CCatLink& m_link;
        bool m_bAllowed;
    };
    // What the operator is told of a scan or a key refused.
    static QString ScanRefusedText();
    static QString KeyRefusedText();
    static constexpr int kReturnToReceiveTries = 3;
    void SetRepeaterShift(int nShift);
    bool SetRepeaterOffset(uint32_t nHz);
    // The offset sent and read back from the record the radio is on, sent
    // again while it does not show there; given up as the masked writes are
    // (GetUnconfirmedWrites and the rest). TRUE once the radio holds it.
    bool WriteRepeaterOffset(uint32_t nHz);
    // Its name where the operator is told of a write of it.
    static QString RepeaterOffsetSetting() { return QStringLiteral("the repeater offset"); }
    void SetToneMode(int nMode);
    bool SetCtcssTone(uint8_t b1, uint8_t b2);
    bool SetDcsCode(uint8_t b1, uint8_t b2);
    void SetPower(bool bOn);
    void ToggleVfo();
    bool SetSplit(bool bOn);

    // --- EEPROM ---
    bool ReadEeprom(uint8_t nHigh, uint8_t nLow, uint8_t& nFirst, uint8_t& nSecond);
    bool ReadEepromAt(uint16_t nAddress, uint8_t& nFirst, uint8_t& nSecond);
    // A pair read until two answers in a row agree: one reply garbled on the
    // line must not pass for the radio's state when a write is decided on it.
    // FALSE (outputs unchanged, or FF FF above the limit) when no two agree
    // within a few reads or the radio stops answering.
    bool ReadEepromConfirmed(uint16_t nAddress, uint8_t& nFirst, uint8_t& nSecond);
    // Bits and fields come from confirmed reads; one that cannot be confirmed
    // reads as a zero byte (FF above the limit).
    int GetEepromBit(uint16_t nAddress, int nBit);
    int GetEepromField(uint16_t nAddress, int nShift, int nWidth);
    // The same, FALSE when the read could not be confirmed.
    bool ReadEepromField(uint16_t nAddress, int nShift, int nWidth, int& nValue);
    bool IsVfoA();
    int GetVfoABand();
    int GetVfoBBand();
    bool ReadBandRecord(bool bVfoA, int nBand, uint8_t* buffer, int nCount);

    // Verified masked write of the first byte of the pair at the address.
    // TRUE once the radio confirms the new byte.
    // Every masked write that ended without the radio's confirmation since
    // the link was made: a caller compares the count before and after its
    // writes to tell the operator what did not take.
    int GetUnconfirmedWrites() const { return m_nUnconfirmedWrites; }
    // A write its caller gave up before sending, since what it depends on
    // could not be read for certain.
    void NoteUnconfirmedWrite() { ++m_nUnconfirmedWrites; }
    // Of those, the writes that never went out because the radio did not
    // answer the reads they depend on: nothing was refused, nothing changed.
    int GetUnreadWrites() const { return m_nUnreadWrites; }
    void NoteUnreadWrite()
    {
        ++m_nUnreadWrites;
        ++m_nUnconfirmedWrites;
    }
    // Of those, the writes sent after which the radio stopped answering
    // before it read back what it holds: it may have taken them.
    int GetUnansweredWrites() const { return m_nUnansweredWrites; }
    void NoteUnansweredWrite()
    {
        ++m_nUnansweredWrites;
        ++m_nUnconfirmedWrites;
    }
    // Of those, the writes to the record the radio is on while in memory
    // mode with no channel known: there was no record to write to.
    int GetUnplacedWrites() const { return m_nUnplacedWrites; }
    bool WriteEepromBits(uint16_t nAddress, uint8_t nMask, uint8_t nValue, const QString& strDescription);
    bool WriteEepromByte(uint16_t nAddress, uint8_t nValue);
    bool SetEepromBit(uint16_t nAddress, int nBit, int nState, const QString& strDescription);
    bool ChangeEepromBit(uint16_t nAddress, int nBit, int nState);
    bool WriteBandRecordBits(int nOffset, uint8_t nMask, uint8_t nValue, const QString& strDescription);
    bool SetBandRecordBit(int nOffset, int nBit, int nState, const QString& strDescription);
    // Unverified pair write (the memory tools verify whole records themselves).
    bool WriteEepromWord(uint16_t nAddress, uint8_t nFirst, uint8_t nSecond);

    void SetAgc(int nAgc);
    void SetNoiseBlanker(bool bOn);
    void SetFst(bool bOn);
    void SetRfKnob();
    void SetSqlKnob();
    void SetTxPower(int nLevel);
    void DualWatchOn();
    void DualWatchOff();
    void PriorityScanOn();
    void PriorityScanOff();
    void StopScanning();
    // The scan windows: programmable-memory scan off, and the radio's upward scan.
    void DisablePms();
    void StartScanningUp();
    void SetAttenuator(bool bOn);
    void SetIpo(bool bOn);
    void SetNarrow(bool bFm, bool bOn);
    void WriteCtcssToneIndex(int nIndex);
    void WriteDcsCodeIndex(int nIndex);
    void ToggleAntenna();
    void SwitchToMemoryMode();
    void SelectMemoryChannel(int nChannel);
    void LeaveMemoryMode();
    void SwitchMTuneOff();
    void TuneToMemoryChannel(int nChannel);

    // Fixed EEPROM locations.
    static constexpr uint16_t EE_VFO_FLAGS = 0x0055;
    static constexpr uint16_t EE_MEMORY_FLAGS = 0x0056;
    static constexpr uint16_t EE_AGC_NB = 0x0057;
    static constexpr uint16_t EE_BANDS = 0x0059;
    static constexpr uint16_t EE_KNOB = 0x005F;
    static constexpr uint16_t EE_TX_POWER = 0x0079;
    static constexpr uint16_t EE_ANTENNA = 0x007A;
    static constexpr uint16_t EE_MEMORY_CHANNEL = 0x044F;

private:
    struct RadioPlace {
        bool memoryMode = false;
        bool memoryTune = false;
        bool vfoA = true;
        int channel = CPanelState::kNoChannel;
    };
    bool CurrentPlace(RadioPlace& place);
    // The address of the record the radio is on: the current VFO's band
    // record, the memory-tune record or the memory channel's.
    enum class RecordFound { Found, Unread, NoChannel };
    RecordFound CurrentRecordBase(uint32_t& nBase);
    bool Receivable(uint32_t nTenHz);
    // FALSE, logged, when an exchange is already under way (a handler run
    // while the link waits for the radio).
    bool MayExchange(const QString& strDescription);
    bool SetCommand(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t opcode, const QString& strDescription,
                    uint8_t* pAnswer = nullptr);
    void MarkKeyed(bool bKeyed);
    bool TryReturnToReceive();

    // Replies carry no tag and come in the order of their frames: one that
    // did not come within its read may still come during a later one, and
    // would pass for that frame's answer. Most never come (the radio leaves
    // some reads unanswered), so a whole reply is taken as the frame's own;
    // the link keeps account of the replies that may still come, oldest
    // first, and only bytes beyond a reply show one came late.
    struct OwedReply {
        std::array<uint8_t, 5> frame{};
        int nCome = 0;          // bytes of it that came already
        int nLeft = 0;          // bytes still to come
        int64_t nLostAtMs = 0;  // later than this (steady clock) it counts as lost
    };
    // Drops what came between two exchanges, which is of replies owed.
    void DropLateBytes();
    void AccountLateBytes(int nCount);
    // Waits, dropping them, until the replies owed came or count as lost.
    void SettleLine();
    // Settles whose the bytes read for this frame are; FALSE when they may be
    // an earlier frame's reply. Keeps the account.
    bool TakeReply(const uint8_t* command, int nReplyLength, const uint8_t* reply, int nGot, int64_t nSentAtMs,
                   bool bLookBehind);
    // Bytes right behind a whole reply, within a few characters' time.
    int SurplusBehind();
    // Late bytes came: the reads taken since a reply was owed are in doubt.
    void LateBytesCame(int nCount);
    void Owe(const uint8_t* command, int nCome, int nLeft, int64_t nLostAtMs);
    // Every reply still owed is one to this very frame: any of them answers it.
    bool OwedOnlyFor(const uint8_t* command) const;
    // The reply read after Send, kept to the account; bOwn FALSE when it may
    // be an earlier frame's.
    bool ReadReply(uint8_t* buffer, int nCount, const QString& strDescription, int& nRead, bool& bOwn);
    // A reply read while replies are owed: theirs first, then this frame's
    // own (nGot bytes of it in reply). FALSE when the port failed.
    bool ReadBehindOwed(const uint8_t* command, int nReplyLength, uint8_t* reply, int& nGot,
                        const QString& strDescription);
    // The bytes of the replies still owed.
    int OwedBytes() const;
    // A PTT-off and the reads that confirm it are under way (served between
    // two exchanges of something else, or ReturnToReceive).
    bool OnTheWayToReceive() const { return m_bServingUrgent || m_nReturning > 0; }
    bool TransactOnce(const uint8_t* command, int nCommandLength, uint8_t* reply, int nReplyLength,
                      const QString& strDescription, int& nGot, bool& bEarlier, bool& bCut);
    // The port's wait hook: the link's own, then a look for what cannot wait.
    void WhileReplyAwaited();
    bool UrgentWaiting() const;
    // The read just ended was cut short (lowers the flag); the part of the
    // reply that did not come is owed.
    bool TakeCut(const uint8_t* command, int nReplyLength, int nGot);
    bool WriteEepromBitsOnce(uint16_t nAddress, uint8_t nMask, uint8_t nValue, const QString& strDescription,
                             bool& bReadFailed, bool& bSent, bool& bAnswered);
    void ClearMemoryClarifiers();
    // What a reply tells of the transmitter and the scan bits.
    void Observe(const uint8_t* command, const uint8_t* reply, int nReplyLength);
    // A scan write refused on a keyed radio: logged, and counted as a write
    // not taken.
    bool RefuseScanOnKeyed(const QString& strDescription);

    QString m_strPort;
    int m_nMarkedKeyed = -1;  // the marker as last written (-1: not known)
    bool m_bClarifierOn = false;
    bool m_bFrequencySent = false;
    uint32_t m_nSentTenHz = 0;
    bool m_bTraceAll = false;
    int m_nUnconfirmedWrites = 0;
    int m_nUnreadWrites = 0;
    int m_nUnansweredWrites = 0;
    int m_nUnplacedWrites = 0;
    bool m_bBusy = false;
    bool m_bServingUrgent = false;
    int m_nReturning = 0;  // ReturnToReceive under way
    std::function<void()> m_waitHook;
    std::function<void()> m_urgentHook;
    std::vector<std::function<void()>> m_urgentQueue;
    std::function<bool()> m_urgentWaiting;
    int* m_pLateWaitLeft = nullptr;  // see LateWaitShare
    // A wait for late replies may last this long (and is taken from the share).
    int64_t LateWaitAllowed(int64_t nWantedMs) const;
    void LateWaited(int64_t nMs);
    // One short look for late bytes, what cannot wait served first: the
    // bytes that came (dropped), or -1 when the port failed.
    int LookAtLine();
    // Raised while a read is awaited, when something waits that cannot.
    std::atomic<bool> m_bCutRead{false};
    int64_t m_nReadBeganMs = 0;  // steady clock
    int64_t m_nCutAfterMs = 0;   // ... and how soon it may be cut short
    // Exchanges that failed one after another, across calls: a radio that has
    // stopped answering is asked each pair once, not twice.
    int m_nFailedInARow = 0;
    int m_nExchangesBegun = 0;
    int m_nFrequenciesSent = 0;
    std::deque<OwedReply> m_owed;
    // A read was taken while replies were owed, and nothing has shown yet
    // whose its bytes were.
    bool m_bTakenWhileOwed = false;
    int m_nTakenWhileOwedFrom = 0;  // the exchange of the first such read
    int m_nDoubtedReads = 0;
    int m_nDoubtedFrom = 0;
    // When late bytes last came (steady clock): a radio that answered late
    // lately has none of its replies taken while another may still come.
    int64_t m_nLateSeenAtMs = INT64_MIN / 2;
    // How long the line takes for a few characters at its speed.
    int m_nSurplusLookMs = 5;
    // The frame Send wrote, whose acknowledgement the next read takes.
    std::array<uint8_t, 5> m_ackFrame{};
    bool m_bAckAwaited = false;
    int64_t m_nAckSentAtMs = 0;
    bool m_bKnownTransmitting = false;
    int m_nTransmittingReads = 0;
    int m_nPttOffsSent = 0;
    uint8_t m_nScanByte = 0;   // EEPROM 0x79 as last read or written
    int m_nScanStarts = 0;     // ScanStart under way
    std::unique_ptr<platform::SerialPort> m_hPort;
    const std::atomic<bool>* m_pInterrupt = nullptr;
    const CPanelState* m_pPanel = nullptr;
    CMemoryListHooks* m_pMemoryHooks = nullptr;
    std::function<void(uint32_t)> m_onRefused;
    std::function<void()> m_onSent;
    std::function<void(bool, int)> m_onTransmit;
    std::function<void(uint16_t, uint8_t, uint8_t)> m_onWrite;
};

// Packs a value of at most eight decimal digits as four BCD bytes, most
// significant first.
void PackBcd(uint32_t nValue, uint8_t bytes[4]);
