/*
 * Turns radio settings into EEPROM changes. Each setter picks an address, a mask and a value, and
 * hands them to WriteEepromBits or SetEepromBit, which read the byte, change only the masked bits
 * and confirm the result. Settings held per band or memory channel go through SetBandRecordBit or
 * WriteBandRecordBits, which first locate the record for where the radio is now. Scan starts are
 * checked with RefuseScanOnKeyed so nothing is written while the transmitter is known to be keyed.
 * The memory-mode methods clear memory clarifiers through the optional m_pMemoryHooks, then
 * rewrite the VFO flag byte.
 */
#include "corvane/core/CatLink.h"

void CCatLink::SetAgc(int nAgc)
{
    // Out-of-range values write 0 and log an empty name.
    static const char* const names[4] = {"AGC Auto", "AGC Fast", "AGC Slow", "AGC Off"};
    const bool known = nAgc >= 0 && nAgc <= 3;
    const int value = known ? nAgc : 0;
    WriteEepromBits(EE_AGC_NB, 0x03, uint8_t(value),
                    QString::asprintf("%s, Address = %04X, Offset = %d, Value = %d", known ? names[nAgc] : "",
                                      EE_AGC_NB, 3, value));
}

void CCatLink::SetNoiseBlanker(bool bOn)
{
    // The EE_AGC_NB byte holds AGC in bits 0–1, the noise blanker in bit 5 and FST in bit 7.
    SetEepromBit(EE_AGC_NB, 5, bOn, bOn ? QStringLiteral("NB On") : QStringLiteral("NB Off"));
}

void CCatLink::SetFst(bool bOn)
{
    // Stored inverted: a clear bit means FST on.
    SetEepromBit(EE_AGC_NB, 7, !bOn, QStringLiteral("Set FST On / Off"));
}

void CCatLink::SetRfKnob()
{
    // Bit 7 of EE_KNOB: 0 gives RF, 1 gives SQL.
    SetEepromBit(EE_KNOB, 7, 0, QStringLiteral("Set RF On"));
}

void CCatLink::SetSqlKnob()
{
    SetEepromBit(EE_KNOB, 7, 1, QStringLiteral("Set SQL On"));
}

void CCatLink::SetTxPower(int nLevel)
{
    // nLevel is not range-checked; the 0x03 mask keeps only its low two bits, so 5 would store 1.
    WriteEepromBits(EE_TX_POWER, 0x03, uint8_t(nLevel), QStringLiteral("Setting Tx power level"));
}

void CCatLink::DualWatchOn()
{
    // Dual watch (0x18) and priority scan (0x10) share bits 3–4, so turning either off clears the
    // other too.
    WriteEepromBits(EE_TX_POWER, 0x18, 0x18, QStringLiteral("Dual Watch On"));
}

void CCatLink::DualWatchOff()
{
    WriteEepromBits(EE_TX_POWER, 0x18, 0x00, QStringLiteral("Dual Watch Off"));
}

void CCatLink::PriorityScanOn()
{
    // Only the scan starts are refused while keyed; PriorityScanOff and StopScanning are always
    // sent.
    if (RefuseScanOnKeyed(QStringLiteral("Priority Scan On")))
        return;
    WriteEepromBits(EE_TX_POWER, 0x18, 0x10, QStringLiteral("Priority Scan On"));
}

void CCatLink::PriorityScanOff()
{
    WriteEepromBits(EE_TX_POWER, 0x18, 0x00, QStringLiteral("Priority Scan Off"));
}

void CCatLink::StopScanning()
{
    WriteEepromBits(EE_TX_POWER, 0x60, 0x00, QStringLiteral("Stop scanning"));
}

void CCatLink::DisablePms()
{
    SetEepromBit(EE_VFO_FLAGS, 3, 0, QStringLiteral("Disable PMS"));
}

void CCatLink::StartScanningUp()
{
    if (RefuseScanOnKeyed(QStringLiteral("Start scanning up")))
        return;
    // Bits 5–6 of EE_TX_POWER: 0x40 starts scanning up, 0x00 stops.
    WriteEepromBits(EE_TX_POWER, 0x60, 0x40, QStringLiteral("Start scanning up"));
}

void CCatLink::SetAttenuator(bool bOn)
{
    // Byte 2 of the current band or memory record: bit 4 is ATT, bit 5 is IPO.
    SetBandRecordBit(2, 4, bOn, bOn ? QStringLiteral("ATT On") : QStringLiteral("ATT Off"));
}

void CCatLink::SetIpo(bool bOn)
{
    SetBandRecordBit(2, 5, bOn, bOn ? QStringLiteral("IPO On") : QStringLiteral("IPO Off"));
}

void CCatLink::SetNarrow(bool bFm, bool bOn)
{
    // Both sit in record byte 1: FM narrow in bit 3, the optional filter in bit 4.
    if (bFm)
        SetBandRecordBit(1, 3, bOn, bOn ? QStringLiteral("FM Narrow On") : QStringLiteral("FM Narrow Off"));
    else
        SetBandRecordBit(1, 4, bOn, bOn ? QStringLiteral("Optional Filter On") : QStringLiteral("Optional Filter Off"));
}

void CCatLink::WriteCtcssToneIndex(int nIndex)
{
    // The CTCSS index takes the low six bits of byte 6 (0–63) and the DCS index the low seven bits
    // of byte 7 (0–127); higher bits of a larger index are lost.
    WriteBandRecordBits(6, 0x3F, uint8_t(nIndex), QStringLiteral("Setting CTCSS frequency"));
}

