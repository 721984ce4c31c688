#include "corvane/core/CatLink.h"

#include "corvane/core/RadioApp.h"
#include "corvane/core/Settings.h"
#include "platform/Sleeper.h"

#include <cstring>

namespace {
constexpr int kAttempts = 3;
// Reads of one pair before a confirmed read gives up: enough for two in a
// row to agree around a garbled or cut reply, few enough to stay quick.
constexpr int kConfirmReads = 6;

QString eepromText(const char* format, uint8_t high, uint8_t low)
{
    return QString::asprintf(format, high, low);
}
} // namespace

// ---------------------------------------------------------------- EEPROM reads

bool CCatLink::ReadEeprom(uint8_t nHigh, uint8_t nLow, uint8_t& nFirst, uint8_t& nSecond)
{
    if ((uint32_t(nHigh) << 8 | nLow) > GetSettings().GetEepromLimit()) {
        nFirst = 0xFF;
        nSecond = 0xFF;
        return false;
    }
    nFirst = 0;
    nSecond = 0;
    const uint8_t command[5] = {nHigh, nLow, 0, 0, 0xBB};
    uint8_t reply[2];
    if (!Transact(command, 5, reply, 2, eepromText("Read EEPROM 0x%02X%02X", nHigh, nLow)))
        return false;
    nFirst = reply[0];
    nSecond = reply[1];
    return true;
}

bool CCatLink::ReadEepromAt(uint16_t nAddress, uint8_t& nFirst, uint8_t& nSecond)
{
    return ReadEeprom(uint8_t(nAddress >> 8), uint8_t(nAddress), nFirst, nSecond);
}

bool CCatLink::ReadEepromConfirmed(uint16_t nAddress, uint8_t& nFirst, uint8_t& nSecond)
{
    if (nAddress > GetSettings().GetEepromLimit())
        return ReadEepromAt(nAddress, nFirst, nSecond);
    uint8_t last[2] = {};
    bool haveLast = false;
    int failedInARow = 0;
    for (int i = 0; i < kConfirmReads; ++i) {
        uint8_t reply[2] = {};
        if (!ReadEepromAt(nAddress, reply[0], reply[1])) {
            haveLast = false;
            // A radio that stopped answering is not asked again and again.
            if (++failedInARow >= 2 || m_nFailedInARow >= 3)
                break;
            continue;
        }
        failedInARow = 0;
        if (haveLast && reply[0] == last[0] && reply[1] == last[1]) {
            nFirst = reply[0];
            nSecond = reply[1];
            return true;
        }
        last[0] = reply[0];
        last[1] = reply[1];
        haveLast = true;
    }
    CRadioApp::Log(QString::asprintf("Read EEPROM 0x%04X: no two answers agreed", nAddress));
    return false;
}

int CCatLink::GetEepromBit(uint16_t nAddress, int nBit)
{
    return GetEepromField(nAddress, nBit, 1);
}

int CCatLink::GetEepromField(uint16_t nAddress, int nShift, int nWidth)
{
    int value = 0;
    ReadEepromField(nAddress, nShift, nWidth, value);
    return value;
}

bool CCatLink::ReadEepromField(uint16_t nAddress, int nShift, int nWidth, int& nValue)
{
    uint8_t first = 0;
    uint8_t second = 0;
    const bool read = ReadEepromConfirmed(nAddress, first, second);
    nValue = 0;
    if (nShift < 0 || nShift > 7 || nWidth < 0)
        return read;
    if (nWidth > 8)
        nWidth = 8;
    nValue = (first >> nShift) & ((1 << nWidth) - 1);
    return read;
}

bool CCatLink::IsVfoA()
{
    return GetEepromBit(EE_VFO_FLAGS, 0) == 0;
}

int CCatLink::GetVfoABand()
{
    return GetEepromField(EE_BANDS, 0, 4);
}

int CCatLink::GetVfoBBand()
{
    return GetEepromField(EE_BANDS, 4, 4);
}

