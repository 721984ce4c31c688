/*
 * Reads and writes bit fields, single bits and two-byte words of the radio's EEPROM, and fields of
 * the current band record, through a CAT link. Every read stores its outcome under a Key: a
 * confirmed read records the value, an unconfirmed one marks the field unsure. Writes go only to
 * fields not marked unsure, read the current value first and send nothing when it already matches.
 * When a write is skipped, the link is told through its Note calls.
 */
#include "corvane/memory/EepromFields.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/Settings.h"
#include "corvane/memory/ToolSupport.h"

#include <algorithm>

CEepromFields::CEepromFields(CCatLink* pLink) : m_pLink(ToolSupport::Link(pLink)) {}

uint8_t CEepromFields::Mask(int nWidth)
{
    static const uint8_t masks[9] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};
    // Widths outside 0 to 8 are clamped, so 9 gives 0xFF and -1 gives 0x00.
    return masks[std::clamp(nWidth, 0, 8)];
}

int CEepromFields::Key(uint16_t nAddress, int nShift, int nWidth, bool bBand)
{
    // Band flag in bit 24, address in bits 8-23, shift in bits 4-7, width in bits 0-3. Key(0x0123,
    // 2, 3) is 0x012323, and with the band flag 0x1012323; words use width 0x0F, which no field
    // width of 0 to 8 takes.
    return (bBand ? 1 << 24 : 0) | int(nAddress) << 8 | (nShift & 0x0F) << 4 | (nWidth & 0x0F);
}

void CEepromFields::NoteRead(int nKey, bool bConfirmed, int nValue) const
{
    m_bLastConfirmed = bConfirmed;
    if (bConfirmed) {
        m_unsure.remove(nKey);
        m_lastRead.insert(nKey, nValue);
    } else {
        m_unsure.insert(nKey);
        m_lastRead.remove(nKey);
    }
}

void CEepromFields::ReadBeforeWriteFailed(int nKey, int nValue) const
{
    const auto last = m_lastRead.constFind(nKey);
    // Nothing is lost when the value to write equals the last confirmed read; otherwise the link
    // is told a write went unread.
    if (last != m_lastRead.constEnd() && *last == nValue)
        return;
    m_pLink->NoteUnreadWrite();
}

bool CEepromFields::MayWrite(int nKey) const
{
    if (!m_pLink)
        return false;
    // A field whose last read was unconfirmed is not written until a confirmed read clears it.
    if (m_unsure.contains(nKey)) {
        m_pLink->NoteUnreadWrite();
        return false;
    }
    return true;
}

bool CEepromFields::GetBit(uint16_t nAddress, int nBit) const
{
    return GetField(nAddress, nBit, 1) != 0;
}

uint8_t CEepromFields::GetField(uint16_t nAddress, int nShift, int nWidth) const
{
    // Without a link the read counts as unconfirmed and gives 0, but no key is marked.
    if (!m_pLink) {
        m_bLastConfirmed = false;
        return 0;
    }
    int value = 0;
    const bool confirmed = m_pLink->ReadEepromField(nAddress, nShift, nWidth, value);
    NoteRead(Key(nAddress, nShift, nWidth), confirmed, value);
    return uint8_t(value);
}

bool CEepromFields::BandRecordAddress(uint16_t& nAddress) const
{
    nAddress = 0;
    if (!m_pLink)
        return false;
    const CSettings& settings = GetSettings();
    const uint32_t size = settings.GetBandRecordSize();
    int vfoB = 0;
    int band = 0;
    // Bit 0 of EE_VFO_FLAGS picks the VFO, which picks the high or low nibble of EE_BANDS as the
    // band. With a record size of 16, band 3 and 11 bands per VFO, VFO B gives base + 48 + 176.
    if (!m_pLink->ReadEepromField(CCatLink::EE_VFO_FLAGS, 0, 1, vfoB) ||
        !m_pLink->ReadEepromField(CCatLink::EE_BANDS, vfoB ? 4 : 0, 4, band))
        return false;
    uint32_t address = settings.GetVfoBase() + uint32_t(band) * size;
    if (vfoB)
        address += settings.GetBandsPerVfo() * size;
    nAddress = uint16_t(address);
    return true;
}

uint16_t CEepromFields::BandRecordAddress() const
{
    uint16_t address = 0;
    BandRecordAddress(address);
    return address;
}

