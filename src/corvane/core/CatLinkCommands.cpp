/*
 * Builds the five-byte CAT frames the radio takes, four parameter bytes followed by an opcode, and
 * sends them. Reads go through Transact with a fixed reply length. Set commands go through
 * SetCommand, which sends the frame and then reads a one-byte acknowledgement. Before anything is
 * sent, a frequency is checked by Receivable against the eight-digit BCD limit and the receiver's
 * coverage, then packed by PackBcd. SetFrequency records what it sent in m_bFrequencySent and
 * m_nSentTenHz, and the poll collects that once through TakeSentFrequency.
 */
#include "corvane/core/CatLink.h"

#include "corvane/core/RadioApp.h"
#include "corvane/core/ReceiverCoverage.h"
#include "platform/Sleeper.h"

#include <cstring>
#include <utility>

namespace {
// Frequencies and offsets travel as eight BCD digits of 10 Hz.
constexpr uint32_t kBcdLimit = 100000000;
} // namespace

// Packs big-endian BCD, two digits per byte with the higher digit in the upper nibble, filling
// bytes[3] first. Example: 14,250,000 Hz is 1,425,000 tens, which packs as 01 42 50 00. Only eight
// digits fit, so callers keep values below kBcdLimit.
void PackBcd(uint32_t nValue, uint8_t bytes[4])
{
    for (int i = 3; i >= 0; --i) {
        const uint32_t low = nValue % 10;
        nValue /= 10;
        const uint32_t high = nValue % 10;
        nValue /= 10;
        bytes[i] = uint8_t(high << 4 | low);
    }
}

// ---------------------------------------------------------------- reads

bool CCatLink::ReadFrequencyAndMode(uint32_t& nFrequencyBytes, uint8_t& nMode)
{
    // Outputs are zeroed first, so a failed exchange leaves 0 rather than stale values.
    nFrequencyBytes = 0;
    nMode = 0;
    const uint8_t command[5] = {0, 0, 0, 0, 0x03};
    uint8_t reply[5];
    if (!Transact(command, 5, reply, 5, QStringLiteral("Read frequency and mode")))
        return false;
    // The four frequency bytes are copied in the order they arrived, so this is the raw wire bytes
    // held in an integer, not a decoded frequency.
    std::memcpy(&nFrequencyBytes, reply, 4);
    nMode = reply[4];
    return true;
}

bool CCatLink::ReadRxStatus(uint8_t& nStatus)
{
    nStatus = 0;
    const uint8_t command[5] = {0, 0, 0, 0, 0xE7};
    uint8_t reply[1];
    if (!Transact(command, 5, reply, 1, QStringLiteral("Read RX status")))
        return false;
    nStatus = reply[0];
    return true;
}

bool CCatLink::ReadTxStatus(uint8_t& nStatus)
{
    nStatus = 0;
    const uint8_t command[5] = {0, 0, 0, 0, 0xF7};
    uint8_t reply[1];
    if (!Transact(command, 5, reply, 1, QStringLiteral("Read TX status")))
        return false;
    nStatus = reply[0];
    // 0xFF is the status taken as not transmitting, so the keyed marker is cleared.
    if (nStatus == 0xFF)
        MarkKeyed(false);
    return true;
}

bool CCatLink::ReadTxMeter(uint8_t& nFirst, uint8_t& nSecond)
{
    nFirst = 0;
    nSecond = 0;
    const uint8_t command[5] = {0, 0, 0, 0, 0xBD};
    uint8_t reply[2];
    if (!Transact(command, 5, reply, 2, QStringLiteral("Read TX meter")))
        return false;
    nFirst = reply[0];
    nSecond = reply[1];
    return true;
}

// ---------------------------------------------------------------- set commands

bool CCatLink::SetCommand(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t opcode,
                          const QString& strDescription, uint8_t* pAnswer)
{
    const uint8_t command[5] = {p1, p2, p3, p4, opcode};
    if (!Send(command, 5, strDescription))
        return false;
    // The radio acknowledges with one byte; only its on/off commands give it
    // a meaning (0xF0: already so).
    uint8_t ack[1] = {0};
    const bool answered = ReadBytes(ack, 1, strDescription);
    // The answer byte is stored whether or not the read succeeded; callers such as SetPtt trust it
    // only when the return value is true.
    if (pAnswer)
        *pAnswer = ack[0];
    return answered;
}

