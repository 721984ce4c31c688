/*
 * Fills the block from the radio one pair of bytes per CAT read and serves bits and big-endian
 * words from it by position inside the block. Each getter first checks that its bytes lie within
 * the count asked for, and gives 0 outside it or for a bit or shift outside 0-7.
 */
#include "corvane/core/EepromBlock.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RadioApp.h"

void CEepromBlock::Read(uint32_t nAddress, uint32_t nCount)
{
    m_nAddress = nAddress;
    m_nCount = nCount;
    // An odd count gets one spare byte so the last pair read has room for its second byte: count 5
    // gives 6 bytes, read at positions 0, 2 and 4.
    m_bytes = QByteArray(qsizetype(nCount + (nCount & 1)), '\0');
    m_bWhole = false;
    CRadioApp* app = GetRadioApp();
    if (!app)
        return;
    auto* data = reinterpret_cast<uint8_t*>(m_bytes.data());
    for (uint32_t i = 0; i < nCount; i += 2)
        if (!app->GetCatLink().ReadEepromAt(uint16_t(nAddress + i), data[i], data[i + 1]))
            return;
    // Reached only when every pair was answered; an early return leaves the rest zero and the
    // block not whole.
    m_bWhole = true;
}

int CEepromBlock::IsBitSet(uint32_t nPosition, int nBit) const
{
    if (!Inside(nPosition, 1) || nBit < 0 || nBit > 7)
        return 0;
    return (Byte(nPosition) >> nBit) & 1;
}

uint32_t CEepromBlock::GetBits(uint32_t nPosition, int nShift, int nWidth) const
{
    if (!Inside(nPosition, 1) || nShift < 0 || nShift > 7 || nWidth < 0)
        return 0;
    // A byte has eight bits, so wider fields are cut to 8. With the byte 0xB8, shift 3 and width
    // 2: 0xB8 >> 3 is 0x17, and 0x17 & 3 is 3.
    if (nWidth > 8)
        nWidth = 8;
    return (uint32_t(Byte(nPosition)) >> nShift) & ((1u << nWidth) - 1);
}

uint32_t CEepromBlock::GetWord32(uint32_t nPosition) const
{
    if (!Inside(nPosition, 4))
        return 0;
    return uint32_t(Byte(nPosition)) << 24 | uint32_t(Byte(nPosition + 1)) << 16 | uint32_t(Byte(nPosition + 2)) << 8 |
           Byte(nPosition + 3);
}

uint32_t CEepromBlock::GetWord24(uint32_t nPosition) const
{
    if (!Inside(nPosition, 3))
        return 0;
    return uint32_t(Byte(nPosition)) << 16 | uint32_t(Byte(nPosition + 1)) << 8 | Byte(nPosition + 2);
}