uint8_t CEepromFields::GetBandField(int nOffset, int nShift, int nWidth) const
{
    uint16_t base = 0;
    // Keyed by offset, not address, so one band field's unsure mark holds across every band and
    // VFO.
    const int key = Key(uint16_t(nOffset), nShift, nWidth, true);
    if (!BandRecordAddress(base)) {
        NoteRead(key, false, 0);
        return 0;
    }
    int value = 0;
    const bool confirmed = m_pLink->ReadEepromField(uint16_t(base + nOffset), nShift, nWidth, value);
    NoteRead(key, confirmed, value);
    return uint8_t(value);
}

uint16_t CEepromFields::GetWord(uint16_t nAddress) const
{
    uint8_t first = 0;
    uint8_t second = 0;
    m_bLastConfirmed = false;
    if (m_pLink) {
        const bool confirmed = m_pLink->ReadEepromConfirmed(nAddress, first, second);
        // The first byte is the high one: 0x12 then 0x34 reads as 0x1234.
        NoteRead(Key(nAddress, 0, 0x0F), confirmed, first << 8 | second);
    }
    return uint16_t(first << 8 | second);
}

void CEepromFields::SetBit(uint16_t nAddress, int nBit, bool bState) const
{
    const int key = Key(nAddress, nBit, 1);
    if (!MayWrite(key))
        return;
    int current = 0;
    if (!m_pLink->ReadEepromField(nAddress, nBit, 1, current)) {
        ReadBeforeWriteFailed(key, bState ? 1 : 0);
        return;
    }
    // Nothing is sent when the bit already has the wanted state.
    if ((current != 0) == bState)
        return;
    m_pLink->SetEepromBit(nAddress, nBit, bState ? 1 : 0, QString());
}

void CEepromFields::SetField(uint16_t nAddress, int nShift, int nWidth, uint8_t nValue) const
{
    const int key = Key(nAddress, nShift, nWidth);
    if (MayWrite(key))
        WriteField(key, nAddress, nShift, nWidth, nValue);
}

void CEepromFields::WriteField(int nKey, uint16_t nAddress, int nShift, int nWidth, uint8_t nValue) const
{
    // Bits beyond the field belong to other settings.
    nValue &= Mask(nWidth);
    int current = 0;
    if (!m_pLink->ReadEepromField(nAddress, nShift, nWidth, current)) {
        ReadBeforeWriteFailed(nKey, nValue);
        return;
    }
    if (current == nValue)
        return;
    // Width 3 at shift 2 gives mask 0x1C; value 5 goes out as 0x14, leaving the other bits of the
    // byte alone.
    const uint8_t mask = uint8_t(Mask(nWidth) << nShift);
    m_pLink->WriteEepromBits(nAddress, mask, uint8_t(nValue << nShift), QString());
}

void CEepromFields::SetBandField(int nOffset, int nShift, int nWidth, uint8_t nValue) const
{
    const int key = Key(uint16_t(nOffset), nShift, nWidth, true);
    if (!MayWrite(key))
        return;
    uint16_t base = 0;
    if (!BandRecordAddress(base)) {
        // The band record could not be found, so its current value is unknown and this counts as a
        // failed read before the write.
        ReadBeforeWriteFailed(key, nValue & Mask(nWidth));
        return;
    }
    WriteField(key, uint16_t(base + nOffset), nShift, nWidth, nValue);
}

void CEepromFields::SetWord(uint16_t nAddress, uint16_t nValue) const
{
    const int key = Key(nAddress, 0, 0x0F);
    if (!MayWrite(key))
        return;
    uint8_t first = 0;
    uint8_t second = 0;
    if (!m_pLink->ReadEepromConfirmed(nAddress, first, second)) {
        ReadBeforeWriteFailed(key, nValue);
        return;
    }
    if (uint16_t(first << 8 | second) == nValue)
        return;
    // Both bytes are sent together, high byte first.
    m_pLink->WriteEepromWord(nAddress, uint8_t(nValue >> 8), uint8_t(nValue));
    // The word write has no check of its own.
    if (!m_pLink->ReadEepromConfirmed(nAddress, first, second))
        m_pLink->NoteUnansweredWrite();
    else if (uint16_t(first << 8 | second) != nValue)
        m_pLink->NoteUnconfirmedWrite();
}
