#pragma once
// The radio's menu settings as bits, bit fields and words of its EEPROM.
// Reads go to the radio every time; a set reads the setting first and sends
// the verified masked write only when the radio holds another value, so a
// setting that is already right costs one read and nothing else.
// Reads are confirmed (two answers that agree); a setting whose last read
// could not be confirmed is not written back, since what the page shows for
// it is not what the radio holds, and the write counts as unconfirmed.
#include <QHash>
#include <QSet>
#include <cstdint>

class CCatLink;

class CEepromFields {
public:
    // The link defaults to the application's; without one every read gives 0
    // and nothing is written.
    explicit CEepromFields(CCatLink* pLink = nullptr);

    bool GetBit(uint16_t nAddress, int nBit) const;
    // (byte >> shift) & the mask of the width (0 to 8 bits).
    uint8_t GetField(uint16_t nAddress, int nShift, int nWidth) const;
    // A field of the band record the active VFO is on.
    uint8_t GetBandField(int nOffset, int nShift, int nWidth) const;
    // Two bytes, the lower address the high byte.
    uint16_t GetWord(uint16_t nAddress) const;

    void SetBit(uint16_t nAddress, int nBit, bool bState) const;
    void SetField(uint16_t nAddress, int nShift, int nWidth, uint8_t nValue) const;
    void SetBandField(int nOffset, int nShift, int nWidth, uint8_t nValue) const;
    void SetWord(uint16_t nAddress, uint16_t nValue) const;

    // The band record of the active VFO, looked up afresh (EEPROM 0x55 bit 0
    // for VFO A or B, 0x59 for the band of each), whatever the radio's
    // memory mode.
    uint16_t BandRecordAddress() const;

    static uint8_t Mask(int nWidth);

    // Whether the last Get above had the radio's answer: FALSE when its value
    // stands for nothing the radio said and must show as unknown.
    bool LastReadConfirmed() const { return m_bLastConfirmed; }
    // Whether every setting had the radio's answer at its last read.
    bool AllReadConfirmed() const { return m_unsure.isEmpty(); }

    CCatLink* Link() const { return m_pLink; }

private:
    static int Key(uint16_t nAddress, int nShift, int nWidth, bool bBand = false);
    // Remembers whether the last read of a setting was confirmed, and what it gave.
    void NoteRead(int nKey, bool bConfirmed, int nValue) const;
    // FALSE, counted as an unconfirmed write, when the setting cannot be written safely.
    bool MayWrite(int nKey) const;
    // The read before a write went unanswered: the operator cancelled the
    // run, or the line went. A setting still as it was last read was not
    // changed and had nothing to write; a changed one counts as a write
    // given up for want of a reading.
    void ReadBeforeWriteFailed(int nKey, int nValue) const;
    // The read, compare and masked write of a field, the setting under nKey.
    void WriteField(int nKey, uint16_t nAddress, int nShift, int nWidth, uint8_t nValue) const;
    bool BandRecordAddress(uint16_t& nAddress) const;

    CCatLink* m_pLink;
    mutable QSet<int> m_unsure;
    // The value each setting had at its last confirmed read.
    mutable QHash<int, int> m_lastRead;
    mutable bool m_bLastConfirmed = true;
};