bool CCatLink::ReadBandRecord(bool bVfoA, int nBand, uint8_t* buffer, int nCount)
{
    const CSettings& settings = GetSettings();
    const uint32_t base = settings.GetVfoBase() + uint32_t(nBand) * settings.GetBandRecordSize() +
                          (bVfoA ? 0 : settings.GetBandsPerVfo() * settings.GetBandRecordSize());
    bool ok = true;
    for (int i = 0; i < nCount; i += 2)
        ok = ReadEepromAt(uint16_t(base + uint32_t(i)), buffer[i], buffer[i + 1]) && ok;
    return ok;
}

// ---------------------------------------------------------------- EEPROM writes

bool CCatLink::WriteEepromBitsOnce(uint16_t nAddress, uint8_t nMask, uint8_t nValue, const QString& strDescription,
                                   bool& bReadFailed, bool& bSent, bool& bAnswered)
{
    const uint8_t high = uint8_t(nAddress >> 8);
    const uint8_t low = uint8_t(nAddress);
    const uint8_t readCommand[5] = {high, low, 0, 0, 0xBB};
    uint8_t replies[3][2];
    // Three answered reads that agree: a noisy line must not turn a read
    // error into a corrupted setting. A read left unanswered is asked again
    // (a reply lost on the line says nothing of the setting: taken for a
    // failure, a radio that drops one reply in three would never be
    // written); two in a row unanswered end the attempt. A disagreeing read
    // ends only this attempt; the next one reads afresh.
    int unanswered = 0;
    for (int got = 0; got < 3;) {
        if (Transact(readCommand, 5, replies[got], 2, eepromText("Read EEPROM 0x%02X%02X (SetBits)", high, low))) {
            ++got;
            unanswered = 0;
        } else if (++unanswered >= 2) {
            bReadFailed = true;
            return false;
        }
    }
    if (std::memcmp(replies[0], replies[1], 2) != 0 || std::memcmp(replies[0], replies[2], 2) != 0) {
        CRadioApp::LogExchange(readCommand, 5, replies[0], 2,
                               eepromText("Read EEPROM 0x%02X%02X, inconsistent values returned", high, low));
        return false;
    }
    const uint8_t newFirst = uint8_t((replies[0][0] & ~nMask) | (nValue & nMask));
    const uint8_t second = replies[0][1];

    const bool traced = m_bTraceAll;
    m_bTraceAll = false;
    const QString rowText = strDescription.isEmpty()
        ? QString::asprintf("Write EEPROM 0x%02X%02X, Value = %02X %02X", high, low, newFirst, second)
        : strDescription;
    const uint8_t writeCommand[5] = {high, low, newFirst, second, 0xBC};
    uint8_t ack[5] = {};
    int acked = 0;
    bSent = true;
    if (Send(writeCommand, 5, rowText))
        ReadBytesCount(ack, 5, rowText, acked);
    platform::sleepMs(20);  // the radio needs time to store the pair before it reads back
    uint8_t back[2] = {};
    const bool readBack = ReadEeprom(high, low, back[0], back[1]);
    if (traced || GetSettings().m_bLogMemWrite) {
        CRadioApp::LogExchange(&writeCommand[2], 2, ack, acked, rowText);
        CRadioApp::LogReceived(back, readBack ? 2 : 0, QStringLiteral("Confirmation"));
    }
    // A read-back that failed proves nothing, and one that differs may have
    // been garbled on the way back: only answers that agree tell.
    bool stored = readBack && back[0] == newFirst;
    bAnswered = readBack;
    if (!stored && ReadEepromConfirmed(nAddress, back[0], back[1])) {
        stored = back[0] == newFirst;
        bAnswered = true;
    }
    m_bTraceAll = traced;
    return stored;
}

