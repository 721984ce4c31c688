/*
 * Restores the memory section of a checked clone file from a byte image of it. The constructor
 * copies each given memory byte into m_target and marks it in m_given. Run then hands
 * CChannelWrite the channels whose whole record and used byte are given, then writes the given
 * bytes that belong to no channel, reading each first. Each group or value passes through Step
 * first, so a cancel or a run of silent steps ends both passes; the results collect in the lists
 * the getters return.
 */
#include "corvane/memory/CloneMemoryRestore.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/Settings.h"

#include <algorithm>

namespace {
const CloneFile::Section& memorySection()
{
    return CloneFile::GetSection(CloneFile::MEMORY);
}
} // namespace

CCloneMemoryRestore::CCloneMemoryRestore(CCatLink& link, const QList<CloneFile::Line>& lines) : m_link(link)
{
    const CloneFile::Section& section = memorySection();
    const qsizetype size = qsizetype(section.nLast - section.nFirst + 1);
    m_target = QByteArray(size, char(0));
    m_given = QByteArray(size, char(0));
    // Bytes outside the section are dropped; the index is the address minus nFirst, so nFirst + 6
    // lands at index 6, and a line's second byte goes to the next address.
    auto give = [&](uint32_t address, uint8_t value) {
        if (!section.Holds(address))
            return;
        m_target[qsizetype(address - section.nFirst)] = char(value);
        m_given[qsizetype(address - section.nFirst)] = 1;
    };
    for (const CloneFile::Line& line : lines) {
        if (line.nSection != CloneFile::MEMORY)
            continue;
        // Counted before the addresses are checked, so this counts memory lines, not bytes kept.
        ++m_nLines;
        give(line.nAddress, line.nFirst);
        if (line.bSecond)
            give(line.nAddress + 1, line.nSecond);
    }
}

bool CCloneMemoryRestore::Given(uint32_t nAddress) const
{
    const CloneFile::Section& section = memorySection();
    return section.Holds(nAddress) && m_given[qsizetype(nAddress - section.nFirst)];
}

QByteArray CCloneMemoryRestore::Record(int nChannel) const
{
    // Empty unless all kRecordSize bytes from the channel's address are given; one missing byte
    // leaves the channel out of Run.
    const uint32_t base = MemoryGeometry::ChannelAddress(nChannel);
    for (uint32_t i = 0; i < CMemoryChannel::kRecordSize; ++i)
        if (!Given(base + i))
            return {};
    return m_target.mid(qsizetype(base - memorySection().nFirst), qsizetype(CMemoryChannel::kRecordSize));
}

bool CCloneMemoryRestore::InUse(int nChannel) const
{
    const uint32_t at = MemoryGeometry::UsedByteAddress(nChannel);
    // Reads the used bit without checking that it is given; Run checks Given on the used byte
    // before calling this.
    return (uint8_t(m_target[qsizetype(at - memorySection().nFirst)]) >> MemoryGeometry::UsedBit(nChannel)) & 1;
}

bool CCloneMemoryRestore::Step(const std::function<bool()>& goOn)
{
    // A stop, once set, stays: every later step returns false. Cancel is asked before silence, so
    // a cancel during silence reports STOP_CANCELLED.
    if (m_stop != STOP_NONE)
        return false;
    if (goOn && !goOn())
        m_stop = STOP_CANCELLED;
    else if (m_nSilent >= kSilentSteps)
        m_stop = STOP_SILENT;
    return m_stop == STOP_NONE;
}

