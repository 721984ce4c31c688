#pragma once
// The read sequence of one front-panel poll: frequency and mode, transmitter
// and receiver status, six EEPROM words, the other VFO's record, the record
// in use and the transmit meter, over the CAT link, whole or a read at a
// time. A read the radio leaves unanswered never passes for its state.
#include "corvane/frontpanel/PollSteps.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <cstdint>

class CCatLink;
class CPanelMemoryList;
class CSettings;
struct CRadioStatus;

class CRadioPoll {
public:
    CRadioPoll(CCatLink& link, const CSettings& settings, CPanelMemoryList* pMemoryList = nullptr);

    void SetMemoryList(CPanelMemoryList* pMemoryList) { m_pMemoryList = pMemoryList; }

    // Fills the record (zeroed by the caller; its read-extra field set as
    // wanted). nCurrentChannel is the channel the panel already knows
    // (99999 none): the hint for finding the memory channel.
    void ReadRadioStatus(CRadioStatus& status, int nCurrentChannel);
    // The same reads, one per step; the record must outlive the steps, and
    // is whole only once they have ended.
    CPollSteps Steps(CRadioStatus& status, int nCurrentChannel);

    // The receiver status the polls last read (0 before any).
    uint8_t LastRxStatus() const { return m_nLastRxStatus; }

    // EEPROM addresses of the band records.
    uint32_t VfoRecordAddress(bool bVfoA, int nBand) const;

private:
    struct PairRead {
        uint32_t nAddress;
        uint8_t* pFirst;
        uint8_t* pSecond;
    };
    // EEPROM pairs, each asked again once unless the radio has stopped
    // answering; unanswered, the last answer for that address stands in, and
    // without one the record is incomplete.
    CPollSteps ReadPairs(CRadioStatus& status, QList<PairRead> pairs);
    // An unanswered read is asked again once, unless the radio left the
    // exchange before it unanswered too (and that one was already the
    // second try).
    bool Again(bool bRead) const;
    // Before each read: the replies still owed are waited for, as long as
    // the poll's share allows. FALSE: not asked (nor the rest of the poll).
    bool AwaitLate();

    CCatLink& m_link;
    const CSettings& m_settings;
    CPanelMemoryList* m_pMemoryList;
    // The last answer of each EEPROM pair the poll reads.
    QHash<uint32_t, QPair<uint8_t, uint8_t>> m_lastPairs;
    uint8_t m_nLastRxStatus = 0;
    uint8_t m_lastTxMeter[2] = {};
    // What the poll under way may still spend waiting for late replies: a
    // radio that answers one read in three late must not hold the window's
    // thread for the whole of each.
    int m_nLateWaitLeftMs = 0;
    bool m_bHeldBack = false;  // the rest of the poll under way is not asked

public:
    static constexpr int kLateWaitPerPollMs = 2000;
};