bool CCatLink::WriteEepromBits(uint16_t nAddress, uint8_t nMask, uint8_t nValue, const QString& strDescription)
{
    // The first bytes of the EEPROM are the radio's check bytes: never written.
    if (nAddress <= 0x0003)
        return false;
    if (m_onWrite)
        m_onWrite(nAddress, nMask, nValue);
    bool sent = false;
    // Whether the radio read back what it holds after the last write sent:
    // without that, the write may have taken.
    bool answered = true;
    const auto givenUp = [&] {
        if (!sent)
            NoteUnreadWrite();
        else if (!answered)
            NoteUnansweredWrite();
        else
            ++m_nUnconfirmedWrites;
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool readFailed = false;
        if (WriteEepromBitsOnce(nAddress, nMask, nValue, strDescription, readFailed, sent, answered))
            return true;
        // A radio that did not answer twice running is not asked on.
        if (readFailed) {
            givenUp();
            return false;
        }
    }
    givenUp();
    CRadioApp::Log(QStringLiteral("EEPROM write not confirmed after %1 attempts: address %2, mask %3, value %4 (%5)")
                       .arg(kAttempts)
                       .arg(QString::asprintf("%04X", nAddress))
                       .arg(QString::asprintf("%02X", nMask))
                       .arg(QString::asprintf("%02X", nValue))
                       .arg(strDescription));
    return false;
}

bool CCatLink::WriteEepromByte(uint16_t nAddress, uint8_t nValue)
{
    return WriteEepromBits(nAddress, 0xFF, nValue, QString());
}

bool CCatLink::SetEepromBit(uint16_t nAddress, int nBit, int nState, const QString& strDescription)
{
    const uint8_t mask = uint8_t(1u << (nBit & 7));
    QString text = strDescription;
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += QString::asprintf("Address = %04X, Bit = %d, State = %d", nAddress, nBit, nState);
    return WriteEepromBits(nAddress, mask, nState ? mask : 0, text);
}

bool CCatLink::ChangeEepromBit(uint16_t nAddress, int nBit, int nState)
{
    int current = 0;
    if (!ReadEepromField(nAddress, nBit, 1, current)) {
        NoteUnreadWrite();
        return false;
    }
    if (current == (nState ? 1 : 0))
        return true;
    return SetEepromBit(nAddress, nBit, nState, QString());
}

bool CCatLink::CurrentPlace(RadioPlace& place)
{
    // Just moved by this program (a favourite leaving memory mode), the
    // radio is not where the panel last saw it: the record written would be
    // the memory channel left.
    if (m_pPanel && !m_pPanel->PlaceChangedSincePoll()) {
        place.memoryMode = m_pPanel->IsMemoryMode();
        place.memoryTune = m_pPanel->IsMemoryTune();
        place.vfoA = m_pPanel->IsVfoA();
        place.channel = m_pPanel->GetMemoryChannel();
        return true;
    }
    // Without a front panel the radio itself says where it is.
    uint8_t flags = 0;
    uint8_t next = 0;
    if (!ReadEepromConfirmed(EE_VFO_FLAGS, flags, next))
        return false;
    place.memoryMode = flags & 0x40;
    place.memoryTune = (flags & 0x60) == 0x60;
    place.vfoA = !(flags & 0x01);
    return true;
}

CCatLink::RecordFound CCatLink::CurrentRecordBase(uint32_t& nBase)
{
    const CSettings& settings = GetSettings();
    RadioPlace place;
    if (!CurrentPlace(place))
        return RecordFound::Unread;
    if (place.memoryMode) {
        if (place.memoryTune) {
            nBase = settings.GetMemoryTuneAddress();
            return RecordFound::Found;
        }
        if (place.channel == CPanelState::kNoChannel)
            return RecordFound::NoChannel;
        nBase = settings.GetMemoryBase() + uint32_t(place.channel) * settings.GetMemoryRecordSize();
        return RecordFound::Found;
    }
    uint8_t bands = 0;
    uint8_t next = 0;
    // The wrong band would be another band's record.
    if (!ReadEepromConfirmed(EE_BANDS, bands, next))
        return RecordFound::Unread;
    const uint32_t band = place.vfoA ? (bands & 0x0F) : (bands >> 4);
    nBase = settings.GetVfoBase() + band * settings.GetBandRecordSize() +
            (place.vfoA ? 0 : settings.GetBandsPerVfo() * settings.GetBandRecordSize());
    return RecordFound::Found;
}

