#include "corvane/frontpanel/RadioPoll.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/FieldDecoders.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/PanelMemoryList.h"
#include "corvane/frontpanel/RadioStatus.h"

CRadioPoll::CRadioPoll(CCatLink& link, const CSettings& settings, CPanelMemoryList* pMemoryList)
    : m_link(link), m_settings(settings), m_pMemoryList(pMemoryList)
{
}

uint32_t CRadioPoll::VfoRecordAddress(bool bVfoA, int nBand) const
{
    const uint32_t slot = uint32_t(nBand) + (bVfoA ? 0 : m_settings.GetBandsPerVfo());
    return m_settings.GetVfoBase() + slot * m_settings.GetBandRecordSize();
}

bool CRadioPoll::AwaitLate()
{
    if (!m_link.RepliesOwed())
        return true;
    if (m_bHeldBack)
        return false;
    // Asked while a reply the radio still owes may come, a read takes that
    // reply for its own or is put in doubt by it: waited for, within what
    // the poll may spend on it, each read takes its own. Once that is spent
    // the rest of the poll is not asked (the last answers stand in), and
    // the next poll asks afresh. A radio that leaves replies unanswered
    // (not late) is asked on.
    m_link.AwaitLateReplies(m_nLateWaitLeftMs);
    m_bHeldBack = m_link.RepliesOwed() && m_link.AnswersLate();
    return !m_bHeldBack;
}

bool CRadioPoll::Again(bool bRead) const
{
    // A radio that has stopped answering is not asked twice: one that left
    // the exchange before this one and the one before that unanswered too.
    // One unanswered exchange before (another window's read, say) tells
    // nothing of this one.
    return !bRead && m_link.GetFailedInARow() <= 2;
}

CPollSteps CRadioPoll::ReadPairs(CRadioStatus& status, QList<PairRead> pairs)
{
    for (const PairRead& pair : pairs) {
        const uint16_t address = uint16_t(pair.nAddress);
        co_await CPollSteps::kNextRead;
        bool read = AwaitLate() && m_link.ReadEepromAt(address, *pair.pFirst, *pair.pSecond);
        if (!m_bHeldBack && Again(read)) {
            co_await CPollSteps::kNextRead;
            read = AwaitLate() && m_link.ReadEepromAt(address, *pair.pFirst, *pair.pSecond);
        }
        // Beyond the EEPROM nothing is asked and FF FF is the answer.
        if (read || pair.nAddress > m_settings.GetEepromLimit()) {
            m_lastPairs.insert(pair.nAddress, qMakePair(*pair.pFirst, *pair.pSecond));
            if (const int index = CRadioStatus::EepromIndex(int(pair.nAddress));
                read && index >= 0 && pair.pFirst == &status.m_eeprom[index])
                status.m_nEepromAnswered |= uint16_t(3u << index);
            continue;
        }
        const auto last = m_lastPairs.constFind(pair.nAddress);
        if (last == m_lastPairs.cend()) {
            status.m_bIncomplete = 1;
            continue;
        }
        *pair.pFirst = last->first;
        *pair.pSecond = last->second;
    }
}

void CRadioPoll::ReadRadioStatus(CRadioStatus& status, int nCurrentChannel)
{
    for (CPollSteps steps = Steps(status, nCurrentChannel); steps.Next();) {
    }
}

