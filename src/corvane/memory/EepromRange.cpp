/*
 * Works out the address ranges the analyser and the browser read, reads one EEPROM byte pair, and
 * lists the bytes that differ between two readings along with the bits that flipped. A range read
 * calls CEepromRangeRun::Go before each pair and Tried after it. The run stops on Cancel in its
 * wait window, or after kSilentPairs unanswered pairs in a row, and StopText then says where it
 * stopped. CPairDoubts keeps the link's exchange count at each pair's read, and Doubted hands back
 * the pairs that need reading again.
 */
#include "corvane/memory/EepromRange.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/Settings.h"

#include <algorithm>

CEepromRange CEepromRange::ForAnalyser(uint32_t nFrom, uint32_t nTo)
{
    CEepromRange range;
    range.nLowest = std::min(nFrom, nTo);
    range.nHighest = std::max(nFrom, nTo);
    // Example: 0x10 to 0x13 gives 4 bytes. 0x10 to 0x14 gives 5, which is made 6, so the last pair
    // at 0x14 also brings 0x15. nHighest stays at the typed address.
    range.nCount = range.nHighest - range.nLowest + 1;
    if (range.nCount % 2)
        ++range.nCount;
    return range;
}

CEepromRange CEepromRange::ForBrowser(uint32_t nFrom, uint32_t nTo)
{
    CEepromRange range;
    // Example: 0x23 to 0x47 gives nLowest 0x20 and nHighest (0x47|15)+1 = 0x50. nCount is
    // 0x50-0x20+16 = 64, so the rows are 0x20 to 0x5F. nHighest is where the last row starts, not
    // the last byte.
    range.nLowest = std::min(nFrom, nTo) & ~uint32_t(15);
    range.nHighest = std::max(nFrom, nTo);
    if (range.nHighest % 16)
        range.nHighest = (range.nHighest | 15) + 1;
    range.nCount = range.nHighest - range.nLowest + 16;
    return range;
}

bool ReadEepromPair(CCatLink* pLink, uint32_t nAddress, uint8_t& nFirst, uint8_t& nSecond)
{
    // Checked here as well as in the link: a 16-bit address must not wrap
    // round to the start of the EEPROM.
    if (nAddress > GetSettings().GetEepromLimit()) {
        // An address past the limit counts as read, so the caller stores 0xFF in both bytes and
        // treats the pair as answered.
        nFirst = 0xFF;
        nSecond = 0xFF;
        return true;
    }
    // The bytes go into locals first, so a failed read leaves the caller's bytes untouched.
    uint8_t first = 0;
    uint8_t second = 0;
    if (!pLink || !pLink->ReadEepromAt(uint16_t(nAddress), first, second))
        return false;
    nFirst = first;
    nSecond = second;
    return true;
}

QStringList CEepromChange::Row() const
{
    return {QString::asprintf("0x%04X", nAddress), QString::asprintf("0x%02X", nBase),
            QString::asprintf("0x%02X", nCurrent), strBitsOn, strBitsOff};
}

QList<CEepromChange> CompareReadings(uint32_t nLowest, const QByteArray& baseline, const QByteArray& current,
                                     const std::vector<bool>& baselineRead, const std::vector<bool>& currentRead)
{
    QList<CEepromChange> changes;
    const qsizetype count = std::min(baseline.size(), current.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Bytes i and i+1 share one read flag. A pair with no flag in either vector is skipped, as
        // is a pair whose read failed.
        const size_t pair = size_t(i / 2);
        if (pair >= baselineRead.size() || pair >= currentRead.size() || !baselineRead[pair] || !currentRead[pair])
            continue;
        const uint8_t base = uint8_t(baseline[i]);
        const uint8_t now = uint8_t(current[i]);
        if (base == now)
            continue;
        CEepromChange change;
        change.nAddress = nLowest + uint32_t(i);
        change.nBase = base;
        change.nCurrent = now;
        QStringList on;
        QStringList off;
        // Example: base 0x05 and now 0x0C differ in bits 0 and 3 (xor 0x09). Bit 3 is set now, so
        // it goes to strBitsOn as "3". Bit 0 is clear now, so it goes to strBitsOff as "0".
        for (int bit = 0; bit < 8; ++bit) {
            if (((base ^ now) >> bit) & 1)
                ((now >> bit) & 1 ? on : off) << QString::asprintf("%d", bit);
        }
        change.strBitsOn = on.join(QStringLiteral(", "));
        change.strBitsOff = off.join(QStringLiteral(", "));
        changes << change;
    }
    return changes;
}

