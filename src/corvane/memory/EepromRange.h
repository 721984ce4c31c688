#pragma once
// A range of the radio's EEPROM as the analyser and the browser read it:
// the range from two typed addresses, the read of one byte pair, and the
// comparison of two readings byte by byte.
#include "corvane/core/RadioWait.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

class CCatLink;
class QWidget;

struct CEepromRange {
    uint32_t nLowest = 0;
    uint32_t nCount = 0;
    uint32_t nHighest = 0;

    // The analyser's range: from the smaller to the larger address, the
    // byte count made even (the last read brings two bytes).
    static CEepromRange ForAnalyser(uint32_t nFrom, uint32_t nTo);
    // The browser's range: whole rows of 16 bytes, from the row holding the
    // smaller address to the row that starts at the larger address rounded
    // up to a row boundary.
    static CEepromRange ForBrowser(uint32_t nFrom, uint32_t nTo);
};

// The EEPROM pair at an address. Above the radio's highest address the
// radio has no EEPROM: both bytes read 0xFF and nothing is sent. FALSE when
// the radio did not answer; the two bytes are then left as they were.
bool ReadEepromPair(CCatLink* pLink, uint32_t nAddress, uint8_t& nFirst, uint8_t& nSecond);

// One byte that differs between two readings of a range.
struct CEepromChange {
    uint32_t nAddress = 0;
    uint8_t nBase = 0;
    uint8_t nCurrent = 0;
    QString strBitsOn;   // "0, 3": bits set now that were clear
    QString strBitsOff;  // bits clear now that were set

    // "0x%04X", "0x%02X", "0x%02X", bits on, bits off.
    QStringList Row() const;
};

// Every byte of the range that differs between the baseline and the current
// reading; bytes whose read failed in either reading are left out (they were
// never seen, so they cannot be said to have changed).
QList<CEepromChange> CompareReadings(uint32_t nLowest, const QByteArray& baseline, const QByteArray& current,
                                     const std::vector<bool>& baselineRead, const std::vector<bool>& currentRead);

// A read of a range, pair by pair, that the operator may give up: once the
// radio keeps it waiting, a window with Cancel shows; Cancel cuts the read
// under way short and ends the run, and so does a radio that answers
// nothing for a few pairs in a row.
class CEepromRangeRun {
public:
    static constexpr int kSilentPairs = 3;

    // bSteps: the windows go on between two pairs too, so the wait window
    // (and its Cancel) comes up in a long read of a radio that answers at its
    // pace; otherwise only once the radio is slow.
    CEepromRangeRun(CCatLink* pLink, QWidget* pParent, const QString& strCaption, bool bSteps = true);
    CEepromRangeRun(const CEepromRangeRun&) = delete;
    CEepromRangeRun& operator=(const CEepromRangeRun&) = delete;

    // Before the pair at the address: FALSE once the run is over.
    bool Go(uint32_t nAddress);
    // After a pair that was tried.
    void Tried(bool bRead);
    bool Stopped() const { return m_bStopped; }
    bool Cancelled() const { return m_bStopped && !m_bSilent; }
    // What a stopped run read and did not read of the range ("" when it ran
    // to its end).
    QString StopText(uint32_t nLowest, uint32_t nHighest) const;

private:
    CCatLink* m_pLink;
    CRadioWait m_wait;
    bool m_bSteps;
    int m_nSilent = 0;
    bool m_bSilent = false;
    bool m_bStopped = false;
    uint32_t m_nStoppedAt = 0;
};

// The pairs of a run of single reads, with the link's exchange count after
// each: a reply that comes late may show, some reads on, that pairs read
// while it was owed hold it instead of their own. Those are read again.
class CPairDoubts {
public:
    explicit CPairDoubts(CCatLink* pLink);
    CPairDoubts(const CPairDoubts&) = delete;
    CPairDoubts& operator=(const CPairDoubts&) = delete;

    // The pair (its index in the run) was read.
    void Read(size_t nPair);
    // The pairs read since put in doubt, oldest first; they count as not
    // read until Read is called for them again.
    std::vector<size_t> Doubted();

private:
    CCatLink* m_pLink;
    int m_nDoubted;
    std::map<size_t, int> m_readAt;
};