CPollSteps CRadioPoll::Steps(CRadioStatus& status, int nCurrentChannel)
{
    status.m_bReadEeprom = 1;
    m_nLateWaitLeftMs = kLateWaitPerPollMs;
    m_bHeldBack = false;
    const CCatLink::LateWaitShare share(m_link, m_nLateWaitLeftMs);
    // Late bytes may show, up to the poll's end, that one of its reads took
    // an earlier frame's reply: then none of it is shown, nor kept to stand
    // in for a read left unanswered later; the next poll reads it again.
    const int doubtedBefore = m_link.GetDoubtedReads();
    const QHash<uint32_t, QPair<uint8_t, uint8_t>> lastPairs = m_lastPairs;
    const uint8_t lastRxStatus = m_nLastRxStatus;
    const uint8_t lastTxMeter[2] = {m_lastTxMeter[0], m_lastTxMeter[1]};
    const auto doubted = [&] {
        m_link.LookForLateBytes();
        if (m_link.GetDoubtedReads() == doubtedBefore)
            return false;
        status.m_bIncomplete = 1;
        m_lastPairs = lastPairs;
        m_nLastRxStatus = lastRxStatus;
        m_lastTxMeter[0] = lastTxMeter[0];
        m_lastTxMeter[1] = lastTxMeter[1];
        return true;
    };

    uint32_t frequency = 0;
    // Unanswered, the panel goes blank: asked again as every other read.
    // Held back for a late reply, the poll reads nothing: the panel keeps
    // the last reading, where a blank one would say the radio is gone.
    if (!AwaitLate()) {
        status.m_bIncomplete = 1;
        co_return;
    }
    if (Again(m_link.ReadFrequencyAndMode(frequency, status.m_nMode))) {
        co_await CPollSteps::kNextRead;
        if (!AwaitLate()) {
            status.m_bIncomplete = 1;
            co_return;
        }
        m_link.ReadFrequencyAndMode(frequency, status.m_nMode);
    }
    status.SetFrequencyWord(frequency);
    if (frequency == 0 && status.m_nMode == 0) {
        status.m_bFailed = 1;
        status.m_bNotifyFailure = 1;
        co_return;
    }

    // A busy radio sometimes misses one status request; a second miss is a lost link.
    co_await CPollSteps::kNextRead;
    bool txRead = AwaitLate() && m_link.ReadTxStatus(status.m_nTxStatus);
    if (!txRead && !m_bHeldBack) {
        co_await CPollSteps::kNextRead;
        txRead = AwaitLate() && m_link.ReadTxStatus(status.m_nTxStatus);
    }
    if (m_bHeldBack) {
        status.m_bIncomplete = 1;
        co_return;
    }
    if (!txRead) {
        status.m_bFailed = 1;
        status.m_bNotifyFailure = 1;
        co_return;
    }
    status.m_bTransmitting = status.m_nTxStatus != 0xFF;
    status.m_bReceiving = !status.m_bTransmitting;
    if (status.m_bReceiving) {
        co_await CPollSteps::kNextRead;
        bool read = AwaitLate() && m_link.ReadRxStatus(status.m_nRxStatus);
        if (!m_bHeldBack && Again(read)) {
            co_await CPollSteps::kNextRead;
            read = AwaitLate() && m_link.ReadRxStatus(status.m_nRxStatus);
        }
        if (read)
            m_nLastRxStatus = status.m_nRxStatus;
        else
            status.m_nRxStatus = m_nLastRxStatus;
    }

    static const uint16_t words[6] = {0x55, 0x57, 0x59, 0x5F, 0x65, 0x79};
    QList<PairRead> wordReads;
    for (int i = 0; i < 6; ++i)
        wordReads.append({words[i], &status.m_eeprom[2 * i], &status.m_eeprom[2 * i + 1]});
    for (CPollSteps pairs = ReadPairs(status, wordReads); pairs.Next();)
        co_await CPollSteps::kNextRead;

    const uint8_t flags = status.Eeprom(0x55);
    const bool memory = flags & 0x40;
    const bool memoryTune = (flags & 0x60) == 0x60;
    const bool vfoA = !(flags & 0x01);
    const uint8_t bands = status.Eeprom(0x59);
    const int bandA = bands & 0x0F;
    const int bandB = bands >> 4;
    const int currentBand = vfoA ? bandA : bandB;
    const int otherBand = vfoA ? bandB : bandA;

    if (memory) {
        if (memoryTune && nCurrentChannel != CRadioStatus::kNoChannel)
            status.m_nMemoryChannel = nCurrentChannel;
        else if (m_pMemoryList)
            status.m_nMemoryChannel = m_pMemoryList->FindChannel(status.m_bReceiving, status.FrequencyHz(),
                                                                 status.m_nMode, nCurrentChannel);
        else
            status.m_nMemoryChannel = nCurrentChannel;
    }

    // The other VFO is the one not selected, in memory mode too.
    const uint32_t otherAddress = VfoRecordAddress(!vfoA, otherBand);
    uint32_t currentAddress = 0;
    if (memory && memoryTune) {
        currentAddress = m_settings.GetMemoryTuneAddress();
    } else if (memory) {
        const uint32_t channel = status.m_nMemoryChannel == CRadioStatus::kNoChannel ? 0 : uint32_t(status.m_nMemoryChannel);
        currentAddress = m_settings.GetMemoryBase() + channel * m_settings.GetMemoryRecordSize();
    } else {
        currentAddress = VfoRecordAddress(vfoA, currentBand);
    }

    const QList<PairRead> otherReads = {{otherAddress, &status.m_other[0], &status.m_other[1]},
                                        {otherAddress + 10, &status.m_other[2], &status.m_other[3]},
                                        {otherAddress + 12, &status.m_other[4], &status.m_other[5]}};
    for (CPollSteps pairs = ReadPairs(status, otherReads); pairs.Next();)
        co_await CPollSteps::kNextRead;

    // Dual Watch: the radio may be sitting on the watched VFO right now.
    if ((status.Eeprom(0x79) & 0x18) == 0x18) {
        const QString otherMode = EepromModeText(status.m_other[0] & 0x07).GetText();
        const QString catMode = CatModeName(status.m_nMode & 0x0F, QString()).GetText();
        if (otherMode == catMode && status.OtherFrequencyHz() == status.FrequencyHz()) {
            status.m_bDualWatchOnOther = 1;
            currentAddress = otherAddress;
        }
    }

    status.m_nCurrentAddress = currentAddress;
    QList<PairRead> currentReads = {{currentAddress + 1, &status.m_current[0], &status.m_current[1]},
                                    {currentAddress + 3, &status.m_current[2], &status.m_current[3]},
                                    {currentAddress + 6, &status.m_current[4], &status.m_current[5]}};
    if (status.m_bReadExtra) {
        currentReads.append({currentAddress + 14, &status.m_currentExtra[0], &status.m_currentExtra[1]});
        currentReads.append({currentAddress + 16, &status.m_currentExtra[2], &status.m_currentExtra[3]});
    }
    for (CPollSteps pairs = ReadPairs(status, currentReads); pairs.Next();)
        co_await CPollSteps::kNextRead;

    if (status.m_bTransmitting) {
        co_await CPollSteps::kNextRead;
        // Released between two reads (a PTT-off goes before the next one):
        // a radio in receive does not answer the meter, and each time-out
        // would hold the line and the panel's transmit state.
        if (!m_link.IsKnownTransmitting()) {
            status.m_bTxStateChanged = 1;
            co_return;
        }
        bool read = AwaitLate() && m_link.ReadTxMeter(status.m_txMeter[0], status.m_txMeter[1]);
        if (!m_bHeldBack && Again(read)) {
            co_await CPollSteps::kNextRead;
            read = AwaitLate() && m_link.ReadTxMeter(status.m_txMeter[0], status.m_txMeter[1]);
        }
        if (read) {
            m_lastTxMeter[0] = status.m_txMeter[0];
            m_lastTxMeter[1] = status.m_txMeter[1];
        } else {
            status.m_txMeter[0] = m_lastTxMeter[0];
            status.m_txMeter[1] = m_lastTxMeter[1];
        }
    }

    if (status.m_bIncomplete || doubted())
        co_return;

    if (memory && !memoryTune && status.m_nMemoryChannel != CRadioStatus::kNoChannel && m_pMemoryList)
        m_pMemoryList->UpdateFromStatus(status);

    m_link.SetClarifierFlag(status.Record(2) & 0x40);

    uint8_t txStatus = 0;
    co_await CPollSteps::kNextRead;
    bool read = AwaitLate() && m_link.ReadTxStatus(txStatus);
    if (!m_bHeldBack && Again(read)) {
        co_await CPollSteps::kNextRead;
        read = AwaitLate() && m_link.ReadTxStatus(txStatus);
    }
    // Unanswered, it tells nothing of a change.
    if (doubted())
        co_return;
    if (read && (txStatus != 0xFF) != bool(status.m_bTransmitting))
        status.m_bTxStateChanged = 1;
}