void CCatLink::WriteDcsCodeIndex(int nIndex)
{
    WriteBandRecordBits(7, 0x7F, uint8_t(nIndex), QStringLiteral("Setting DCS tone"));
}

void CCatLink::ToggleAntenna()
{
    uint8_t flags = 0, bands = 0, antenna = 0, unused = 0;
    // A misread band or socket bit would switch the wrong socket.
    if (!ReadEepromConfirmed(EE_VFO_FLAGS, flags, unused) || !ReadEepromConfirmed(EE_BANDS, bands, unused) ||
        !ReadEepromConfirmed(EE_ANTENNA, antenna, unused)) {
        NoteUnreadWrite();
        return;
    }
    // Bit 0 set selects VFO B's band in the high nibble. Example: flags 0x01 and bands 0xC3 give
    // band 12, so bit 4 is used.
    const int band = (flags & 0x01) ? bands >> 4 : bands & 0x0F;
    int bit = 0;
    const char* name = "Default";
    // Bands 9–13 have their own socket bits 1–5; every other band shares bit 0.
    switch (band) {
    case 9: bit = 1; name = "50MHz"; break;
    case 10: bit = 2; name = "FM broadcast"; break;
    case 11: bit = 3; name = "Air"; break;
    case 12: bit = 4; name = "144MHz"; break;
    case 13: bit = 5; name = "430MHz"; break;
    default: break;
    }
    const bool rear = antenna & (1 << bit);
    // The bit is inverted; the log text names the socket from the bit as read before the write.
    SetEepromBit(EE_ANTENNA, bit, rear ? 0 : 1,
                 QStringLiteral("Set %1 antenna = %2").arg(QLatin1String(name), rear ? QStringLiteral("rear")
                                                                                     : QStringLiteral("front")));
}

void CCatLink::ClearMemoryClarifiers()
{
    if (m_pMemoryHooks)
        m_pMemoryHooks->ClearClarifiers();
}

void CCatLink::SwitchToMemoryMode()
{
    ClearMemoryClarifiers();
    // Results are ignored. Setting bits 5–6 to 0x40 sets memory mode (bit 6) and clears M-Tune
    // (bit 5).
    WriteEepromBits(EE_MEMORY_FLAGS, 0xFF, 0, QString());
    WriteEepromBits(EE_VFO_FLAGS, 0x60, 0x40, QString());
}

void CCatLink::SelectMemoryChannel(int nChannel)
{
    ClearMemoryClarifiers();
    // Memory mode on a channel the radio did not take would be the wrong channel.
    if (!WriteEepromBits(EE_MEMORY_CHANNEL, 0xFF, uint8_t(nChannel), QString()))
        return;
    // Without a panel this is always written; with one, only when the panel is not already in
    // memory mode.
    if (!(m_pPanel && m_pPanel->IsMemoryMode())) {
        WriteEepromBits(EE_MEMORY_FLAGS, 0xFF, 0, QString());
        WriteEepromBits(EE_VFO_FLAGS, 0x60, 0x40, QString());
    }
}

void CCatLink::LeaveMemoryMode()
{
    ClearMemoryClarifiers();
    // Up to five passes, each rereading the flags. From the second pass on, it stops once M-Tune
    // and memory are clear and bit 7 is set. Example: flags 0x60 clear bit 5, clear bit 6 and set
    // bit 7, then the next pass reads 0x80 and stops.
    for (int pass = 0; pass < 5; ++pass) {
        uint8_t flags = 0;
        uint8_t memory = 0;
        if (!ReadEepromConfirmed(EE_VFO_FLAGS, flags, memory)) {
            NoteUnreadWrite();
            return;
        }
        const bool memoryTune = (flags & 0x60) == 0x60;
        if (pass > 0 && !memoryTune && !(flags & 0x40) && (flags & 0x80))
            break;
        // A write given up has had its attempts: another pass would only
        // repeat them.
        if (memoryTune && !SetEepromBit(EE_VFO_FLAGS, 5, 0, QStringLiteral("Switch M-Tune Off")))
            return;
        if ((flags & 0x40) && !SetEepromBit(EE_VFO_FLAGS, 6, 0, QStringLiteral("Switch Memory Off")))
            return;
        if (!(flags & 0x80) && !SetEepromBit(EE_VFO_FLAGS, 7, 1, QStringLiteral("Enable VFO")))
            return;
        // memory is the second byte returned with the flags; when it is non-zero, EE_MEMORY_FLAGS
        // is zeroed.
        if (memory != 0 && !WriteEepromBits(EE_MEMORY_FLAGS, 0xFF, 0, QStringLiteral("Disabling Memory mode")))
            return;
    }
}

void CCatLink::SwitchMTuneOff()
{
    for (int pass = 0; pass < 5; ++pass) {
        uint8_t flags = 0;
        uint8_t unused = 0;
        if (!ReadEepromConfirmed(EE_VFO_FLAGS, flags, unused)) {
            NoteUnreadWrite();
            return;
        }
        if (pass > 0 && (flags & 0x60) != 0x60)
            break;
        // Unlike LeaveMemoryMode, a failed write does not end the loop; the next pass rereads and
        // tries again.
        SetEepromBit(EE_VFO_FLAGS, 5, 0, QStringLiteral("Switch M-Tune Off"));
    }
}

void CCatLink::TuneToMemoryChannel(int nChannel)
{
    // With no hooks set, nothing happens.
    if (m_pMemoryHooks)
        m_pMemoryHooks->TuneToMemoryChannel(nChannel);
}