CEepromRangeRun::CEepromRangeRun(CCatLink* pLink, QWidget* pParent, const QString& strCaption, bool bSteps)
    : m_pLink(pLink),
      m_wait(pLink, pParent, strCaption, QStringLiteral("Reading the FT-817's EEPROM. Waiting for the radio to answer...")),
      m_bSteps(bSteps)
{
}

bool CEepromRangeRun::Go(uint32_t nAddress)
{
    if (m_bStopped)
        return false;
    if (m_bSteps)
        CRadioWait::BetweenSteps();
    // Once stopped, every later Go returns false. m_nStoppedAt keeps the first address that was
    // not asked for.
    m_bSilent = m_nSilent >= kSilentPairs;
    m_bStopped = m_bSilent || m_wait.Cancelled();
    if (m_bStopped)
        m_nStoppedAt = nAddress;
    return !m_bStopped;
}

void CEepromRangeRun::Tried(bool bRead)
{
    // Unanswered, not garbled: the radio said nothing at all.
    if (!bRead && m_pLink && m_pLink->GetFailedInARow() > 0)
        ++m_nSilent;
    else
        m_nSilent = 0;
}

QString CEepromRangeRun::StopText(uint32_t nLowest, uint32_t nHighest) const
{
    if (!m_bStopped)
        return {};
    QString text = m_bSilent ? QStringLiteral("The FT-817 did not answer for %1 addresses in a row, so the rest of the "
                                              "range was not read.")
                                   .arg(kSilentPairs)
                             : QStringLiteral("Cancelled: the rest of the range was not read.");
    const auto hex = [](uint32_t a) { return QString::asprintf("%04X", a); };
    text += QStringLiteral("\n \n");
    // Example: lowest 0x0100, stopped at 0x0104. The text reads "0100 to 0103 asked for; 0104 to
    // highest not".
    if (m_nStoppedAt > nLowest)
        text += QStringLiteral("Addresses %1 to %2 were asked for; %3 to %4 were not.")
                    .arg(hex(nLowest), hex(m_nStoppedAt - 1), hex(m_nStoppedAt), hex(nHighest));
    else
        text += QStringLiteral("No address was asked for.");
    return text;
}

// m_nDoubted holds the link's doubted-read count at construction, so Doubted reports only doubts
// raised after this point.
CPairDoubts::CPairDoubts(CCatLink* pLink) : m_pLink(pLink), m_nDoubted(pLink ? pLink->GetDoubtedReads() : 0)
{
}

void CPairDoubts::Read(size_t nPair)
{
    if (m_pLink)
        m_readAt[nPair] = m_pLink->GetExchangesBegun();
}

std::vector<size_t> CPairDoubts::Doubted()
{
    std::vector<size_t> doubted;
    if (!m_pLink || !m_pLink->DoubtedSince(m_nDoubted))
        return doubted;
    // The stored count moves up so the same doubt is not reported twice. The matching pairs come
    // out in ascending index order, because std::map keeps its keys sorted. They are erased until
    // Read records them again.
    m_nDoubted = m_pLink->GetDoubtedReads();
    for (auto it = m_readAt.begin(); it != m_readAt.end();) {
        if (it->second >= m_pLink->GetDoubtedFrom()) {
            doubted.push_back(it->first);
            it = m_readAt.erase(it);
        } else {
            ++it;
        }
    }
    return doubted;
}
