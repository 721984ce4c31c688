/*
 * Reads one memory record from the radio and turns its packed bytes into numbers and then into
 * display text. Decode reads as many bytes as the settings give for a record, starting at the
 * address given to the constructor, and then calls DecodeBytes. DecodeBytes first pulls each bit
 * field into a numeric member, then builds each text member from those numbers, so the text is
 * only valid after a decode. The frequencies, offset and label come from fixed byte positions
 * within the record.
 */
#include "corvane/core/MemoryRecordText.h"

#include "corvane/core/FieldDecoders.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/Settings.h"

namespace {
// Text for a single-bit flag: "On" when set, else "Off".
QString onOff(bool b)
{
    return b ? QStringLiteral("On") : QStringLiteral("Off");
}
} // namespace

// Only keeps the address; no bytes are read until Decode is called.
CMemoryRecordText::CMemoryRecordText(uint32_t nAddress) : m_nRecordAddress(nAddress) {}

void CMemoryRecordText::Decode()
{
    Read(m_nRecordAddress, GetSettings().GetMemoryRecordSize());
    // Decoding works on the bytes Read has just stored, so it must come after the read.
    DecodeBytes();
}

void CMemoryRecordText::DecodeBytes()
{
    m_nMode = uint8_t(GetBits(0, 0, 3));
    m_bTagOn = IsBitSet(0, 7);
    m_nRange = uint8_t(GetBits(1, 0, 3));
    m_bFmNarrow = IsBitSet(1, 3);
    m_bCwNarrow = IsBitSet(1, 4);
    // A two-bit field, so the shift is 0 to 3; the value 3 selects split mode further down.
    m_nShift = uint8_t(GetBits(1, 6, 2));
    // Where the memory record, the repeater settings and the editor keep it.
    m_nToneMode = uint8_t(GetBits(4, 0, 2));
    m_bAtt = IsBitSet(2, 4);
    m_bIpo = IsBitSet(2, 5);
    m_nSkip = uint8_t(GetBits(2, 7, 1));
    m_nFmStep = uint8_t(GetBits(3, 0, 3));
    m_nAmStep = uint8_t(GetBits(3, 3, 3));
    m_nSsbStep = uint8_t(GetBits(3, 6, 2));
    m_nCtcss = uint8_t(GetBits(6, 0, 6));
    m_nDcs = uint8_t(GetBits(kDcsByte, 0, 7));
    // 10 Hz units in the record.
    m_nRxFrequency = uint32_t(uint64_t(GetWord32(10)) * 10);
    // Same 10 Hz units as the receive frequency, and the same widening before the multiply.
    m_nTxFrequency = uint32_t(uint64_t(GetWord32(14)) * 10);
    m_nOffset = GetWord24(15);

    m_strMode = EepromModeText(m_nMode).GetText();
    m_strTagOn = onOff(m_bTagOn);
    m_strRange = FrequencyRangeName(m_nRange).GetText();
    m_strFmNarrow = onOff(m_bFmNarrow);
    m_strCwNarrow = onOff(m_bCwNarrow);
    m_strShift = RepeaterShiftName(m_nShift).GetName();
    m_strToneMode = ToneModeName(m_nToneMode).GetText();
    m_strAtt = onOff(m_bAtt);
    m_strIpo = onOff(m_bIpo);
    m_strSkip = SkipName(m_nSkip).GetText();
    m_strFmStep = FmStepName(m_nFmStep).GetText();
    m_strAmStep = AmStepName(m_nAmStep).GetText();
    m_strSsbStep = SsbStepName(m_nSsbStep).GetText();
    m_strCtcss = ByteText(m_nCtcss).GetText();
    m_strDcs = ByteText(m_nDcs).GetText();
    m_strRxFrequency = CFrequencyText(m_nRxFrequency, CFrequencyText::FORM_HZ).GetText();
    // With shift 3 only the transmit frequency is shown and the offset text is left empty; with 0,
    // 1 or 2 only the offset is shown and the transmit text is empty.
    const bool split = m_nShift == 3;
    m_strTxFrequency = split ? CFrequencyText(m_nTxFrequency, CFrequencyText::FORM_HZ).GetText() : QString();
    m_strOffset = split ? QString() : OffsetText(m_nOffset).GetText();
    m_strLabel.clear();
    // The label is at most 8 characters from bytes 18 to 25, each byte taken as one Latin-1
    // character. It also stops at the end of the bytes actually read, so a short record gives a
    // shorter label.
    for (uint32_t i = 18; i < 26 && i < GetCount(); ++i) {
        const uint8_t c = Byte(i);
        // 0xFF ends the label early; for example, bytes 'A','B',0xFF give the label "AB".
        if (c == 0xFF)
            break;
        m_strLabel += QChar::fromLatin1(char(c));
    }
}