CCloneMemoryRestore::Stop CCloneMemoryRestore::Run(const std::function<bool()>& goOn,
                                                   const std::function<void(uint32_t)>& progress)
{
    const int count = int(GetSettings().GetMemoryChannelCount());
    // Runs of eight channels: with 202 channels the last run starts at 200 and holds 200 and 201.
    // A run with nothing to write costs no step.
    for (int first = 0; first < count; first += 8) {
        QList<CChannelWrite::Channel> group;
        for (int c = first; c < std::min(first + 8, count); ++c) {
            const QByteArray record = Record(c);
            if (record.isEmpty() || !Given(MemoryGeometry::UsedByteAddress(c)))
                continue;
            CChannelWrite::Channel channel;
            channel.nChannel = c;
            channel.wanted = record;
            channel.bInUse = InUse(c);
            group << channel;
        }
        if (group.isEmpty())
            continue;
        if (!Step(goOn)) {
            // Every channel from this run's first to the last is listed untried, including
            // channels that would have been skipped.
            for (int c = first; c < count; ++c)
                m_untriedChannels << c;
            break;
        }
        if (progress)
            progress(MemoryGeometry::ChannelAddress(first));
        CChannelWrite writer(m_link);
        const bool went = writer.Write(group, goOn);
        m_nWritten += writer.GetWritesSent();
        for (const CChannelWrite::Channel& channel : std::as_const(group)) {
            CChannelWrite::ShowOnProgramList(channel);
            if (channel.result == CChannelWrite::DONE) {
                m_restored << channel.nChannel;
                continue;
            }
            m_left << qMakePair(channel.nChannel, channel.result);
        }
        if (!went)
            m_stop = STOP_CANCELLED;
        // A failed group write stops the run at the next step; silence grows only while the link
        // reports failures in a row, and resets otherwise.
        m_nSilent = m_link.GetFailedInARow() > 0 ? m_nSilent + 1 : 0;
    }

    // The map's bits behind the last channel, and the bytes between the map
    // and the first record: no channel's, each written as the file has it.
    const CloneFile::Section& section = memorySection();
    // Example: if the last channel's used bit is 1, spareShift is 2 and the mask 0xFC covers bits
    // 2 to 7; at spareShift 8 the whole byte is the channels' and is skipped.
    const uint32_t lastMap = MemoryGeometry::UsedByteAddress(count - 1);
    const int spareShift = MemoryGeometry::UsedBit(count - 1) + 1;
    struct Value {
        uint32_t address;
        uint8_t mask;  // 0: the whole pair
    };
    QList<Value> values;
    if (spareShift < 8 && Given(lastMap))
        values << Value{lastMap, uint8_t(0xFFu << spareShift)};
    // Pairs starting after the map while both bytes lie before the first record, and only where
    // both are given; a single byte left over at the end is not written.
    for (uint32_t a = lastMap + 1; a + 1 < MemoryGeometry::ChannelAddress(0); a += 2)
        if (Given(a) && Given(a + 1))
            values << Value{a, 0};
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (!Step(goOn)) {
            // This value and every one after it count as untried.
            m_nUntried += int(values.size() - i);
            break;
        }
        if (progress)
            progress(v.address);
        const uint8_t first = uint8_t(m_target[qsizetype(v.address - section.nFirst)]);
        const uint8_t second = v.mask ? 0 : uint8_t(m_target[qsizetype(v.address + 1 - section.nFirst)]);
        uint8_t radioFirst = 0;
        uint8_t radioSecond = 0;
        if (!m_link.ReadEepromConfirmed(uint16_t(v.address), radioFirst, radioSecond)) {
            m_failed << uint16_t(v.address);
            m_nSilent = m_link.GetFailedInARow() > 0 ? m_nSilent + 1 : 0;
            continue;
        }
        m_nSilent = 0;
        // For the map byte only the masked bits are compared and written, so the used bits the
        // channel pass set stay as they are.
        const bool same = v.mask ? (radioFirst & v.mask) == (first & v.mask) : radioFirst == first && radioSecond == second;
        if (same)
            continue;
        // Counted as sent whether or not it holds; only a held write adds to m_nStored.
        ++m_nWritten;
        const bool held = v.mask ? m_link.WriteEepromBits(uint16_t(v.address), v.mask, first, QString())
                                 : CChannelWrite::WritePair(m_link, uint16_t(v.address), first, second);
        if (held) {
            ++m_nStored;
            m_stored << uint16_t(v.address);
        } else
            m_failed << uint16_t(v.address);
    }
    return m_stop;
}