bool CCatLink::WriteBandRecordBits(int nOffset, uint8_t nMask, uint8_t nValue, const QString& strDescription)
{
    uint32_t base = 0;
    switch (CurrentRecordBase(base)) {
    case RecordFound::Unread:
        NoteUnreadWrite();
        return false;
    case RecordFound::NoChannel:
        // No record to write to: given up, nothing sent.
        ++m_nUnplacedWrites;
        ++m_nUnconfirmedWrites;
        return false;
    case RecordFound::Found:
        break;
    }
    return WriteEepromBits(uint16_t(base + uint32_t(nOffset)), nMask, nValue, strDescription);
}

bool CCatLink::WriteRepeaterOffset(uint32_t nHz)
{
    uint32_t base = 0;
    const RecordFound found = CurrentRecordBase(base);
    // Where the radio is could not be read for certain: nor could the
    // offset be read back, so it is not sent.
    if (found == RecordFound::Unread) {
        NoteUnreadWrite();
        return false;
    }
    const uint32_t tenHz = nHz / 10;
    // Beyond the record's 24 bits the radio cannot hold it.
    if (tenHz > 0xFFFFFF) {
        CRadioApp::Log(QStringLiteral("Set repeater shift refused: %1 Hz is more than the radio holds").arg(nHz));
        ++m_nUnconfirmedWrites;
        return false;
    }
    uint8_t bcd[4];
    PackBcd(tenHz, bcd);
    const uint8_t command[5] = {bcd[0], bcd[1], bcd[2], bcd[3], 0xF9};
    const QString text = QStringLiteral("Set repeater shift");
    bool sent = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!Send(command, 5, text))
            break;
        sent = true;
        uint8_t ack[1] = {0};
        if (!ReadBytes(ack, 1, text)) {
            NoteUnansweredWrite();
            return false;
        }
        // A memory channel not known: the radio's acknowledgement is all
        // there is to go by.
        if (found == RecordFound::NoChannel)
            return true;
        // Bytes 15-17 of the record: the offset, 24-bit big-endian, 10 Hz units.
        uint8_t b14 = 0, b15 = 0, b16 = 0, b17 = 0;
        if (!ReadEepromConfirmed(uint16_t(base + 14), b14, b15) || !ReadEepromConfirmed(uint16_t(base + 16), b16, b17)) {
            NoteUnansweredWrite();
            return false;
        }
        if ((uint32_t(b15) << 16 | uint32_t(b16) << 8 | b17) == tenHz)
            return true;
    }
    if (!sent) {
        NoteUnreadWrite();
        return false;
    }
    ++m_nUnconfirmedWrites;
    CRadioApp::Log(QStringLiteral("Repeater shift of %1 Hz not confirmed after %2 attempts").arg(nHz).arg(kAttempts));
    return false;
}

bool CCatLink::SetBandRecordBit(int nOffset, int nBit, int nState, const QString& strDescription)
{
    const uint8_t mask = uint8_t(1u << (nBit & 7));
    return WriteBandRecordBits(nOffset, mask, nState ? mask : 0, strDescription);
}

bool CCatLink::WriteEepromWord(uint16_t nAddress, uint8_t nFirst, uint8_t nSecond)
{
    if (nAddress <= 0x0005)
        return false;
    const uint8_t high = uint8_t(nAddress >> 8);
    const uint8_t low = uint8_t(nAddress);
    const uint8_t command[5] = {high, low, nFirst, nSecond, 0xBC};
    const QString text = eepromText("Write EEPROM 0x%02X%02X", high, low);
    bool ok = false;
    if (Send(command, 5, text)) {
        uint8_t ack[1];
        ok = ReadBytes(ack, 1, text);
    }
    platform::sleepMs(20);
    return ok;
}