void CCatLink::SetLock(bool bOn)
{
    // On/off pairs differ only in the top bit of the opcode (0x00/0x80 here, and 0x05/0x85,
    // 0x02/0x82, 0x0F/0x8F elsewhere). The acknowledgement is ignored.
    SetCommand(0, 0, 0, 0, bOn ? 0x00 : 0x80, QStringLiteral("Set lock"));
}

bool CCatLink::Receivable(uint32_t nTenHz)
{
    if (nTenHz >= kBcdLimit) {
        CRadioApp::Log(QStringLiteral("Set frequency refused: %1 Hz is 1 GHz or more").arg(uint64_t(nTenHz) * 10));
        return false;
    }
    // This cannot overflow: below 100,000,000 tens the value is under 1,000,000,000 Hz, which fits
    // in 32 bits.
    const uint32_t hz = nTenHz * 10;
    if (CReceiverCoverage::Contains(hz))
        return true;
    // The radio acknowledges such a frequency and stays where it is; the
    // operator is told instead, whichever path it came by.
    CRadioApp::Log(QStringLiteral("Set frequency refused: %1 Hz is outside what the FT-817 receives (%2)")
                       .arg(hz)
                       .arg(CReceiverCoverage::LimitsText()));
    // m_onRefused is optional and receives the refused frequency in Hz.
    if (m_onRefused)
        m_onRefused(hz);
    return false;
}

bool CCatLink::SetFrequency(uint32_t nTenHz)
{
    if (!Receivable(nTenHz))
        return false;
    // Refused before anything goes out: the next poll must not take the
    // radio's own frequency for a refusal of this one.
    if (!MayExchange(QStringLiteral("Set frequency %1 Hz").arg(uint64_t(nTenHz) * 10)))
        return false;
    if (m_bClarifierOn)
        SetClarifier(false);
    uint8_t bcd[4];
    PackBcd(nTenHz, bcd);
    // Also when no acknowledgement comes: the radio may have heard it.
    m_bFrequencySent = true;
    m_nSentTenHz = nTenHz;
    // The count and the m_onSent callback are updated before the frame goes out, so they include
    // sends the radio never acknowledged.
    ++m_nFrequenciesSent;
    if (m_onSent)
        m_onSent();
    return SetCommand(bcd[0], bcd[1], bcd[2], bcd[3], 0x01,
                      QStringLiteral("Set frequency %1 Hz").arg(uint64_t(nTenHz) * 10));
}

bool CCatLink::SetFrequencyHz(uint32_t nHz)
{
    // Truncates to 10 Hz: 14,250,005 Hz is sent as 14,250,000 Hz.
    return SetFrequency(nHz / 10);
}

bool CCatLink::SetOtherVfoFrequency(uint32_t nHz)
{
    // Refused before the VFO is touched.
    if (!Receivable(nHz / 10))
        return false;
    // The second toggle runs even when SetFrequency fails, so the radio ends on the VFO it started
    // on.
    ToggleVfo();
    const bool ok = SetFrequency(nHz / 10);
    ToggleVfo();
    // The poll reads the VFO in use, not this one.
    m_bFrequencySent = false;
    return ok;
}

bool CCatLink::TakeSentFrequency(uint32_t& nTenHz)
{
    nTenHz = m_nSentTenHz;
    // Returns the flag and clears it, so each sent frequency is reported once; nTenHz is written
    // even when the flag was false.
    return std::exchange(m_bFrequencySent, false);
}

bool CCatLink::SetFrequencyInMode(uint32_t nHz, uint8_t nMode)
{
    // Refused before the mode changes.
    if (!Receivable(nHz / 10))
        return false;
    SetMode(nMode);
    const bool ok = SetFrequency(nHz / 10);
    SetMode(nMode);
    return ok;
}

bool CCatLink::SetClarifier(bool bOn)
{
    return SetCommand(0, 0, 0, 0, bOn ? 0x05 : 0x85, QStringLiteral("Set clarifier on/off"));
}

bool CCatLink::SetClarifierOffset(int nTenHz)
{
    // ±999 tens is ±9.99 kHz.
    if (nTenHz < -999 || nTenHz > 999) {
        CRadioApp::Log(QStringLiteral("Set clarifier frequency refused: %1 Hz is beyond 9.99 kHz").arg(nTenHz * 10));
        return false;
    }
    const int magnitude = nTenHz < 0 ? -nTenHz : nTenHz;
    const int rest = magnitude % 100;
    // The frame is a sign byte (0xFF when negative), the hundreds digit, then the last two digits
    // in BCD. Example: -345 tens (-3.45 kHz) gives FF 00 03 45 F5.
    return SetCommand(nTenHz < 0 ? 0xFF : 0x00, 0x00, uint8_t(magnitude / 100), uint8_t((rest / 10) << 4 | rest % 10),
                      0xF5, QStringLiteral("Set clarifier frequency"));
}

void CCatLink::SetMode(uint8_t nMode)
{
    // Modes outside these constants are dropped without anything being sent.
    switch (nMode) {
    case MODE_LSB: case MODE_USB: case MODE_CW: case MODE_CWR:
    case MODE_AM: case MODE_FM: case MODE_DIG: case MODE_PKT:
        SetCommand(nMode, 0, 0, 0, 0x07, QStringLiteral("Set mode"));
        break;
    default:
        break;
    }
}

void CCatLink::SetRepeaterShift(int nShift)
{
    // Indexes outside 0–2 send nothing.
    static const uint8_t codes[3] = {0x89, 0x09, 0x49};
    if (nShift >= 0 && nShift <= 2)
        SetCommand(codes[nShift], 0, 0, 0, 0x09, QStringLiteral("Set repeater offset"));
}

bool CCatLink::SetRepeaterOffset(uint32_t nHz)
{
    // Truncation comes before the limit check: 4,294,967,295 Hz becomes 429,496,729 tens, which is
    // over the limit and refused.
    const uint32_t tenHz = nHz / 10;
    if (tenHz >= kBcdLimit) {
        CRadioApp::Log(QStringLiteral("Set repeater shift refused: %1 Hz is 1 GHz or more").arg(nHz));
        return false;
    }
    uint8_t bcd[4];
    PackBcd(tenHz, bcd);
    return SetCommand(bcd[0], bcd[1], bcd[2], bcd[3], 0xF9, QStringLiteral("Set repeater shift"));
}

void CCatLink::SetToneMode(int nMode)
{
    // Indexes outside 0–3 send nothing.
    static const uint8_t codes[4] = {0x8A, 0x4A, 0x2A, 0x0A};
    if (nMode >= 0 && nMode <= 3)
        SetCommand(codes[nMode], 0, 0, 0, 0x0A, QStringLiteral("Set CTCSS/DCS mode"));
}

bool CCatLink::SetCtcssTone(uint8_t b1, uint8_t b2)
{
    // b1 and b2 go out unchanged, so the caller supplies the radio's encoding.
    return SetCommand(b1, b2, 0, 0, 0x0B, QStringLiteral("Set CTCSS frequency"));
}

bool CCatLink::SetDcsCode(uint8_t b1, uint8_t b2)
{
    return SetCommand(b1, b2, 0, 0, 0x0C, QStringLiteral("Set DCS code"));
}

void CCatLink::SetPower(bool bOn)
{
    if (bOn) {
        // A sleeping radio needs some bytes on the line to wake up before it
        // hears the power-on frame.
        const uint8_t dummy[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        Send(dummy, 5, QStringLiteral("Power on dummy data"));
        // The wake bytes' send result is not checked; the pause separates them from the power-on
        // frame.
        platform::sleepMs(100);
        SetCommand(0, 0, 0, 0, 0x0F, QStringLiteral("Set Power On"));
    } else {
        SetCommand(0, 0, 0, 0, 0x8F, QStringLiteral("Set Power Off"));
    }
}

void CCatLink::ToggleVfo()
{
    SetCommand(0, 0, 0, 0, 0x81, QStringLiteral("Toggle VFO"));
}

bool CCatLink::SetSplit(bool bOn)
{
    return SetCommand(0, 0, 0, 0, bOn ? 0x02 : 0x82, QStringLiteral("Set split frequency operation"));
}
